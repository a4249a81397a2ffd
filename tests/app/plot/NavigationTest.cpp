/*
 * Drives the main window's chart through its actions, keys, mouse, wheel and the dialogs these
 * open, checking the model (`w.Model()`), the QCustomPlot axes and the value list after each step.
 * `initTestCase` writes one shared file of three signals over 101 one-second records. Most tests
 * start from `Ready`, which shows the window, opens that file, ticks the wanted signals and
 * replots, so data-to-pixel mapping works. Modal dialogs are scripted with `OnModal` before the
 * input that opens them. User-facing errors land in `w.messages`. The graph index of a curve is
 * one above its row in the value list; graph 0 holds the marker line.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

#include "AppFixture.h"
#include "app/plot/ChartCommands.h"
#include "app/plot/TLineForm.h"
#include "app/plot/TPlotsPointForm.h"
#include "app/plot/TValForm.h"
#include "core/analysis/AxisRules.h"

using namespace trendix;
using test::TempDir;

namespace {

// A: r, B: 100 - r, C: 50 + (r mod 10); 101 records, one per second.
double Value(int64_t r, int k) {
  const double x = static_cast<double>(r);
  // k selects the signal: 0 is A, 1 is B, anything else is C. For r = 5: A = 5, B = 95, C = 55.
  return k == 0 ? x : k == 1 ? 100 - x : 50 + static_cast<double>(r % 10);
}

void ClickOk(QDialog* d) { QTest::mouseClick(In<QPushButton>(d, "OkButton"), Qt::LeftButton); }

}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT
  TempDir dir_;
  // Path of the shared file written in `initTestCase`. `dir_` keeps its folder alive for the whole
  // class.
  std::string file_;

  // A shown window with A and B drawn, its chart laid out.
  void Ready(TestWindow& w, std::initializer_list<const char*> names = {"A", "B"}) {
    // The window is shown and exposed before the file opens, so the chart has a real size when the
    // curves are drawn.
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QVERIFY(w.Open(file_));
    for (const char* n : names) w.Tick(n);
    // The replot lays out the axes; `Pixel` depends on that layout.
    w.Plot()->replot();
  }
  // Maps a time and a value to widget pixels, truncating toward zero.
  QPoint Pixel(TestWindow& w, double t, double v) {
    return {int(w.Plot()->xAxis->coordToPixel(t)), int(w.Plot()->yAxis->coordToPixel(v))};
  }
  TValForm* Values(TestWindow& w) { return w->ChartCmds().ValueList(); }
  QTableWidget* Grid(TestWindow& w) { return In<QTableWidget>(Values(w), "ValueGrid"); }

 private slots:
  // 101 records at a step of 1.0 put the times at 0..100 and the record index equal to the time.
  void initTestCase() { file_ = MakeSignals(dir_, "nav.res", {"A", "B", "C"}, Value, 101, 1.0); }

  void zoomButtonsArrowsAndUndo() {
    TestWindow w;
    w.form->show();
    QVERIFY(w.Open(file_));
    QAction* in = w.Action("ZoomIn");
    // Zooming needs a drawn curve. The axis dialog only needs an open file.
    QVERIFY(!in->isEnabled());  // no curve yet
    QVERIFY(w.Action("XAxis1")->isEnabled());
    w.Tick("A");
    QVERIFY(in->isEnabled());
    const QCPRange y0 = w.Plot()->yAxis->range();
    // Zooming in trims a tenth of the 0..100 width from each side, giving 10..90, and fixes the
    // view. The time increment is then recomputed for the new range.
    in->trigger();
    QCOMPARE(w.Plot()->xAxis->range().lower, 10.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 90.0);
    QVERIFY(w.Model().axes.ViewFixed);
    QCOMPARE(w.Model().axes.timeIncrement, NiceIncrement(10, 90, 10));
    // Narrowing again trims a tenth of the new width 80 from each side: 10 + 8 = 18 and 90 - 8 =
    // 82.
    w.Action("TimeNarrow")->trigger();  // "XUnZoom": 10..90 narrowed by 8
    QCOMPARE(w.Plot()->xAxis->range().lower, 18.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 82.0);
    QCOMPARE(w.Action("TimeNarrow")->text(), QString("XUnZoom"));
    // UnZoom clears the fixed view and brings back both the full time range and the Y range seen
    // before zooming.
    w.Action("UnZoom")->trigger();
    QVERIFY(!w.Model().axes.ViewFixed);
    QCOMPARE(w.Plot()->xAxis->range().lower, 0.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 100.0);
    QCOMPARE(w.Plot()->yAxis->range().lower, y0.lower);
    QCOMPARE(w.Plot()->yAxis->range().upper, y0.upper);
    // Unticking the only curve disables zooming again.
    w.Tick("A", false);
    QVERIFY(!in->isEnabled());
  }

  void rectangleZoomPanAndWheel() {
    TestWindow w;
    Ready(w);
    QWidget* plot = w.Plot();
    // The press is above and left of the release, so this is a zoom rectangle over times 20..60
    // and values 30..80.
    const QPoint a = Pixel(w, 20, 80), b = Pixel(w, 60, 30);
    QTest::mousePress(plot, Qt::LeftButton, {}, a);
    QTest::mouseMove(plot, b);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, b);
    QVERIFY(w.Model().axes.ViewFixed);
    QVERIFY(std::abs(w.Model().TimeRange().lo - 20) < 1.0);
    QVERIFY(std::abs(w.Model().TimeRange().hi - 60) < 1.0);
    QVERIFY(w.Model().ValueRange().hi < 85 && w.Model().ValueRange().hi > 75);
    // A press right after a click starts no rectangle.
    QVERIFY(!w.Chart()->ZoomAllowed());
    QTest::qWait(QApplication::doubleClickInterval() + 40);
    QVERIFY(w.Chart()->ZoomAllowed());

    w.Plot()->replot();
    const ViewRange t0 = w.Model().TimeRange();
    const QPoint from = Pixel(w, 40, 50);
    // A right-button drag of 50 pixels to the left pans the view toward later times. The width of
    // the time range stays the same.
    const QPoint to = from + QPoint(-50, 0);
    QTest::mousePress(plot, Qt::RightButton, {}, from);
    QTest::mouseMove(plot, to);
    QTest::mouseRelease(plot, Qt::RightButton, {}, to);
    const double moved = w.Model().TimeRange().lo - t0.lo;
    QVERIFY2(moved > 0, "dragging left shows later times");
    QVERIFY(std::abs(w.Model().TimeRange().Width() - t0.Width()) < 1e-9);

    // One notch away from the user moves Y up by a hundredth and a fifth of its width.
    w.Model().axes.valueMin = 0;
    w.Model().axes.valueMax = 100;
    QWheelEvent wheel(QPointF(from), plot->mapToGlobal(QPointF(from)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    QCOMPARE(w.Plot()->yAxis->range().lower, 12.0);
    QCOMPARE(w.Plot()->yAxis->range().upper, 112.0);
  }

  void keysMoveTheViewAndTheMarker() {
    TestWindow w;
    Ready(w);
    w.Chart()->setFocus();
    // Shift+Right moves the marker ten samples, from 0 to 10, without moving the view. The value
    // list then opens with A = 10 and B = 100 - 10 = 90.
    QTest::keyClick(w.Chart(), Qt::Key_Right, Qt::ShiftModifier);  // the marker ten points on
    QCOMPARE(w.Model().marker.pos.idx1, 10);
    QCOMPARE(w.Plot()->xAxis->range().lower, 0.0);
    QVERIFY(Values(w)->isVisible());
    QCOMPARE(In<QLineEdit>(Values(w), "TauEdit")->text(), QString("10"));
    QCOMPARE(Grid(w)->item(0, 2)->text(), QString("10"));
    QCOMPARE(Grid(w)->item(1, 2)->text(), QString("90"));
    QVERIFY(w->ChartCmds().MarkerTimer()->isActive());
    // Series 0 is the marker line, drawn from two points.
    QCOMPARE(w.Chart()->SeriesValues(0).size(), size_t(2));
    // Ctrl together with Shift is not "Ctrl": the view stays, the marker steps one.
    QTest::keyClick(w.Chart(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.Plot()->xAxis->range().lower, 0.0);
    QCOMPARE(w.Model().marker.pos.idx1, 9);
    // Ctrl alone shifts the view by a tenth of its width: 0..100 becomes 10..110.
    QTest::keyClick(w.Chart(), Qt::Key_Right, Qt::ControlModifier);  // the view 10 % on
    QCOMPARE(w.Plot()->xAxis->range().lower, 10.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 110.0);
    // End moves the marker to the last sample, index 100, and brings the view back so it ends at
    // 100.
    QTest::keyClick(w.Chart(), Qt::Key_End);
    QCOMPARE(w.Model().marker.pos.idx1, 100);
    QCOMPARE(w.Plot()->xAxis->range().upper, 100.0);
    // The marker timer takes the line away.
    w.Model().options.MarkerTime = 1;
    QTest::keyClick(w.Chart(), Qt::Key_Left);
    QVERIFY(!w.Chart()->SeriesValues(0).empty());
    QTRY_VERIFY_WITH_TIMEOUT(w.Chart()->SeriesValues(0).empty(), 3000);
  }

  void doubleClicksPlaceTheMarkerAndOpenDialogs() {
    TestWindow w;
    Ready(w);
    QWidget* plot = w.Plot();
    // A double click at t = 30.2 snaps the marker to a nearby sample. Because each record is one
    // second apart, its time equals its index.
    QTest::mouseDClick(plot, Qt::LeftButton, {}, Pixel(w, 30.2, 40));
    const int idx = w.Model().marker.pos.idx1;
    QVERIFY(std::abs(idx - 30) <= 1);  // one of the samples around the click
    QCOMPARE(w.Model().marker.pos.time, double(idx));
    // The marker line in the pixels: red at its time, from bottom to top.
    w.Plot()->replot();
    const QImage img = w.Plot()->toPixmap().toImage();
    const int x = int(std::lround(w.Plot()->xAxis->coordToPixel(idx)));
    const QRect area = w.Plot()->axisRect()->rect();
    int red = 0;
    // Scans the marker column and its two neighbours from top to bottom, inside a 2-pixel margin.
    // Each row with a reddish pixel counts once, and more than three quarters of the rows must
    // have one.
    for (int y = area.top() + 2; y < area.bottom() - 2; ++y)
      for (int dx = -1; dx <= 1; ++dx)
        if (const QColor c(img.pixel(x + dx, y)); c.red() > 200 && c.green() < 170 && c.blue() < 170) {
          ++red;
          break;
        }
    QVERIFY2(red > area.height() * 3 / 4, qPrintable(QString::number(red)));
    QVERIFY(Values(w)->isVisible());
    QCOMPARE(Grid(w)->rowCount(), 2);
    QCOMPARE(Grid(w)->item(0, 1)->text(), QString("A"));

    // On the Y labels: the Y axis dialog; typed limits 5..5 are taken as typed.
    bool opened = false;
    // The first OK, with "x" as the minimum, is refused with a message and the dialog stays open.
    // The second uses 5..5, a flat range that the model keeps as typed.
    OnModal([&](QDialog* d) {
      opened = true;
      QCOMPARE(d->windowTitle(), QString("Y-Axis Settings"));
      auto* mn = In<QLineEdit>(d, "MinEdit");
      auto* mx = In<QLineEdit>(d, "MaxEdit");
      mn->selectAll();
      QTest::keyClicks(mn, "x");
      ClickOk(d);
      QVERIFY(d->isVisible());  // stays for a correction
      mn->clear();
      QTest::keyClicks(mn, "5");
      mx->clear();
      QTest::keyClicks(mx, "5");
      In<QLineEdit>(d, "TitleText")->setText("Level");
      ClickOk(d);
    });
    // 15 pixels left of the axis rect lands on the value tick labels, where a double click opens
    // the Y dialog.
    QTest::mouseDClick(plot, Qt::LeftButton, {}, QPoint(area.left() - 15, area.center().y()));
    QVERIFY(opened);
    QCOMPARE(w.messages.value(0), QString("Check Minimum value format."));
    // Taken as typed (the chart itself cannot draw a flat range).
    QCOMPARE(w.Model().ValueRange().lo, 5.0);
    QCOMPARE(w.Model().ValueRange().hi, 5.0);
    QCOMPARE(w.Plot()->yAxis->label(), QString("Level"));
    QVERIFY(w.Model().axes.ViewFixed);
    // A typed Y range is fixed, so ticking another curve must not re-range it.
    w.Tick("C");  // a new curve does not re-range a typed Y
    QCOMPARE(w.Model().ValueRange().hi, 5.0);

    // On the X labels: the X axis dialog; Esc cancels and frees the view.
    opened = false;
    OnModal([&](QDialog* d) {
      opened = true;
      QCOMPARE(d->windowTitle(), QString("X-Axis Settings"));
      // Escape cancels the X dialog and still releases the fixed view.
      QTest::keyClick(d, Qt::Key_Escape);
    });
    w.Plot()->replot();
    const QRect area2 = w.Plot()->axisRect()->rect();
    QTest::mouseDClick(plot, Qt::LeftButton, {}, QPoint(area2.center().x(), area2.bottom() + 12));
    QVERIFY(opened);
    QVERIFY(!w.Model().axes.ViewFixed);
  }

  void legendDialogDragAndResize() {
    TestWindow w;
    Ready(w);
    bool opened = false;
    // Ctrl+L opens the legend dialog with one row per curve. Row 1 renamed "Bee" becomes graph 2's
    // name. A non-numeric left position is refused until it is replaced by 300.
    OnModal([&](QDialog* d) {
      opened = true;
      QCOMPARE(d->windowTitle(), QString("Legend Settings"));
      auto* texts = In<QTableWidget>(d, "LegendTexts");
      QCOMPARE(texts->rowCount(), 2);
      texts->item(1, 0)->setText("Bee");
      In<QLineEdit>(d, "LeftEdit")->setText("abc");
      ClickOk(d);
      QVERIFY(d->isVisible());
      In<QLineEdit>(d, "LeftEdit")->setText("300");
      In<QCheckBox>(d, "TitleVisible")->setChecked(true);
      ClickOk(d);
    });
    QTest::keyClick(w.form.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(opened);
    QVERIFY(w.messages.contains("Check Left or Top position format."));
    QCOMPARE(w.Plot()->graph(2)->name(), QString("Bee"));
    QCOMPARE(w.Model().legend.left, 300);
    w.Plot()->replot();
    // Dragging the legend moves it.
    const QRect r = w.Chart()->LegendRect();
    QVERIFY(r.isValid());
    const QPoint grab = r.center();
    QTest::mousePress(w.Plot(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(w.Plot(), grab + QPoint(-40, 30));
    QTest::mouseRelease(w.Plot(), Qt::LeftButton, {}, grab + QPoint(-40, 30));
    // Dragging the legend by (-40, 30) stores its new top-left corner in the model.
    QCOMPARE(w.Model().legend.left, r.left() - 40);
    QCOMPARE(w.Model().legend.top, r.top() + 30);
    // The legend keeps its size and stays in the plot across a shrink and a grow.
    w.Plot()->replot();
    const QSize size = w.Chart()->LegendRect().size();
    // Shrinks and then grows the window. After each resize the legend keeps its size and stays
    // inside the axis rect.
    for (const QSize& s : {QSize(880, 600), QSize(1300, 850)}) {
      w.form->resize(s);
      QApplication::processEvents();
      w.Plot()->replot();
      const QRect now = w.Chart()->LegendRect();
      QCOMPARE(now.size(), size);
      QVERIFY(w.Plot()->axisRect()->rect().contains(now));
    }
  }

  void valueListSwitchesCopiesAndTakesATime() {
    TestWindow w;
    Ready(w, {"A", "B", "C"});
    // Double-clicking at t = 5 puts the marker there and fills the value list: A = 5, B = 95, C =
    // 55.
    QTest::mouseDClick(w.Plot(), Qt::LeftButton, {}, Pixel(w, 5, 50));
    QTableWidget* grid = Grid(w);
    auto cell = [&](int r, int c) { return grid->visualItemRect(grid->item(r, c)).center(); };
    // A click in column 0 of row 2 toggles curve C (model style 3, graph 3). The cell shows a
    // blank while the curve is hidden; a second click shows it again.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(2, 0));
    QVERIFY(!w.Model().Style(3).lineVisible);
    QCOMPARE(w.Plot()->graph(3)->visible(), false);
    QCOMPARE(grid->item(2, 0)->text(), QString(" "));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(2, 0));
    QVERIFY(w.Model().Style(3).lineVisible);
    // Solo view and back.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell(1, 0));
    QVERIFY(!w.Model().Style(1).lineVisible && w.Model().Style(2).lineVisible && !w.Model().Style(3).lineVisible);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell(1, 0));
    QVERIFY(w.Model().Style(1).lineVisible && w.Model().Style(3).lineVisible);
    // Ctrl+C copies the selection, tab between cells, CR LF after rows.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("A\t5\r\nB\t95\r\n"));
    // The time field: a bad time is refused, a huge one goes to the last point.
    auto* tau = In<QLineEdit>(Values(w), "TauEdit");
    // A comma is not accepted as a decimal point. A time past the end puts the marker on the last
    // sample, 100.
    tau->setText("1,5");
    QTest::keyClick(tau, Qt::Key_Return);
    QCOMPARE(w.messages.value(0), QString("Tau point: format error."));
    tau->setText("1e9");
    QTest::keyClick(tau, Qt::Key_Return);
    QCOMPARE(w.Model().marker.pos.idx1, 100);
    QCOMPARE(In<QLabel>(Values(w), "PointLabel")->text(), QString("100"));
    // The format button switches to the exponent form.
    QTest::mouseClick(In<QToolButton>(Values(w), "FormatBtn"), Qt::LeftButton);
    QCOMPARE(Values(w)->windowTitle(), QString("Value List : ffExp"));
    QCOMPARE(grid->item(0, 2)->text(), QString("1.00000000000E+02"));
    // Esc hides the list.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!Values(w)->isVisible());
  }

  void lineDialogThinsMarksOnly() {
    TestWindow w;
    Ready(w);
    QTest::mouseDClick(w.Plot(), Qt::LeftButton, {}, Pixel(w, 5, 50));
    QTableWidget* grid = Grid(w);
    bool opened = false;
    OnModal([&](QDialog* d) {
      opened = true;
      QCOMPARE(d->windowTitle(), QString("Line properties"));
      auto* freq = In<QSpinBox>(d, "FreqEdit");
      In<QCheckBox>(d, "PointsVisible")->setChecked(true);
      // The mark-frequency box only becomes enabled once the line itself is hidden.
      QVERIFY(!freq->isEnabled());  // the line is still drawn
      In<QCheckBox>(d, "LineVisible")->setChecked(false);
      QVERIFY(freq->isEnabled());
      freq->setValue(2);
      // The color is 0x12, 0x34, 0x56. The chart and the model store it with the byte order
      // reversed, as 0x563412, while the file list's row shows the plain color.
      qobject_cast<TLineForm*>(d)->SetLineColor(QColor(0x12, 0x34, 0x56));
      ClickOk(d);
    });
    const QRect name = grid->visualItemRect(grid->item(1, 1));
    // Double-clicking the name cell of row 1 opens the line dialog for curve B, which is graph 2.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, name.center());
    QVERIFY(opened);
    QCPGraph* g = w.Plot()->graph(2);
    QCOMPARE(g->data()->size(), 101);  // every point stays for the marker and exports
    // A frequency of 2 comes out as a scatter skip of 1. Only the marks are thinned; the data
    // keeps all 101 points.
    QCOMPARE(g->scatterSkip(), 1);
    QCOMPARE(g->lineStyle(), QCPGraph::lsNone);
    QCOMPARE(w.Chart()->SeriesColorOf(2), uint32_t(0x563412));
    QCOMPARE(w.Model().curves.CurveColors[1], uint32_t(0x563412));
    QCOMPARE(w.RowForeground(w.RowOf("B")), QColor(0x12, 0x34, 0x56));
  }

  void compareValuesAndOwnBlink() {
    // File 1 at 0.2, 1.2, ...; file 2 at 0, 0.5, ...: Home shows file 2 only.
    TempDir dir;
    // File a has samples at 0.2, 1.2, ... 10.2 and file b at 0, 0.5, ... 5.0. Comparing them draws
    // A twice, once per file.
    const std::string a = MakeSignals(dir, "a.res", {"A"}, Value, 11, 1.0, 0.2);
    const std::string b = MakeSignals(dir, "b.res", {"A"}, Value, 11, 0.5, 0.0);
    TestWindow w;
    w.form->show();
    QVERIFY(w.Compare(a, b));
    w.Tick("A");
    QCOMPARE(w.Model().curves.CurveCount, 2);
    w.Chart()->setFocus();
    QTest::keyClick(w.Chart(), Qt::Key_Home);
    // Steps over the merged time points from both first points: 0.5 and 1.0
    // of file 2 alone, then 1.2 of file 1 alone.
    QTableWidget* grid = Grid(w);
    auto label = [&] { return In<QLabel>(Values(w), "PointLabel")->styleSheet(); };
    QTest::keyClick(w.Chart(), Qt::Key_Right);
    QVERIFY(Values(w)->isVisible());
    QCOMPARE(w.Model().marker.pos.time, 0.5);
    // At t = 0.5 only file b has a sample. The file-a row shows asterisks, and the file-b row
    // shows A at record 1, which is 1.
    QCOMPARE(grid->item(0, 2)->text(), QString("********"));
    QCOMPARE(grid->item(1, 2)->text(), QString("1"));
    QCOMPARE(label(), QString("color: red"));
    QTest::keyClick(w.Chart(), Qt::Key_Right);
    QCOMPARE(grid->item(1, 2)->text(), QString("2"));
    QTest::keyClick(w.Chart(), Qt::Key_Right);
    QCOMPARE(In<QLineEdit>(Values(w), "TauEdit")->text(), QString("1.2"));
    QCOMPARE(grid->item(0, 2)->text(), QString("1"));
    QCOMPARE(grid->item(1, 2)->text(), QString("********"));
    // The label's color changes with the step: red at 0.5, black at 1.2.
    QCOMPARE(label(), QString("color: black"));
    // A value cell of the file-2 row blinks the file-2 curve.
    w.Model().options.PlotBlink = false;  // the value list blinks whatever the option says
    // Selecting the file-b value cell marks curve slot 2 to blink. Its pen width then drops to 1
    // and comes back to 2.
    grid->setCurrentCell(1, 2);
    QCOMPARE(w.Model().curves.BlinkSlot, 2);
    QTRY_COMPARE_WITH_TIMEOUT(w.Chart()->PenWidth(2), 1, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(w.Chart()->PenWidth(2), 2, 1000);
  }

  void pointMarksDialogChecksEvery() {
    TestWindow w;
    TPlotsPointForm form(w.Ctx(), w.form.get());
    PointMarks marks;
    // The frequency box is enabled only while marks are visible. "2.5" is refused with a message
    // because the frequency must be whole; "4" is accepted.
    OnModal([&](QDialog* d) {
      auto* every = In<QLineEdit>(d, "EveryEdit");
      QVERIFY(!every->isEnabled());
      In<QCheckBox>(d, "MarksVisible")->setChecked(true);
      QVERIFY(every->isEnabled());
      every->setText("2.5");
      ClickOk(d);
      QVERIFY(d->isVisible());
      every->setText("4");
      ClickOk(d);
    });
    QVERIFY(form.Run(marks));
    QCOMPARE(w.messages, QStringList{"Check DrawEvery Marks format."});
    QVERIFY(marks.marks);
    QCOMPARE(marks.every, 4);
  }

  void longCurvesKeepEverySpike() {
    // 400 001 records of zero with a one-record spike: drawn from far fewer
    // points, the spike stays at every zoom.
    TempDir dir;
    const int64_t spike = 123457;
    const std::string path =
        MakeSignals(dir, "long.res", {"S"}, [spike](int64_t r, int) { return r == spike ? 1.0 : 0.0; }, 400001, 0.001);
    TestWindow w;
    w.form->show();
    QVERIFY(w.Open(path));
    w.Tick("S");
    QCOMPARE(w.Chart()->SeriesValues(1).size(), size_t(400001));  // the curve keeps every point
    const double t = spike * 0.001;
    // Zooms from ±200 s down to ±0.02 s around the spike, with Y fixed at -1..2. `Publish` applies
    // each new model state to the chart.
    for (double half : {200.0, 20.0, 2.0, 0.2, 0.02}) {
      w.Ctx().Publish(w.Model().ZoomTo({t - half, t + half}, {-1, 2}));
      w.Plot()->replot();
      const auto data = w.Plot()->graph(1)->data();
      // At most about 128 records a pixel column reach the chart.
      QVERIFY2(data->size() <= 130 * w.Plot()->axisRect()->width(), qPrintable(QString::number(data->size())));
      if (half == 200.0) QVERIFY(data->size() < 20 * w.Plot()->axisRect()->width());
      double top = 0;
      // The highest drawn value inside the window must still be 1, so the reduced data keeps the
      // spike.
      for (auto it = data->findBegin(t - half); it != data->findEnd(t + half); ++it) top = std::max(top, it->value);
      QCOMPARE(top, 1.0);
    }
  }

  void nothingRunsWhileALoadRuns() {
    TestWindow w;
    Ready(w);
    // The queued answer feeds the open prompt. The load then runs in the background and the
    // context reports busy until `Wait` returns.
    w.answers.push_back(QString::fromStdString(file_));
    w.Files().Open1Click();
    QVERIFY(w.Ctx().Busy());  // the result is taken over by the event loop
    for (const char* name : {"ZoomIn", "UnZoom", "TimeNarrow", "XAxis1", "YAxis1", "Legend1", "ShowGrid1",
                             "LineProperties1", "PlotSize800"})
      QVERIFY2(!w.Action(name)->isEnabled(), name);
    // Ctrl+X would open the X axis dialog, but it must not while a load runs.
    QTest::keyClick(w.form.get(), Qt::Key_X, Qt::ControlModifier);  // no dialog opens
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.Wait());
    QVERIFY(w.Action("XAxis1")->isEnabled());
    // After the new load, the axis dialog is enabled again, but zooming stays disabled because no
    // curve is ticked yet.
    QVERIFY(!w.Action("ZoomIn")->isEnabled());  // no curve after a new open
  }

  void gridAndPlotSize() {
    TestWindow w;
    Ready(w);
    // Ctrl+G toggles the grid off and unchecks its action. Triggering the action turns the grid
    // back on.
    QTest::keyClick(w.form.get(), Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!w.Plot()->xAxis->grid()->visible());
    QVERIFY(!w.Action("ShowGrid1")->isChecked());
    w.Action("ShowGrid1")->trigger();
    QVERIFY(w.Plot()->yAxis->grid()->visible());
    // The 800 size sets the chart to 800 x 600 and checks only that size entry. Resizing the
    // window by hand clears the check.
    w.Action("PlotSize800")->trigger();
    QApplication::processEvents();
    QCOMPARE(w.Chart()->size(), QSize(800, 600));
    QVERIFY(w.Action("PlotSize800")->isChecked());
    QVERIFY(!w.Action("PlotSize1024")->isChecked());
    w.form->resize(w.form->size() + QSize(10, 0));
    QApplication::processEvents();
    QVERIFY(!w.Action("PlotSize800")->isChecked());
  }
};

QTEST_MAIN(NavigationTest)
#include "NavigationTest.moc"
