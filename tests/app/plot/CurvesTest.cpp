/*
 * Exercises the signal list and the chart together. Ticking a row draws its series in a numbered
 * slot with that slot's colour. The y axis limits, label picture and increment are checked against
 * SetAxisRange fed with the expected highest and lowest values. Most tests open the shared
 * four-signal file built once in initTestCase, while others build their own files for wide lists,
 * name searches, tiny values or two-file comparison. The tests cover relative and logarithmic
 * scales, what a refresh keeps, compare mode, sorting, the find and filter field, double click,
 * Enter and blinking.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "AppFixture.h"
#include "core/analysis/AxisRules.h"
#include "core/session/CurveSlots.h"

using namespace trendix;
using test::TempDir;

namespace {

// A: 10 + r (positive), B: r (minimum 0), C: r - 5 (negative), K: 5 (constant).
double Value(int64_t r, int k) {
  const double x = static_cast<double>(r);
  // k is the column index in the order the names were given; every column past the third returns
  // the constant 5, so files with more than four names stay valid.
  switch (k) {
    case 0: return 10 + x;
    case 1: return x;
    case 2: return x - 5;
    default: return 5;
  }
}

// Records r run from 0 to 20, so A spans 10..30, B 0..20 and C -5..15.
constexpr int kRecords = 21;

double Min(int k) { return Value(0, k); }
// The highest value plus 5% of that signal's own span: for A, 1.05 * 30 - 0.05 * 10 = 31, which is
// 30 + 0.05 * 20.
double Top(int k) { return 1.05 * Value(kRecords - 1, k) - 0.05 * Value(0, k); }

void CheckYRange(ChartView* chart, double hi, double lo) {
  // The expected limits, picture and increment come from SetAxisRange called with the highest
  // value first, so the checks follow its rounding instead of fixed numbers.
  const AxisRange r = SetAxisRange(hi, lo, 10);
  QCOMPARE(chart->Plot()->yAxis->range().lower, r.min);
  QCOMPARE(chart->Plot()->yAxis->range().upper, r.max);
  QCOMPARE(chart->ValuePicture(), r.format);
  QCOMPARE(chart->ValueIncrement(), r.increment);
}

}  // namespace

class CurvesTest : public QObject {
  Q_OBJECT
  TempDir dir_;
  std::string file_;

 private slots:
  void initTestCase() { file_ = MakeSignals(dir_, "sig.res", {"A", "B", "C", "K"}, Value, kRecords); }

  void tickAndUntickDrawAndRange() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    QCOMPARE(w.Model().curves.CurveCount, 1);
    QCOMPARE(w.Slot("A"), 1);
    const std::vector<double> y = w.Chart()->SeriesValues(1);
    QCOMPARE(int(y.size()), kRecords);
    QCOMPARE(y[3], Value(3, 0));
    QCOMPARE(w.Plot()->graph(1)->data()->at(3)->key, 1.5);
    QCOMPARE(w.Plot()->graph(1)->name(), QString("A"));
    QVERIFY(w.Chart()->SeriesInLegend(1));
    QVERIFY(w.Plot()->legend->visible());
    QVERIFY(w.Plot()->yAxis->visible());
    // With A alone, the limits run from 31 down to 10.
    CheckYRange(w.Chart(), Top(0), Min(0));
    QVERIFY(w.Find<QCheckBox>("LogDec")->isEnabled());  // minimum above 0
    QVERIFY(w.Ctx().Commands().PlotCommands);

    w.Tick("B");
    // Slot 2's colour 0x0000FF is drawn red: the stored value keeps red in its low byte, as the
    // row foreground QColor(0xFF, 0, 0) shows.
    QCOMPARE(w.Chart()->SeriesColorOf(2), uint32_t(0x0000FF));
    QCOMPARE(w.Model().RowColor(w.RowOf("B")), uint32_t(0x0000FF));
    QCOMPARE(w.RowForeground(w.RowOf("B")), QColor(0xFF, 0, 0));
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());  // B has minimum 0
    // A's top of 31 stays the highest value while B lowers the bottom to 0.
    CheckYRange(w.Chart(), Top(0), Min(1));

    w.Tick("A", false);
    QVERIFY(w.Chart()->SeriesValues(1).empty());
    QVERIFY(!w.Chart()->SeriesInLegend(1));
    QCOMPARE(w.Model().RowColor(w.RowOf("A")), uint32_t(0));
    // With only B left, the top is 1.05 * 20 - 0 = 21 and the bottom is 0.
    CheckYRange(w.Chart(), Top(1), Min(1));
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());

    w.Tick("B", false);
    QCOMPARE(w.Model().curves.CurveCount, 0);
    QVERIFY(!w.Plot()->yAxis->visible());
    QCOMPARE(w.Plot()->yAxis->range().upper, kOpenAxisMax);
    QVERIFY(!w.Ctx().Commands().PlotCommands);
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());
    QVERIFY(!w.Plot()->legend->visible());
  }

  void freedSlotIsReusedWithItsColour() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Tick("B");
    w.Tick("C");
    w.Tick("A", false);
    // K takes slot 1, freed by A, together with slot 1's colour, black.
    w.Tick("K");
    QCOMPARE(w.Slot("K"), 1);
    QCOMPARE(w.Chart()->SeriesColorOf(1), uint32_t(0x000000));
    // The legend lists the curves by slot.
    QCPLegend* legend = w.Plot()->legend;
    QCOMPARE(legend->itemCount(), 3);
    // Legend item i belongs to the graph of slot i + 1, so the legend is ordered by slot rather
    // than by tick order.
    for (int i = 0; i < 3; ++i)
      QCOMPARE(static_cast<QCPPlottableLegendItem*>(legend->item(i))->plottable(), w.Plot()->graph(i + 1));
    QCOMPARE(w.Slot("C"), 3);
    QCOMPARE(w.Chart()->SeriesColorOf(3), uint32_t(0x009900));
    QCOMPARE(w.Model().RowColor(w.RowOf("C")), uint32_t(0x009900));
  }

  void thirtySixCurvesTakeTableThenRandomColours() {
    TempDir dir;
    std::vector<std::string> keys;
    for (int i = 1; i <= 36; ++i) keys.push_back("X" + QString::number(i).rightJustified(2, '0').toStdString());
    const std::string path = MakeSignals(dir, "wide.res", keys, [](int64_t r, int k) { return r * 0.1 + k; }, 5);
    TestWindow w;
    QVERIFY(w.Open(path));
    for (int i = 1; i <= 36; ++i) w.Tick("X" + QString::number(i).rightJustified(2, '0'));
    QCOMPARE(w.Model().curves.CurveCount, 36);
    // The first 33 slots take kCurveColors in order; from slot 34 the colour is random, with one
    // channel set to zero by the slot number modulo 3.
    for (int s = 1; s <= 33; ++s) QCOMPARE(w.Chart()->SeriesColorOf(s), kCurveColors[static_cast<size_t>(s - 1)]);
    QCOMPARE(w.Chart()->SeriesColorOf(34) & 0x00FF00u, 0u);  // 34 mod 3 = 1: green 0
    QCOMPARE(w.Chart()->SeriesColorOf(35) & 0xFF0000u, 0u);  // blue 0
    QCOMPARE(w.Chart()->SeriesColorOf(36) & 0x0000FFu, 0u);  // red 0
    QCOMPARE(w.Chart()->SeriesValues(36).back(), 0.4 + 35);
    // The top uses the span of the series holding the maximum: X36 spans 35..35.4, so 35.4 + 0.05
    // * 0.4 = 35.42; the bottom of 0 is X01's first value.
    CheckYRange(w.Chart(), 1.05 * (0.4 + 35) - 0.05 * 35, 0.0);
  }

  void relativeScale_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<double>("flat");
    QTest::addColumn<double>("low");
    QTest::newRow("[0,1]") << int(RelScaleInterval::ZeroOne) << 1.0 << 0.0;
    QTest::newRow("[-1,1]") << int(RelScaleInterval::MinusOneOne) << 0.0 << -1.05;
  }
  void relativeScale() {
    QFETCH(int, interval);
    QFETCH(double, flat);
    QFETCH(double, low);
    TestWindow w;
    w.Model().options.RelScale = static_cast<RelScaleInterval>(interval);
    QVERIFY(w.Open(file_));
    QVERIFY(w.Find<QCheckBox>("RelAbs")->isEnabled());
    w.Find<QCheckBox>("RelAbs")->click();  // before any curve: the next ones are drawn relative
    w.Tick("K");
    w.Tick("C");
    // K is constant, so relative drawing gives it the interval's flat value: 1.0 in [0,1], 0.0 in
    // [-1,1].
    for (double y : w.Chart()->SeriesValues(1)) QCOMPARE(y, flat);
    const std::vector<double> c = w.Chart()->SeriesValues(2);
    if (interval == int(RelScaleInterval::ZeroOne)) {
      QCOMPARE(c.front(), 0.0);
      QCOMPARE(c.back(), 1.0);
    } else {
      // C spans -5..15: in [-1,1] it runs from -5 / 15 to 15 / 15, and in [0,1] from 0 to 1.
      QCOMPARE(c.front(), -5.0 / 15);
      QCOMPARE(c.back(), 1.0);
    }
    // Relative axes end at 1.05 at the top; the bottom is 0 or -1.05 depending on the interval.
    CheckYRange(w.Chart(), 1.05, low);
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());

    // Back to absolute values: every curve refilled, the range from the limits.
    w.Find<QCheckBox>("RelAbs")->click();
    QCOMPARE(w.Chart()->SeriesValues(2).back(), Value(kRecords - 1, 2));
    QCOMPARE(w.Chart()->SeriesValues(1).front(), 5.0);
    // In absolute values C holds both extremes: the top is 1.05 * 15 + 0.05 * 5 = 16 and the
    // bottom is -5.
    CheckYRange(w.Chart(), Top(2), Min(2));
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());  // C is negative

    // Ticked again with curves drawn: each series by its own range.
    w.Find<QCheckBox>("RelAbs")->click();
    const std::vector<double> again = w.Chart()->SeriesValues(2);
    QCOMPARE(again.front(), interval == int(RelScaleInterval::ZeroOne) ? 0.0 : -5.0 / 15);
    // A constant series normalised by its own range: 1.0 in both intervals (5 / 5 for [-1,1]).
    QCOMPARE(w.Chart()->SeriesValues(1).front(), 1.0);
  }

  void relativeOffWithZeroMinimumAllowsLog() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("B");
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());
    w.Find<QCheckBox>("RelAbs")->click();
    w.Find<QCheckBox>("RelAbs")->click();
    QVERIFY(w.Find<QCheckBox>("LogDec")->isEnabled());  // smallest minimum exactly 0
  }

  void refreshKeepsTheScales() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Find<QCheckBox>("LogDec")->click();
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QVERIFY(w.Chart()->ValueLog());
    QVERIFY(w.Find<QCheckBox>("LogDec")->isChecked());
    w.Find<QCheckBox>("LogDec")->click();
    // The log scale is switched off first, because the relative box is disabled while it is on.
    w.Find<QCheckBox>("RelAbs")->click();
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QVERIFY(w.Find<QCheckBox>("RelAbs")->isChecked());
    // After the refresh, A is still drawn relative: its last value is 1.0 and the axis runs from
    // 1.05 down to 0.
    QCOMPARE(w.Chart()->SeriesValues(1).back(), 1.0);
    CheckYRange(w.Chart(), 1.05, 0);
  }

  void logScaleSwitchesTheAxis() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    QVERIFY(w.Find<QCheckBox>("LogDec")->isEnabled());
    w.Find<QCheckBox>("LogDec")->click();
    QVERIFY(w.Chart()->ValueLog());
    QVERIFY(!w.Find<QCheckBox>("RelAbs")->isEnabled());
    w.Tick("C");  // a negative curve takes the log scale away
    QVERIFY(!w.Chart()->ValueLog());
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isChecked());
    QVERIFY(w.Find<QCheckBox>("RelAbs")->isEnabled());
  }

  void comparePairsOneRowAtATime() {
    TempDir dir;
    const std::string a = MakeSignals(dir, "a.res", {"A", "B", "C"}, Value, kRecords);
    // b.res lists C, A, B, and the lambda maps column k to Value's column (k + 2) % 3, so C gets
    // 2, A 0 and B 1. Each name therefore holds twice its a.res values.
    const std::string b =
        MakeSignals(dir, "b.res", {"C", "A", "B"}, [](int64_t r, int k) { return Value(r, (k + 2) % 3) * 2; }, kRecords);
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    w.Tick("A");
    // One tick draws the pair: a.res in slot 1 and b.res in slot 2, each named by its file, with
    // the signal's name on the axis.
    QCOMPARE(w.Model().curves.CurveCount, 2);
    QCOMPARE(w.Chart()->SeriesValues(1).back(), Value(kRecords - 1, 0));
    QCOMPARE(w.Chart()->SeriesValues(2).back(), 2 * Value(kRecords - 1, 0));
    QCOMPARE(w.Plot()->graph(1)->name(), QString("a.res"));
    QCOMPARE(w.Plot()->graph(2)->name(), QString("b.res"));
    QVERIFY(w.Chart()->SeriesInLegend(2));
    QCOMPARE(w.Plot()->yAxis->label(), QString("A"));
    // b.res's A spans 20..60 and holds the maximum: 1.05 * 60 - 0.05 * 20 = 62; the bottom of 10
    // is a.res's minimum.
    CheckYRange(w.Chart(), 1.05 * 2 * Value(kRecords - 1, 0) - 0.05 * 2 * Min(0), Min(0));
    // While a pair is drawn, rows other than the drawn one are disabled.
    QVERIFY(!w.Model().RowEnabled(w.RowOf("B")));
    QVERIFY(w.Model().RowEnabled(w.RowOf("A")));
    QVERIFY(w.Find<QCheckBox>("LogDec")->isEnabled());
    QVERIFY(!w.Find<QCheckBox>("RelAbs")->isEnabled());
    QVERIFY(w.Find<QLabel>("Panel3")->isHidden());  // no criteria yet
    // With the grades of the criteria the panel above the chart shows the row's figures.
    CompareRunResult grades;
    // An RMS of 1.23456 is shown rounded to 1.235 with a percent sign.
    grades.RmsResult = {1.23456, 0, 0};
    grades.FftResult = {0.5, 0, 0};
    w.Model().Session()->Criteria = grades;
    // The panel is filled when a pair is drawn, so A is drawn again after the criteria are set.
    w.Tick("A", false);
    w.Tick("A");
    QVERIFY(!w.Find<QLabel>("Panel3")->isHidden());
    QCOMPARE(w.Find<QLabel>("Panel3")->text(), QString("RMS=1.235%   FFT=0.5"));

    // A click on the shown row blinks the file-1 curve.
    w.Curves().RowClicked(w.RowOf("A"));
    QCOMPARE(w.Model().curves.BlinkSlot, 1);
    QVERIFY(w.Find<QTimer>("BlinkTimer")->isActive());

    w.Tick("A", false);
    QCOMPARE(w.Model().curves.CurveCount, 0);
    QVERIFY(w.Model().RowEnabled(w.RowOf("B")));
    QVERIFY(w.Chart()->SeriesValues(2).empty());
    QVERIFY(!w.Plot()->yAxis->visible());

    // Enter shows the selected row's pair, whatever was shown before.
    w.SetCurrentRow(w.RowOf("C"));
    w.Curves().EnterPressed(w.CurrentRow());
    // Enter on C shows C's pair: b.res's C starts at 2 * -5 = -10.
    QCOMPARE(w.Chart()->SeriesValues(2).front(), 2 * Value(0, 2));
    w.List()->setFocus();
    // Return on the row already shown leaves the pair drawn, unlike the toggle in one-file mode.
    QTest::keyClick(w.List(), Qt::Key_Return);
    QCOMPARE(w.Model().curves.CurveCount, 2);
    QVERIFY(w.Checked(w.RowOf("C")));

    // "UnCheckAll" takes both files out of the legend and hides it.
    w.Find<QPushButton>("UnCheckAll")->click();
    QVERIFY(!w.Plot()->legend->visible());
    QVERIFY(!w.Checked(w.RowOf("C")));
    w.SetCurrentRow(w.RowOf("C"));
    w.Curves().EnterPressed(w.CurrentRow());
    QVERIFY(w.Plot()->legend->visible());

    // File order keeps the name pairs.
    w.Find<QCheckBox>("SortABC")->click();
    QCOMPARE(w.RowText(0), QString("A"));
    QVERIFY(w.Checked(w.RowOf("C")));
    QVERIFY(!w.Model().RowEnabled(w.RowOf("A")));
    const SessionData* s = w.Model().Session();
    // RowPar1 and RowPar2 index the two files' name catalogs; each row must join the same name,
    // although b.res lists its columns in another order.
    for (size_t r = 0; r < s->List.RowPar1.size(); ++r)
      QCOMPARE(std::string(s->Cat1.ParName[size_t(s->List.RowPar1[r])]), std::string(s->Cat2.ParName[size_t(s->List.RowPar2[r])]));
  }

  void sortKeepsCurvesAndUncheckAllClears() {
    TempDir dir;
    const std::string path =
        MakeSignals(dir, "order.res", {"Z", "M", "A"}, [](int64_t r, int k) { return r + 10.0 * k; }, 5);
    TestWindow w;
    QVERIFY(w.Open(path));
    // The list starts in alphabetical order, A first, though the file lists Z first.
    QCOMPARE(w.RowText(0), QString("A"));
    w.Tick("Z");
    w.Tick("A");
    w.Find<QCheckBox>("SortABC")->click();
    // In file order the ticks stay with their names: Z at row 0 and A at row 2 remain ticked, and
    // A keeps its slot-2 colour.
    QCOMPARE(w.RowText(0), QString("Z"));
    QVERIFY(w.Checked(0));
    QVERIFY(w.Checked(2));
    QVERIFY(!w.Checked(1));
    QCOMPARE(w.Model().RowColor(2), uint32_t(0x0000FF));
    QCOMPARE(w.CurrentRow(), 2);  // the curve in the highest slot
    QCOMPARE(w.Chart()->SeriesValues(1).size(), size_t(5));

    w.Find<QPushButton>("UnCheckAll")->click();
    QCOMPARE(w.Model().curves.CurveCount, 0);
    for (int r = 0; r < 3; ++r) QVERIFY(!w.Checked(r));
    QVERIFY(w.Chart()->SeriesValues(1).empty() && w.Chart()->SeriesValues(2).empty());
    // Every entry of the slot table is back to -1.
    QCOMPARE(w.Model().Session()->List.SlotPar, (IntArray{-1, -1, -1, -1}));
    QVERIFY(!w.Ctx().Commands().PlotCommands);
    w.Tick("M");
    QCOMPARE(w.Slot("M"), 1);
  }

  void findFieldSelectsByPrefix() {
    TempDir dir;
    const std::string path =
        MakeSignals(dir, "names.res", {"TEMP", "ALPHA", "T.CH6", "TAU", "TE2", "BETA"}, Value, 5);
    TestWindow w;
    QVERIFY(w.Open(path));
    QLineEdit* find = w.Find<QLineEdit>("Edit1");
    QTest::keyClicks(find, "t");
    QCOMPARE(find->text(), QString("T"));  // upper case
    // Names sort with '.' before letters, so T.CH6 comes before TAU, TE2 and TEMP and is the first
    // match for T.
    QCOMPARE(w.RowText(w.CurrentRow()), QString("T.CH6"));
    QTest::keyClicks(find, "e");
    // For TE, TE2 sorts before TEMP because '2' comes before 'M'.
    QCOMPARE(w.RowText(w.CurrentRow()), QString("TE2"));
    find->clear();
    w.SetCurrentRow(0);
    QTest::keyClicks(find, "Q");
    QCOMPARE(w.CurrentRow(), 0);  // nothing matches: the selection stays
    find->setFocus();
    find->setText("BE");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(w.RowText(w.CurrentRow()), QString("BETA"));
  }

  void filterNarrowsTheListAndKeepsTicks() {
    TempDir dir;
    const std::string path =
        MakeSignals(dir, "names.res", {"TEMP", "P.CH1", "P.CH2", "FLOW.CH", "ALPHA"}, Value, 5);
    const std::string other = MakeSignals(dir, "other.res", {"X"}, Value, 5);
    TestWindow w;
    QVERIFY(w.Open(path));
    w.Tick("TEMP");
    QLineEdit* find = w.Find<QLineEdit>("Edit1");
    // A pattern narrows the list to the names that hold it, anywhere, in any case.
    QTest::keyClicks(find, "*ch?");
    // * matches any run of characters and ? exactly one, so *CH? keeps P.CH1 and P.CH2 but not
    // FLOW.CH, which ends at CH.
    QCOMPARE(w.RowCount(), 2);
    QCOMPARE(w.RowText(0), QString("P.CH1"));
    find->clear();
    // In filter mode, plain text narrows the list by substring as well: ch keeps FLOW.CH, P.CH1
    // and P.CH2.
    w.Find<QToolButton>("FilterButton")->click();
    QTest::keyClicks(find, "ch");
    QStringList shown;
    for (int r = 0; r < w.RowCount(); ++r) shown << w.RowText(r);
    QCOMPARE(shown, (QStringList{"FLOW.CH", "P.CH1", "P.CH2"}));
    // A tick in the narrowed list ticks that name.
    w.Tick("P.CH2");
    QVERIFY(w.Slot("P.CH2") > 0);
    w.SetCurrentRow(w.RowOf("P.CH1"));
    // Nothing matches: the field says so and the list is empty.
    QTest::keyClicks(find, "zz");
    QCOMPARE(w.RowCount(), 0);
    // A non-empty style sheet is the tint that marks no match.
    QVERIFY(!find->styleSheet().isEmpty());
    // Leaving filter mode shows every row, ticks and colours kept.
    find->clear();
    w.Find<QToolButton>("FilterButton")->click();
    QCOMPARE(w.RowCount(), 5);
    QVERIFY(find->styleSheet().isEmpty());
    QVERIFY(w.Checked(w.RowOf("TEMP")) && w.Checked(w.RowOf("P.CH2")));
    QCOMPARE(w.RowForeground(w.RowOf("P.CH2")), QColor(0xFF, 0x00, 0x00));  // slot 2 is red
    // A prefix that finds nothing tints the field; another file empties it.
    QTest::keyClicks(find, "Q");
    QVERIFY(!find->styleSheet().isEmpty());
    QVERIFY(w.Open(other));
    QVERIFY(find->text().isEmpty());
    QVERIFY(find->styleSheet().isEmpty());
  }

  void smallWindowStillShowsFifteenRows() {
    TempDir dir;
    std::vector<std::string> keys;
    for (int k = 0; k < 40; ++k) keys.push_back("K" + std::to_string(k));
    const std::string path = MakeSignals(dir, "many.res", keys, [](int64_t r, int k) { return double(r + k); }, 5);
    TestWindow w;
    w.form->resize(800, 600);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QVERIFY(w.Open(path));
    // After loading, the progress strip is hidden and takes no height from the list.
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isHidden());
    // The number of whole rows that fit is the viewport height divided by one row's height.
    const int rows = w.List()->viewport()->height() / w.List()->sizeHintForRow(0);
    QVERIFY2(rows >= 15, qPrintable(QString::number(rows)));
  }

  void comparePairDifferenceAndPairOnSelect() {
    TempDir dir;
    const std::string a = MakeSignals(dir, "a.res", {"A", "B", "C"}, Value, kRecords);
    const std::string b = MakeSignals(
        dir, "b.res", {"A", "B", "C"}, [](int64_t r, int k) { return Value(r, k) * (k == 0 ? 1.04 : 1.0); }, kRecords);
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    w.Tick("A");
    QVERIFY(w.Action("Difference")->isEnabled());
    w.Action("Difference")->trigger();
    QVERIFY(w.Model().ShowDifference);
    // Run 2 - run 1 on its own right-hand axis, its largest size in the criteria line.
    const double last = 0.04 * Value(kRecords - 1, 0);
    QCOMPARE(w.Model().Difference.y.size(), size_t(kRecords));
    QVERIFY(std::fabs(w.Model().Difference.y.back() - last) < 1e-12);
    QVERIFY(w.Plot()->yAxis2->visible());
    QVERIFY(w.Find<QLabel>("Panel3")->text().startsWith("max|2-1|=1.2"));
    // With "show the pair on selection" one key steps to the next pair, the difference follows.
    w.Action("PairOnSelect")->trigger();
    QVERIFY(w.Model().options.ShowPairOnSelect);
    w.List()->setFocus();
    w.SetCurrentRow(w.RowOf("A"));
    // Down moves to B and, with pair on selection, draws B's pair in place of A's.
    QTest::keyClick(w.List(), Qt::Key_Down);
    QCOMPARE(w.RowText(w.CurrentRow()), QString("B"));
    QVERIFY(w.Checked(w.RowOf("B")));
    QVERIFY(!w.Checked(w.RowOf("A")));
    // B is the same in both files, so the largest difference is 0.
    QCOMPARE(w.Model().DifferenceMaxAbs, 0.0);
    // Off again: no third curve, no right-hand axis.
    w.Action("Difference")->trigger();
    QVERIFY(!w.Plot()->yAxis2->visible());
    QVERIFY(!w.Find<QLabel>("Panel3")->text().contains("max|2-1|"));
  }

  void doubleClickAndEnter() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Tick("B");
    w.Curves().RowDoubleClicked(w.RowOf("C"));
    // By default, a double click replaces every drawn curve with the clicked row's curve, in slot
    // 1.
    QCOMPARE(w.Model().curves.CurveCount, 1);
    QCOMPARE(w.Slot("C"), 1);
    QVERIFY(!w.Checked(w.RowOf("A")));

    w.Model().options.CheckListDoubleClick = DoubleClickAction::PlotOrNothing;
    int marks = 0;
    // The hook counts calls; it is reset below so that later calls do not touch the local counter.
    w.Ctx().markProjectModified = [&] { ++marks; };
    w.Curves().RowDoubleClicked(w.RowOf("K"));
    // In PlotOrNothing mode with a curve drawn, K is only selected: the count stays 1, and the
    // next Return draws K in slot 2.
    QCOMPARE(w.Model().curves.CurveCount, 1);
    QCOMPARE(w.CurrentRow(), w.RowOf("K"));
    QCOMPARE(marks, 1);  // a double click marks an open project in both modes
    w.Ctx().markProjectModified = nullptr;

    // Enter toggles the selected row in one-file mode.
    w.List()->setFocus();
    QTest::keyClick(w.List(), Qt::Key_Return);
    QCOMPARE(w.Slot("K"), 2);
    QTest::keyClick(w.List(), Qt::Key_Return);
    QCOMPARE(w.Slot("K"), -1);
  }

  void clickOnATickedRowBlinks() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Tick("B");
    QTimer& timer = *w.Find<QTimer>("BlinkTimer");
    w.Curves().RowClicked(w.RowOf("B"));
    QCOMPARE(w.Model().curves.BlinkSlot, 2);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 100);
    QList<int> widths;
    // Collects the pen width after each tick until the timer stops and at least four widths are
    // taken; a tick that does not come within a second ends the loop.
    while (timer.isActive() || widths.size() < 4) {
      QSignalSpy spy(&timer, &QTimer::timeout);
      if (!spy.wait(1000)) break;
      widths << w.Chart()->PenWidth(2);
    }
    // The four ticks alternate widths 1 and 2 and end at 2, the normal width.
    QCOMPARE(widths, (QList<int>{1, 2, 1, 2}));
    QCOMPARE(w.Model().curves.BlinkCount, 4);

    // A click on another curve in mid-blink gives the first one its width back.
    w.Curves().RowClicked(w.RowOf("B"));
    QSignalSpy firstTick(&timer, &QTimer::timeout);
    QVERIFY(firstTick.wait(1000));
    QCOMPARE(w.Chart()->PenWidth(2), 1);
    w.Curves().RowClicked(w.RowOf("A"));
    // Clicking A gives slot 2 back its width of 2 and moves the blink to slot 1.
    QCOMPARE(w.Chart()->PenWidth(2), 2);
    QCOMPARE(w.Model().curves.BlinkSlot, 1);
    // So does "UnCheckAll": the next curve in that slot is drawn at width 2.
    w.Curves().RowClicked(w.RowOf("B"));
    QVERIFY(firstTick.wait(1000));
    QCOMPARE(w.Chart()->PenWidth(2), 1);
    w.Find<QPushButton>("UnCheckAll")->click();
    QVERIFY(!timer.isActive());
    // UnCheckAll stops the timer but leaves BlinkSlot at 1.
    QCOMPARE(w.Model().curves.BlinkSlot, 1);
    w.Tick("A");
    w.Tick("B");
    QCOMPARE(w.Chart()->PenWidth(2), 2);

    w.Model().options.PlotBlink = false;
    w.Curves().RowClicked(w.RowOf("A"));
    QVERIFY(!timer.isActive());
    QCOMPARE(w.Chart()->PenWidth(1), 2);
    // An unticked row does not blink.
    w.Model().options.PlotBlink = true;
    w.Curves().RowClicked(w.RowOf("C"));
    QVERIFY(!timer.isActive());
  }

  void axisLabelsFollowTheirPictures() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    QCOMPARE(w.Chart()->ValuePicture(), std::string(kInitialAxisFormat));
    w.Tick("A");
    QCOMPARE(w.Chart()->ValuePicture(), std::string(kPlainAxisFormat));
    // Values in the thousands are grouped with a no-break space.
    QCOMPARE(w.Chart()->ValueTickLabel(2400), QString::fromUtf8("2\u00A0400"));
    QCOMPARE(w.Chart()->ValueTickLabel(12.5), QString("12.5"));
    TempDir dir;
    const std::string tiny = MakeSignals(dir, "tiny.res", {"E"}, [](int64_t r, int) { return 1e-7 + 1e-8 * r; }, 5);
    QVERIFY(w.Open(tiny));
    w.Tick("E");
    // Values near 1e-7 switch the picture to exponent form.
    QCOMPARE(w.Chart()->ValuePicture(), std::string(kExponentAxisFormat));
  }
};

QTEST_MAIN(CurvesTest)
#include "CurvesTest.moc"
