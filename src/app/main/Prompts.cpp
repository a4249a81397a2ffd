#include "app/main/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "app/main/TPartForm.h"

QString Prompts::SaveFileName(const QString&, const QString&, const QString&, const QStringList&, int&) {
  return {};
}

bool Prompts::Confirm(const QString&) { return false; }

bool Prompts::ChoosePrinter(QPrinter&) { return false; }

bool Prompts::RunDialog(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

DialogPrompts::DialogPrompts(QWidget* parent) : parent_(parent) {}

DialogPrompts::~DialogPrompts() = default;

void DialogPrompts::Message(const QString& text, const QString& detail) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, parent_);
  box.setInformativeText(detail);
  // Wide enough that a path and its code stay on one line.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(460, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
  box.exec();
}

QString DialogPrompts::OpenFileName(const QString& title, const QString& dir, const QStringList& filters) {
  QFileDialog dialog(parent_, title, dir);
  if (!filters.isEmpty())
    dialog.setNameFilters(filters);
  else
    dialog.setNameFilters({"All (*)", "*.res (*.res)", "Result files (*.res *.bin *.RES *.BIN)",
                           "Text tables (*.dat *.txt *.DAT *.TXT)", "Projects (*.tdx *.TDX)"});
  // Large enough to read the name, size and date columns at once.
  dialog.resize(900, 560);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (filters.isEmpty()) dialog.selectFile("selvar");
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                               : QString();
}

int DialogPrompts::ChoosePart(const trendix::PartPlan& plan) {
  // One chooser for the life of the window, refilled for each question.
  if (!partForm_) partForm_ = new TPartForm(parent_);
  partForm_->SetParts(plan);
  partForm_->exec();
  return partForm_->PartIndex();
}

namespace {

// "*.dat" shown as "*.dat (*.dat)"; "*.*" takes every file, as it does on
// the system the filters come from.
QString NameFilter(const QString& f) { return f + " (" + (f == "*.*" ? QStringLiteral("*") : f) + ")"; }

}  // namespace

QString DialogPrompts::SaveFileName(const QString& title, const QString& dir, const QString& proposed,
                                    const QStringList& filters, int& filterIndex) {
  QFileDialog dialog(parent_, title, dir);
  QStringList names;
  for (const QString& f : filters) names << NameFilter(f);
  dialog.setNameFilters(names);
  if (filterIndex >= 1 && filterIndex <= names.size()) dialog.selectNameFilter(names[filterIndex - 1]);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The flow asks its own overwrite question (and a No opens this dialog again).
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.resize(900, 560);
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  filterIndex = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
  if (filterIndex < 1) filterIndex = 1;
  return dialog.selectedFiles().first();
}

bool DialogPrompts::Confirm(const QString& text) {
  return QMessageBox::question(parent_, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void DialogPrompts::Inform(const QString& text) {
  QMessageBox::information(parent_, QApplication::applicationName(), text);
}

Prompts::Answer DialogPrompts::ConfirmOrCancel(const QString& text) {
  switch (QMessageBox::question(parent_, QApplication::applicationName(), text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

bool DialogPrompts::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, parent_);
  dialog.setWindowTitle("Print");
  // One page, the whole chart: nothing to choose but the printer and its page.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted;
}
