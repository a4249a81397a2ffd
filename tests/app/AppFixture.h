#pragma once
// Shared helpers of the main window tests: a window whose questions are
// answered by the test, widgets found by their object names, and files made
// on the fly. Tests drive the real widgets and assert on the view model.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>

#include "Fixtures.h"
#include "app/main/AppContext.h"
#include "app/main/FileCommands.h"
#include "app/main/FollowCommands.h"
#include "app/main/Prompts.h"
#include "app/main/TSelvarForm.h"
#include "app/main/TaskRunner.h"
#include "app/plot/ChartView.h"
#include "app/plot/CurveCommands.h"
#include "app/plot/ParameterPanel.h"

// Answers the window's questions from a script and records what it asked.
struct ScriptedPrompts : Prompts {
  QStringList messages;
  QStringList details;  // what a numbered message adds below its text
  QStringList dialogTitles;
  QStringList openFilters;  // per open dialog, ";"-joined; empty for the data files' own
  std::deque<QString> answers;  // file dialog answers, "" cancels
  // The part question goes to the real chooser unless a test answers it.
  DialogPrompts dialogs{nullptr};

  void Message(const QString& text, const QString& detail) override {
    messages << text;
    details << detail;
  }
  QString OpenFileName(const QString& title, const QString&, const QStringList& filters) override {
    dialogTitles << title;
    openFilters << filters.join(';');
    if (answers.empty()) return QString();
    QString a = answers.front();
    answers.pop_front();
    return a;
  }
  int ChoosePart(const trendix::PartPlan& plan) override { return dialogs.ChoosePart(plan); }

  // Save dialogs: answered by path and filter index; "" or none left cancels.
  struct SaveAnswer {
    QString path;
    int filter = 1;
  };
  std::deque<SaveAnswer> saveAnswers;
  QStringList saveTitles, saveProposed;
  QList<int> saveFilters;  // the filter index each dialog opened with
  std::deque<bool> confirms;  // Yes/No answers; none left is No
  QStringList questions;
  QStringList informs;  // information boxes
  // Modal dialogs: a script drives the dialog's widgets (clicks OK); none
  // left cancels the dialog.
  std::deque<std::function<void(QDialog&)>> dialogScripts;
  QStringList dialogsShown;  // object names

  QString SaveFileName(const QString& title, const QString&, const QString& proposed, const QStringList&,
                       int& filterIndex) override {
    saveTitles << title;
    saveProposed << proposed;
    saveFilters << filterIndex;
    if (saveAnswers.empty()) return QString();
    const SaveAnswer a = saveAnswers.front();
    saveAnswers.pop_front();
    filterIndex = a.filter;
    return a.path;
  }
  // Yes/No/Cancel questions; none left is No.
  std::deque<Answer> confirmations;
  Answer ConfirmOrCancel(const QString& text) override {
    questions << text;
    if (confirmations.empty()) return Answer::No;
    const Answer a = confirmations.front();
    confirmations.pop_front();
    return a;
  }
  bool Confirm(const QString& text) override {
    questions << text;
    if (confirms.empty()) return false;
    const bool yes = confirms.front();
    confirms.pop_front();
    return yes;
  }
  void Inform(const QString& text) override { informs << text; }
  // Programs and pages the window starts: recorded, nothing runs.
  struct Start {
    QString program;
    QStringList arguments;
    QString workDir;
  };
  QList<Start> started;
  QList<QUrl> openedUrls;
  bool startsSucceed = true;
  bool realStarts = false;  // hand starts to the real process start
  bool StartDetached(const QString& program, const QStringList& arguments, const QString& workDir) override {
    started.append({program, arguments, workDir});
    return realStarts ? Prompts::StartDetached(program, arguments, workDir) : startsSucceed;
  }
  bool OpenUrl(const QUrl& url) override {
    openedUrls << url;
    return startsSucceed;
  }
  // The printer: a PDF file when `printFile` is set, else cancelled.
  // Records the orientation each print asked for.
  QString printFile;
  QList<QPageLayout::Orientation> printOrientations;
  bool ChoosePrinter(QPrinter& printer) override {
    printOrientations << printer.pageLayout().orientation();
    if (printFile.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFile);
    return true;
  }
  bool RunDialog(QDialog& dialog) override {
    dialogsShown << dialog.objectName();
    dialog.setResult(QDialog::Rejected);
    if (dialogScripts.empty()) return false;
    auto script = std::move(dialogScripts.front());
    dialogScripts.pop_front();
    script(dialog);
    return dialog.result() == QDialog::Accepted;
  }
};

struct TestWindow {
  ScriptedPrompts* prompts = new ScriptedPrompts;
  std::unique_ptr<TSelvarForm> form = std::make_unique<TSelvarForm>(std::unique_ptr<Prompts>(prompts));
  QStringList& messages = prompts->messages;
  QStringList& details = prompts->details;
  QStringList& dialogTitles = prompts->dialogTitles;
  std::deque<QString>& answers = prompts->answers;

  TestWindow() { form->resize(1000, 700); }
  TSelvarForm* operator->() const { return form.get(); }

  AppContext& Ctx() const { return form->Context(); }
  trendix::ViewModel& Model() const { return form->Context().Model(); }
  FileCommands& Files() const { return form->Files(); }
  CurveCommands& Curves() const { return form->Curves(); }
  FollowCommands& Follow() const { return form->Follow(); }
  template <class T>
  T* Find(const char* name) const {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no widget %s", name);
    return w;
  }
  QAction* Action(const char* name) const { return Ctx().Action(QString::fromLatin1(name)); }

  // Waits for the running load (if any) to end; true when it succeeded.
  bool Wait() {
    if (!Ctx().Busy()) return Model().Session() != nullptr;
    QSignalSpy spy(form.get(), &TSelvarForm::loadFinished);
    if (!spy.wait(20000)) return false;
    return spy.front().front().toBool();
  }
  // Waits for running work (grading, an export) to end; true when it completed.
  bool WaitWork() {
    if (!Ctx().Working()) return true;
    QSignalSpy spy(&Ctx().Tasks(), &TaskRunner::finished);
    if (!spy.wait(20000)) return false;
    return spy.front().front().toBool();
  }
  bool Open(const std::string& path) {
    answers.push_back(QString::fromStdString(path));
    Files().Open1Click();
    return Wait();
  }
  bool Compare(const std::string& a, const std::string& b) {
    answers.push_back(QString::fromStdString(a));
    answers.push_back(QString::fromStdString(b));
    Files().Compare1Click();
    return Wait();
  }

  // The parameter list as the user sees it.
  QListView* List() const { return Find<QListView>("CheckListBox1"); }
  QModelIndex Index(int row) const { return List()->model()->index(row, 0); }
  int RowCount() const { return List()->model()->rowCount(); }
  QString RowText(int row) const { return Index(row).data().toString(); }
  bool Checked(int row) const { return Index(row).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
  QColor RowForeground(int row) const { return Index(row).data(Qt::ForegroundRole).value<QColor>(); }
  int CurrentRow() const { return List()->currentIndex().isValid() ? List()->currentIndex().row() : -1; }
  void SetCurrentRow(int row) const { List()->setCurrentIndex(Index(row)); }
  int RowOf(const QString& name) const {
    for (int r = 0; r < RowCount(); ++r)
      if (RowText(r) == name) return r;
    return -1;
  }
  // Clicks a row's box as the user does: the check state goes through the list's model.
  void Tick(const QString& name, bool on = true) {
    const int row = RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    List()->model()->setData(Index(row), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  QStringList Log() const { return Find<QPlainTextEdit>("Memo1")->toPlainText().split('\n'); }
  ChartView* Chart() const { return form->Chart(); }
  QCustomPlot* Plot() const { return form->Chart()->Plot(); }
  int Slot(const QString& name) const;
};

inline int TestWindow::Slot(const QString& name) const {
  const trendix::SessionData* s = Model().Session();
  for (size_t slot = 1; slot < s->List.SlotPar.size(); ++slot) {
    const int c = s->List.SlotPar[slot];
    if (c >= 0 && QString::fromStdString(std::string(s->Cat1.ParName[static_cast<size_t>(c)])) == name)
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

// Runs `act` on the modal dialog that the next command opens.
inline void OnModal(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) {
      QFAIL("no modal dialog");
      return;
    }
    act(d);
  });
}

template <class T>
T* In(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("no widget %s", name);
  return c;
}

// The window shown with two wavy curves of a 100-record run drawn: A in
// slot 1 (black), B in slot 2 (red); false when it could not be done.
inline bool ShowTwoCurves(TestWindow& w, const trendix::test::TempDir& dir) {
  const std::string path =
      MakeSignals(dir, "run.res", {"A", "B"}, [](int64_t r, int k) { return std::sin(0.2 * r) + k; }, 100);
  w.form->show();
  if (!QTest::qWaitForWindowExposed(w.form.get()) || !w.Open(path)) return false;
  w.Tick("A");
  w.Tick("B");
  return true;
}
