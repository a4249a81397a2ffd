/*
 * Exercises the command console in the main window: typed expressions are evaluated and their
 * results written below them as ">>>>" lines. An expression over a bracketed signal name also
 * opens a plot window. Long series are evaluated as background work that can be cancelled. The
 * tests also check the caret keys and the panel's expand toggle. Each command is typed into the
 * memo and sent with Return, and results are read back by line number.
 */
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

#include "AppFixture.h"
#include "app/analysis/ConsolePanel.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/TPlotForm.h"

using namespace trendix;
using test::TempDir;

class ConsoleTest : public QObject {
  Q_OBJECT

  static void Type(QPlainTextEdit* memo, const QString& text) {
    // Focus goes to the memo first so the typed keys and Return reach the console's key handling.
    memo->setFocus();
    QTest::keyClicks(memo, text);
    QTest::keyClick(memo, Qt::Key_Return);
  }
  static QStringList Lines(QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

 private slots:
  void evaluatesAndPlotsExpressions() {
    TempDir dir;
    const std::string path = MakeSignals(
        dir, "run.res", {"P1", "TW(I,K)"}  /* listed as TW(1,1) */, [](int64_t r, int k) { return k == 0 ? 1.5 + r : 2.0 * (r - 2); }, 5);
    TestWindow w;
    QVERIFY(w.Open(path));
    ConsolePanel& console = w->Console();
    QVERIFY(console.isEnabled());
    QPlainTextEdit* memo = w.Find<QPlainTextEdit>("CmdMemo");
    Type(memo, "2+2");
    // The trailing empty line is where the next command starts, which is why StartLine is 2.
    QCOMPARE(Lines(memo), (QStringList{"2+2", ">>>> 4", ""}));
    QCOMPARE(console.State().StartLine, 2);
    // A command over two lines.
    QTest::keyClicks(memo, "2+");
    memo->textCursor().insertText("\n3");
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(Lines(memo).at(4), QString(">>>> 5"));
    // A bracketed name: the value at the marker and an expression plot window.
    Type(memo, "TW(1,1)*2");
    QCOMPARE(Lines(memo).at(6), QString(">>>> -8  tau = 0"));
    QMenu* windows = w.Find<QMenu>("WindowMenu");
    QCOMPARE(windows->actions().at(1)->text(), QString("PlotExpr1"));
    auto* plot = w->findChild<TPlotForm*>("PlotExpr1");
    QVERIFY(plot);
    // Series 1 is the whole expression over time: 2 * (-4, -2, 0, 2, 4).
    QCOMPARE(plot->Chart()->SeriesValues(1), (std::vector<double>{-8, -4, 0, 4, 8}));
    QCOMPARE(plot->Chart()->Plot()->yAxis->label(), QString("Expression1"));
    Type(memo, "TW(1,1)");
    QVERIFY(w->findChild<TPlotForm*>("PlotExpr2"));
    // A comparison fails over time: no window.
    Type(memo, "TW(1,1) > 0");
    QVERIFY(Lines(memo).at(10).startsWith(">>>> Exception EConvertError: "));
    QVERIFY(!w->findChild<TPlotForm*>("PlotExpr3"));
    // Clear: the next command is read from line 0.
    memo->clear();
    console.CmdClearClick();
    Type(memo, "");
    QCOMPARE(Lines(memo).at(1), QString(">>>> Exception ESyntaxError: Incorrect symbol at position 1"));
    plot->close();
  }

  void longSeriesRunOnTheWorkerAndCancel() {
    TempDir dir;
    // 50000 points over the worker threshold so the expression is evaluated in the background.
    const int64_t n = ConsolePanel::kWorkerPoints + 50000;
    const std::string path = MakeSignals(dir, "long.res", {"TW(I,K)"}, [](int64_t r, int) { return double(r); }, n);
    TestWindow w;
    QVERIFY(w.Open(path));
    QPlainTextEdit* memo = w.Find<QPlainTextEdit>("CmdMemo");
    Type(memo, "TW(1,1)*2");
    QVERIFY(w.Ctx().Tasks().Busy());
    // The memo is read-only while the background evaluation runs, so no command can be typed over
    // it.
    QVERIFY(memo->isReadOnly());
    QVERIFY(w.WaitWork());
    QCOMPARE(Lines(memo).at(1), QString(">>>> 0  tau = 0"));
    auto* plot = w->findChild<TPlotForm*>("PlotExpr1");
    QVERIFY(plot);
    // The last record is r = n - 1, so the doubled series must end at 2(n - 1).
    QCOMPARE(plot->Chart()->SeriesValues(1).back(), 2.0 * double(n - 1));
    plot->close();
    // Cancel: nothing is written, the command stays for another Enter.
    Type(memo, "TW(1,1)+1");
    // The cancel is issued while the evaluation is still running, so no result line is written for
    // it.
    w.Ctx().Tasks().Cancel();
    w.WaitWork();
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(Lines(memo), (QStringList{"TW(1,1)*2", ">>>> 0  tau = 0", "TW(1,1)+1"}));
    QVERIFY(!w->findChild<TPlotForm*>("PlotExpr2"));
  }

  void keysKeepTheCaretOnItsLine() {
    TestWindow w;
    QPlainTextEdit* memo = w.Find<QPlainTextEdit>("CmdMemo");
    memo->setPlainText("12\n34");
    QTextCursor c = memo->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock);
    memo->setTextCursor(c);
    // The caret is at the start of the last line, "34", position 3.
    const int at = memo->textCursor().position();
    QTest::keyClick(memo, Qt::Key_Left);
    QTest::keyClick(memo, Qt::Key_Up);
    QTest::keyClick(memo, Qt::Key_Backspace);
    // Left, Up and Backspace from the start of the command line all leave the caret and the text
    // unchanged.
    QCOMPARE(memo->textCursor().position(), at);
    QCOMPARE(memo->toPlainText(), QString("12\n34"));
  }

  void expandingTwiceRestoresTheSizes() {
    TempDir dir;
    TestWindow w;
    QVERIFY(w.Open(MakeSignals(dir, "run.res", {"A"}, [](int64_t r, int) { return double(r); }, 5)));
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    ConsolePanel& console = w->Console();
    const int windowHeight = w->height();
    const int chartHeight = w.Chart()->height();
    QCOMPARE(console.height(), ConsolePanel::kCollapsed);
    w.Find<QToolButton>("ExpandCmd")->click();
    // Expanding grows the window by the panel's extra height instead of taking it from the chart.
    QCOMPARE(console.height(), console.ExpandedHeight());
    QCOMPARE(w->height(), windowHeight + console.ExpandedHeight() - ConsolePanel::kCollapsed);
    // QTRY_COMPARE retries because the chart's new geometry is applied only after pending layout
    // events.
    QTRY_COMPARE(w.Chart()->height(), chartHeight);
    QVERIFY(w.Find<QPlainTextEdit>("CmdMemo")->isVisible());
    w.Find<QToolButton>("ExpandCmd")->click();
    QCOMPARE(console.height(), ConsolePanel::kCollapsed);
    // The second click undoes the first exactly, back to the collapsed panel and the original
    // window height.
    QCOMPARE(w->height(), windowHeight);
    QTRY_COMPARE(w.Chart()->height(), chartHeight);
  }
};

QTEST_MAIN(ConsoleTest)
#include "ConsoleTest.moc"
