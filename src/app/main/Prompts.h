#pragma once
#include <QString>

#include "core/results/ReadMode.h"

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
  virtual QString OpenFileName(const QString& title, const QString& dir) = 0;
  // The part of a too-big file; -1 for none.
  virtual int ChoosePart(const trendix::PartPlan& plan) = 0;

  // A confirmation box: Yes/No, or Yes/No/Cancel with `withCancel`.
  enum class Answer { Yes, No, Cancel };
  virtual Answer Confirm(const QString& text, bool withCancel) = 0;
  // A file to write (the box may name an existing file; the caller asks
  // before it is rewritten); empty when cancelled. `filter` as "*.tdx".
  virtual QString SaveFileName(const QString& title, const QString& dir, const QString& name,
                               const QString& filter) = 0;
};

// The dialogs of the window.
class DialogPrompts : public Prompts {
 public:
  explicit DialogPrompts(QWidget* parent);
  ~DialogPrompts() override;
  void Message(const QString& text, const QString& detail = QString()) override;
  QString OpenFileName(const QString& title, const QString& dir) override;
  int ChoosePart(const trendix::PartPlan& plan) override;
  Answer Confirm(const QString& text, bool withCancel) override;
  QString SaveFileName(const QString& title, const QString& dir, const QString& name, const QString& filter) override;

 private:
  QWidget* parent_;
  TPartForm* partForm_ = nullptr;
};
