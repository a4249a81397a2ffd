/*
 * Drives the main window's grading dialog and integral command on generated runs, and checks the
 * results against the command-line tool run on the same files. Two five-key runs are written once
 * and shared. Other tests write their own runs where they need another time step or a larger size.
 * Each dialog is answered by a script queued on the scripted prompts before the action is
 * triggered. Grading runs as background work, so the tests wait for it before reading colours, log
 * lines or the criteria.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "AppFixture.h"
#include "RunCli.h"
#include "core/analysis/Integrals.h"
#include "core/util/NumberFormat.h"

using namespace trendix;
using test::TempDir;

namespace {

constexpr int kRecords = 41;  // times 0 .. 20

// Each key sits on its own level, 10 for P0 up to 50 for P4, with a ripple of amplitude 1 whose
// frequency grows with the key index.
double Base(int64_t r, int k) { return 10.0 * (k + 1) + std::sin(0.3 * static_cast<double>(r) * (k + 1)); }

// Run 2: P1 and P3 are off by 20 %, the others agree.
double Other(int64_t r, int k) { return k == 1 || k == 3 ? 1.2 * Base(r, k) : Base(r, k); }

// The key order matches k in Base and Other, so P1 is k == 1 and P3 is k == 3.
const std::vector<std::string> kKeys = {"P0", "P1", "P2", "P3", "P4"};

// Presses Button1, which these dialogs use as OK, so RunDialog sees the dialog accepted.
std::function<void(QDialog&)> ClickOk() {
  return [](QDialog& d) { d.findChild<QPushButton*>("Button1")->click(); };
}

}  // namespace

class AnalysisTest : public QObject {
  Q_OBJECT
  TempDir dir_;
  // Paths of the shared runs, set in initTestCase and reused by every test that needs no files of
  // its own.
  std::string a_, b_;

 private slots:
  void initTestCase() {
    a_ = MakeSignals(dir_, "a.res", kKeys, Base, kRecords);
    b_ = MakeSignals(dir_, "b.res", kKeys, Other, kRecords);
  }

  void gradingMarksFailuresLikeTheCli() {
    TestWindow w;
    QVERIFY(w.Compare(a_, b_));
    QVERIFY(w.Action("FFTButton1")->isEnabled());
    w.Tick("P1");
    // Queued before the trigger: RunDialog pops the script when the dialog opens, and with none
    // left it cancels.
    w.prompts->dialogScripts.push_back(ClickOk());
    w.Action("FFTButton1")->trigger();
    // The grading is started but not finished here, so the list is checked while work is still
    // running.
    QVERIFY(w.Ctx().Working());
    QVERIFY(!w.List()->isEnabled());  // the list waits for the grades
    QVERIFY(w.WaitWork());
    QCOMPARE(w.prompts->dialogsShown, QStringList{"FFTForm"});
    QCOMPARE(w.Model().curves.CurveCount, 0);  // the pair went before the run

    // Status 1 is what the command-line tool returns for this pair, where two keys fail; its
    // summary line must match the window's last log line.
    const test::CliRun cli = test::RunCli(TRENDIX_CLI, {"compare", a_, b_});
    QCOMPARE(cli.status, 1);
    QVERIFY(cli.out.find(">> 2 FFT keys selected.") != std::string::npos);
    QCOMPARE(w.Log().back(), QString(">> 2 FFT keys selected."));
    for (const char* name : {"P0", "P1", "P2", "P3", "P4"}) {
      // P1 and P3 are the keys scaled by 1.2 in Other, so only they are expected in red.
      const bool red = QString(name) == "P1" || QString(name) == "P3";
      QCOMPARE(w.RowForeground(w.RowOf(name)), red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    }
    QVERIFY(w.Find<QCheckBox>("SortABC")->isChecked());
    QVERIFY(w.List()->isEnabled());

    // The shown pair's line above the chart.
    w.Tick("P1");
    const CompareRunResult& r = *w.Model().Session()->Criteria;
    const size_t col = static_cast<size_t>(w.Model().ColumnOfRow(w.RowOf("P1")));
    // Rounds to three decimals before formatting, e.g. 12.34567 becomes 12.346, so the expected
    // text matches the label's precision.
    auto round3 = [](double x) { return QString::fromStdString(FormatGeneral(std::nearbyint(x * 1000.0) / 1000.0)); };
    QCOMPARE(w.Find<QLabel>("Panel3")->text(),
             "RMS=" + round3(r.RmsResult[col]) + "%   FFT=" + round3(r.FftResult[col]));
    QVERIFY(!w.Find<QLabel>("Panel3")->isHidden());
  }

  void otherTimeStepsAreGradedResampled() {
    // Run 2 written at half the step of run 1; the signals agree (linear in
    // time, so the interpolation is exact) except P1, 20 % off.
    TempDir dir;
    auto f = [](double t, int k) { return 10.0 * (k + 1) + 2.0 * t; };
    // 51 records at 0.2 s and 101 at 0.1 s both span 0 to 10 s, the range the resample log line
    // reports.
    const std::string a =
        MakeSignals(dir, "a.res", kKeys, [&](int64_t r, int k) { return f(0.2 * double(r), k); }, 51, 0.2);
    const std::string b = MakeSignals(
        dir, "b.res", kKeys, [&](int64_t r, int k) { return (k == 1 ? 1.2 : 1.0) * f(0.1 * double(r), k); }, 101, 0.1);
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    QVERIFY(w.Action("FFTButton1")->isEnabled());
    // Unticking the choice refuses to grade; the dialog stays.
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      QCheckBox* box = d.findChild<QCheckBox*>("ResampleCheck");
      QVERIFY(box && !box->isHidden() && box->isChecked());
      box->setChecked(false);
      d.findChild<QPushButton*>("Button1")->click();
      // With resampling off the OK press is refused and the dialog stays open, so the same script
      // can tick the box again and press OK.
      QCOMPARE(d.result(), int(QDialog::Rejected));
      box->setChecked(true);
      d.findChild<QPushButton*>("Button1")->click();
    });
    w.Action("FFTButton1")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.prompts->informs.size(), 1);
    QVERIFY(w.Log().contains(">> time2 resampled onto time1 from 0.0 to 10 sec."));
    // Only P1 differs after resampling, so exactly one key fails.
    QCOMPARE(w.Log().back(), QString(">> 1 FFT keys selected."));
    QCOMPARE(w.RowForeground(w.RowOf("P1")), QColor(0xFF, 0, 0));
    QCOMPARE(w.RowForeground(w.RowOf("P0")), QColor(0, 0, 0));
  }

  void dialogMessagesInOrderAndCancel() {
    TestWindow w;
    QVERIFY(w.Compare(a_, b_));
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      d.findChild<QLineEdit*>("RMSEdit")->setText("abc");
      d.findChild<QLineEdit*>("FilterEdit")->setText("-1");
      d.findChild<QPushButton*>("Button1")->click();
      // Both bad fields are reported, in the order the informs list below expects: the unreadable
      // RMS value first, then the negative filter.
      QCOMPARE(d.result(), int(QDialog::Rejected));  // stays open
      // "Do FFT" off: the Fourier field and the mode group are disabled, mode "FFT or RMS".
      d.findChild<QCheckBox*>("DoCheck")->click();
      QVERIFY(!d.findChild<QLineEdit*>("AFFTEdit")->isEnabled());
      QVERIFY(d.findChild<QRadioButton*>("FftOrRms")->isChecked());
      QVERIFY(!d.findChild<QWidget*>("RadioGroup1")->isEnabled());
      // Button2 closes the dialog without grading, so no work starts and no criteria are stored.
      d.findChild<QPushButton*>("Button2")->click();
    });
    w.Action("FFTButton1")->trigger();
    QCOMPARE(w.prompts->informs,
             (QStringList{"RMS Criterion cannot be read.", "Some parameter < 0.0 . Check it and try again."}));
    QVERIFY(!w.Ctx().Working());
    QVERIFY(!w.Model().Session()->Criteria);
  }

  void refreshDuringGradingStopsItFirst() {
    TempDir dir;
    std::vector<std::string> keys;
    // 400 keys of 20000 records keep the grading running long enough for Refresh to arrive while
    // it is still busy.
    for (int i = 0; i < 400; ++i) keys.push_back("K" + std::to_string(i));
    const std::string a = MakeSignals(dir, "a.res", keys, Base, 20000);
    const std::string b = MakeSignals(dir, "b.res", keys, Other, 20000);
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    w.prompts->dialogScripts.push_back(ClickOk());
    w.Action("FFTButton1")->trigger();
    QVERIFY(w.Ctx().Working());
    QVERIFY(w.Action("Refresh1")->isEnabled());
    w.Action("Refresh1")->trigger();
    // Refresh stops the grading at once, before the reload it starts.
    QVERIFY(!w.Ctx().Working());
    QVERIFY(w.Wait());
    QVERIFY(!w.Model().Session()->Criteria);
    // Stopping the grading this way shows no message.
    QCOMPARE(w.messages, QStringList{});
  }

  void integralOfTheDrawnCurvesOverTheVisibleRange() {
    TestWindow w;
    QVERIFY(w.Open(a_));
    w.Tick("P2");
    w.Tick("P0");
    // The visible range is set directly on the model, so the same bounds can be passed to the
    // command-line tool.
    w.Model().axes.timeMin = 2.5;
    w.Model().axes.timeMax = 7.25;
    // Find aborts the test when no widget has this name, so this also asserts the button exists.
    w.Find<QWidget>("IntBtn");
    QVERIFY(w.Action("IntBtn")->isEnabled());
    w.Action("IntBtn")->trigger();
    const test::CliRun cli =
        test::RunCli(TRENDIX_CLI, {"integrate", a_, "--param", "P2", "--param", "P0", "--from", "2.5", "--to", "7.25"});
    QCOMPARE(cli.status, 0);
    // The single information box must carry the tool's output text unchanged.
    QCOMPARE(w.prompts->informs, QStringList{QString::fromStdString(cli.out)});
  }

  void integralOfAComparePair() {
    TestWindow w;
    QVERIFY(w.Compare(a_, a_));
    w.Tick("P3");
    // A range wider than the 0 to 20 s of the data.
    w.Model().axes.timeMin = -5;
    w.Model().axes.timeMax = 100;
    w.Action("IntBtn")->trigger();
    QCOMPARE(w.prompts->informs.size(), 1);
    const QStringList lines = w.prompts->informs.front().split('\n');
    QCOMPARE(lines[1], QString("Integrals : P3"));
    QVERIFY(lines[2].startsWith("Path1 : "));
    // mid(8) drops the "Path1 : " and "Path2 : " prefixes, leaving just the values, which must be
    // equal for a run compared with itself.
    QCOMPARE(lines[2].mid(8), lines[3].mid(8));  // identical runs
  }
};

QTEST_MAIN(AnalysisTest)
#include "AnalysisTest.moc"
