#pragma once
// Shared helpers of the main window tests: a window whose dialogs and
// message boxes are answered by the test, and files made on the fly.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include <deque>
#include <memory>

#include "Fixtures.h"
#include "app/main/TSelvarForm.h"
#include "app/plot/ChartView.h"
#include "app/plot/ParameterPanel.h"

struct TestWindow {
  std::unique_ptr<TSelvarForm> form = std::make_unique<TSelvarForm>();
  QStringList messages;
  QStringList dialogTitles;
  std::deque<QString> answers;  // file dialog answers, "" cancels

  TestWindow() {
    form->showMessage = [this](const QString& text) { messages << text; };
    form->chooseFile = [this](const QString& title) {
      dialogTitles << title;
      if (answers.empty()) return QString();
      QString a = answers.front();
      answers.pop_front();
      return a;
    };
    form->resize(1000, 700);
  }
  TSelvarForm* operator->() const { return form.get(); }

  // Waits for the running load (if any) to end; true when it succeeded.
  bool Wait() {
    if (!form->IsLoading()) return form->Session() != nullptr;
    QSignalSpy spy(form.get(), &TSelvarForm::loadFinished);
    if (!spy.wait(20000)) return false;
    return spy.front().front().toBool();
  }
  bool Open(const std::string& path) {
    answers.push_back(QString::fromStdString(path));
    form->Open1Click();
    return Wait();
  }
  bool Compare(const std::string& a, const std::string& b) {
    answers.push_back(QString::fromStdString(a));
    answers.push_back(QString::fromStdString(b));
    form->Compare1Click();
    return Wait();
  }
  QListWidget* List() const { return form->CheckListBox1(); }
  int RowOf(const QString& name) const {
    for (int r = 0; r < List()->count(); ++r)
      if (List()->item(r)->text() == name) return r;
    return -1;
  }
  // Clicks a row's box as the user does.
  void Tick(const QString& name, bool on = true) {
    const int row = RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    List()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  QStringList Log() const { return form->LogLines(); }
  ChartView* Chart() const { return form->Chart(); }
  int Slot(const QString& name) const;
};

inline int TestWindow::Slot(const QString& name) const {
  const trendix::SessionData* s = form->Session();
  for (size_t slot = 1; slot < s->List.SlotPar.size(); ++slot) {
    const int c = s->List.SlotPar[slot];
    if (c >= 0 && QString::fromStdString(s->Cat1.ParName[static_cast<size_t>(c)]) == name)
      return static_cast<int>(slot);
  }
  return -1;
}

// A file of scalar keys, one signal per key: value(r, key index).
inline std::string MakeSignals(const trendix::test::TempDir& dir, const std::string& name,
                               const std::vector<std::string>& keys, std::function<double(int64_t, int)> value,
                               int64_t records = 21, double step = 0.5, double t0 = 0.0,
                               trendix::SelvarLayout layout = trendix::SelvarLayout::Binary) {
  trendix::SelvarContent c;
  for (const std::string& k : keys) c.keys.push_back({k, 1, 1, 1, 1});
  c.title = "Signals " + name;
  c.records = records;
  const int n = static_cast<int>(keys.size());
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = t0 + step * static_cast<double>(r);
    for (int k = 0; k < n; ++k) rec[k + 1] = value(r, k);
  };
  trendix::WriteOptions o;
  o.layout = layout;
  trendix::WriteSelvar(dir.Path(name), c, o);
  return dir.Path(name);
}
