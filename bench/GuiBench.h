#pragma once
// Shared by the main-window benchmarks.
#include <QDialog>
#include <QEventLoop>
#include <QObject>
#include <QPushButton>

#include <memory>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/main/TSelvarForm.h"

// Waits for the window's load to end; true when a session was loaded.
inline bool WaitForLoad(TSelvarForm& form) {
  if (!form.Context().Busy()) return form.Context().Model().Session() != nullptr;
  bool ok = false;
  QEventLoop loop;
  QObject::connect(&form, &TSelvarForm::loadFinished, &loop, [&](bool r) {
    ok = r;
    loop.quit();
  });
  loop.exec();
  return ok;
}

// Answers every question with nothing: a benchmark never waits on a box.
// A dialog is accepted as it stands (its OK button clicked).
struct SilentPrompts : Prompts {
  void Message(const QString&, const QString&) override {}
  QString OpenFileName(const QString&, const QString&, const QStringList&) override { return {}; }
  int ChoosePart(const trendix::PartPlan&) override { return -1; }
  void Inform(const QString&) override {}
  bool RunDialog(QDialog& d) override {
    d.setResult(QDialog::Rejected);
    if (auto* ok = d.findChild<QPushButton*>("Button1")) ok->click();
    return d.result() == QDialog::Accepted;
  }
};
