#pragma once
#include <QString>
#include <QStringList>

#include "core/results/ReadMode.h"

class QDialog;
class QPrinter;
class QWidget;
class TPartForm;

// Everything the program asks or tells the user in a box of its own: the
// warnings, the file choice, the part of a too-big file. The window uses
// the dialog form; tests put in one that answers from a script.
class Prompts {
 public:
  virtual ~Prompts() = default;
  // A warning box with the text (numbered messages, file errors) and, for
  // a numbered message, a detail naming the file and the code.
  virtual void Message(const QString& text, const QString& detail = QString()) = 0;
  // An existing file to open; empty when cancelled.
  // `filters` ("Projects (*.tdx)", ...) replace the data file filters.
  virtual QString OpenFileName(const QString& title, const QString& dir, const QStringList& filters = {}) = 0;
  // The part of a too-big file; -1 for none.
  virtual int ChoosePart(const trendix::PartPlan& plan) = 0;

  // The file-save dialog: `filters` like "*.dat", `filterIndex` 1-based in
  // and out. The chosen path; empty when cancelled.
  virtual QString SaveFileName(const QString& title, const QString& dir, const QString& proposed,
                               const QStringList& filters, int& filterIndex);
  // A Yes/No confirmation; true for Yes.
  virtual bool Confirm(const QString& text);
  // An information box with one OK button (input checks, results).
  virtual void Inform(const QString& text) { Message(text); }
  // Shows one of the program's modal dialogs; true when it was accepted.
  virtual bool RunDialog(QDialog& dialog);
  // A Yes/No/Cancel confirmation ("Save changes to project ...?").
  enum class Answer { Yes, No, Cancel };
  virtual Answer ConfirmOrCancel(const QString& text) { return Confirm(text) ? Answer::Yes : Answer::No; }
  // The printer a printout goes to, its orientation already set: the
  // window's print dialog (a printer or a PDF file); false when cancelled.
  virtual bool ChoosePrinter(QPrinter& printer);
};

// The dialogs of the window.
class DialogPrompts : public Prompts {
 public:
  explicit DialogPrompts(QWidget* parent);
  ~DialogPrompts() override;
  void Message(const QString& text, const QString& detail = QString()) override;
  QString OpenFileName(const QString& title, const QString& dir, const QStringList& filters = {}) override;
  int ChoosePart(const trendix::PartPlan& plan) override;
  QString SaveFileName(const QString& title, const QString& dir, const QString& proposed, const QStringList& filters,
                       int& filterIndex) override;
  bool Confirm(const QString& text) override;
  void Inform(const QString& text) override;
  Answer ConfirmOrCancel(const QString& text) override;
  bool ChoosePrinter(QPrinter& printer) override;

 private:
  QWidget* parent_;
  TPartForm* partForm_ = nullptr;
};
