#include "app/main/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

#include "app/main/TPartForm.h"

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

QString DialogPrompts::OpenFileName(const QString& title, const QString& dir) {
  QFileDialog dialog(parent_, title, dir);
  dialog.setNameFilters({"All (*)", "*.res (*.res)", "Result files (*.res *.bin *.RES *.BIN)",
                         "Text tables (*.dat *.txt *.DAT *.TXT)", "Projects (*.tdx *.TDX)"});
  // Large enough to read the name, size and date columns at once.
  dialog.resize(900, 560);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.selectFile("selvar");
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

Prompts::Answer DialogPrompts::Confirm(const QString& text, bool withCancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, buttons, parent_);
  box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return withCancel ? Answer::Cancel : Answer::No;
  }
}

QString DialogPrompts::SaveFileName(const QString& title, const QString& dir, const QString& name,
                                    const QString& filter) {
  QFileDialog dialog(parent_, title, dir);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({filter + " (" + filter + ")", "*.* (*)"});
  // Rewriting an existing file is asked by the command, in its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.resize(900, 560);
  dialog.selectFile(name);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                               : QString();
}
