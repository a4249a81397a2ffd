/*
 * Exercises the detached plot windows that the main window's context opens from a prepared
 * `DetachedPlot`, checking them through their popup actions, scripted modal dialogs and simulated
 * mouse input. Each test builds a `TestWindow`, opens one `TPlotForm` through
 * `Ctx().Windows()->Open` and closes it at the end. Dialogs that run modally are scripted with
 * `OnModal` before the action that shows them, since `trigger()` blocks until they close. File and
 * print prompts are faked through `w.prompts`, whose answer queues are filled before the action
 * fires. An empty queue stands for a cancelled prompt.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/TPlotForm.h"
#include "core/util/NumberFormat.h"

using namespace trendix;
using test::TempDir;

namespace {

// Binary mode keeps the CR LF pairs unchanged, which the saved-table comparison relies on.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A time plot of 21 points: y = 10 + t^2 / 10 over t = 0, 0.5, ... 10.
DetachedPlot TimePlot() {
  // The same name goes into both name fields of each axis, so the proposed save name and the table
  // header see "TEMP" and "Tau" whichever field they read.
  DetachedPlot p;
  p.varn1 = p.vart1 = "TEMP";
  p.varn2 = p.vart2 = "Tau";
  p.yTitle = "TEMP";
  // k = 0..20 gives t = 0, 0.5, ... 10. So y runs from 10 at t = 0 to 20 at t = 10; point 8 is t =
  // 4, y = 11.6.
  for (int k = 0; k <= 20; ++k) {
    const double t = 0.5 * k;
    p.tt.push_back(t);
    p.x0.push_back(t);
    p.y0.push_back(10 + t * t / 10);
  }
  // Called after the data is filled so the axis ranges are derived from the whole series. The undo
  // test expects this to give x = -0.25..10.25.
  p.UndoZoom();
  return p;
}

}  // namespace

class DetachedWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The popup must list eight entries in this order. "Plot Size" stays disabled in a detached
  // window, with 640 x 480 checked; a checked entry is marked here by a trailing "*".
  void popupOffersTheWindowsCommands() {
    TestWindow w;
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::Plot, TimePlot());
    QStringList items;
    for (QAction* a : form->Popup()->actions()) items << a->text();
    QCOMPARE(items, (QStringList{"X-Axis Settings...", "Y-Axis Settings...", "Save plot...", "Save data...",
                                 "Plot Size", "Line Properties...", "Print...", "Copy to Clipboard"}));
    QAction* sizes = form->Popup()->findChild<QAction*>("PlotSize");
    QVERIFY(sizes && !sizes->isEnabled());
    QStringList sizeItems;
    for (QAction* a : sizes->menu()->actions()) sizeItems << a->text() + (a->isChecked() ? "*" : "");
    QCOMPARE(sizeItems, (QStringList{"640 x 480*", "800 x 600", "1024 x 768"}));
    form->close();
  }

  // The main window has its own curve A loaded first, and its axis state is copied before the
  // detached window opens. Every dialog below must change only the detached window's model and
  // chart.
  void axisDialogsWorkOnTheWindowOnly() {
    TempDir dir;
    const std::string path = MakeSignals(dir, "run.res", {"A"}, [](int64_t r, int) { return double(r); }, 50);
    TestWindow w;
    w.form->show();
    QVERIFY(w.Open(path));
    w.Tick("A");
    const AxisState before = w.Model().axes;
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::Plot, TimePlot());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // "Y-Axis Settings..." with typed limits.
    OnModal([](QDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Y-Axis Settings"));
      In<QLineEdit>(d, "MinEdit")->setText("1");
      // The typed key makes the dialog treat the limits as typed. The next line then replaces the
      // text with the real maximum, 30.
      QTest::keyClicks(In<QLineEdit>(d, "MaxEdit"), "0");  // a key in a limit box: the limits count as typed
      In<QLineEdit>(d, "MaxEdit")->setText("30");
      In<QLineEdit>(d, "TitleText")->setText("Temperature");
      QTest::mouseClick(In<QPushButton>(d, "OkButton"), Qt::LeftButton);
    });
    form->Popup()->findChild<QAction*>("YAxisSettings")->trigger();
    QCOMPARE(form->Model().yAxis.min, 1.0);
    QCOMPARE(form->Model().yAxis.max, 30.0);
    QCOMPARE(form->Chart()->Plot()->yAxis->range().lower, 1.0);
    QCOMPARE(form->Chart()->Plot()->yAxis->label(), QString("Temperature"));
    // The main chart's range and its "view fixed" mark are untouched.
    QCOMPARE(w.Model().axes.valueMin, before.valueMin);
    QCOMPARE(w.Model().axes.valueMax, before.valueMax);
    QCOMPARE(w.Model().axes.ViewFixed, before.ViewFixed);
    QCOMPARE(w.Model().axes.valueTitle, before.valueTitle);

    // A double click on the time labels opens the X dialog of this window.
    QCustomPlot* plot = form->Chart()->Plot();
    // An immediate replot lays out the axis rect, so the pixel position of the tick labels can be
    // taken from it.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QRect area = plot->axisRect()->rect();
    bool shown = false;
    OnModal([&](QDialog* d) {
      shown = d->windowTitle() == "X-Axis Settings";
      In<QLineEdit>(d, "MinEdit")->setText("2");
      In<QLineEdit>(d, "MaxEdit")->setText("4");
      QTest::keyClick(In<QLineEdit>(d, "MaxEdit"), Qt::Key_Return);  // Enter: the limits count as typed
    });
    // 12 pixels below the axis rect's bottom edge lands on the time tick labels, where a double
    // click opens the X dialog.
    QTest::mouseDClick(plot, Qt::LeftButton, {}, QPoint(area.center().x(), area.bottom() + 12));
    QVERIFY(shown);
    QCOMPARE(form->Model().xAxis.min, 2.0);
    QCOMPARE(form->Model().xAxis.max, 4.0);
    QCOMPARE(w.Model().axes.timeMin, before.timeMin);
    QCOMPARE(w.Model().axes.timeMax, before.timeMax);
    form->close();
  }

  // Uses the `PlotExpr` kind. Its popup offers the same save actions as the plain plot.
  void savesPlotAndDataThroughTheFlow() {
    TempDir dir;
    TestWindow w;
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::PlotExpr, TimePlot());
    // No save answer is queued yet, so the dialog counts as cancelled. It still records the
    // proposed name and the preselected filter.
    form->Popup()->findChild<QAction*>("SavePlot")->trigger();  // cancelled: nothing written
    QCOMPARE(w.prompts->saveProposed, QStringList{"TEMP_vs_Tau"});
    QCOMPARE(w.prompts->saveFilters, QList<int>{2});  // PNG preselected
    QVERIFY(dir.Files().empty());
    // The answer is a path without extension plus filter index 2. The image is then expected as
    // "p.png".
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("p")), 2});
    form->Popup()->findChild<QAction*>("SavePlot")->trigger();
    const QImage image(QString::fromStdString(dir.Path("p.png")), "PNG");
    QCOMPARE(image.size(), form->Chart()->Plot()->size());
    // Counts strongly red pixels. More than 50 means the curve was actually rendered into the
    // saved image.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
      }
    QVERIFY(red > 50);

    // "Save data...": the table of the active series, the folder kept.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("d")), 1});
    // Saving data runs as background work, so the test waits for it before reading the file.
    form->Popup()->findChild<QAction*>("SaveData")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.prompts->saveFilters.last(), 1);
    const std::string table = ReadAll(dir.Path("d.dat"));
    // The table starts with a header row and then the t = 0, y = 10 sample, written in exponent
    // form with CR LF line ends.
    QVERIFY(table.starts_with("  Tau" + std::string(14, ' ') + "   TEMP\r\n   0.0000000000E+00    1.0000000000E+01\r\n"));
    // 22 line ends: one header line plus the 21 data rows.
    QCOMPARE(std::count(table.begin(), table.end(), '\n'), 22);
    // The folder of the chosen path becomes the model's output directory.
    QCOMPARE(w.Model().files.OutDir, dir.Path(""));
    // An existing file: No brings the dialog back and leaves it as it was.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("d.dat")), 1});
    // Answers "No" to the overwrite question.
    w.prompts->confirms.push_back(false);
    // Changes the first sample, so any rewrite of the file would show up in the comparison below.
    form->Model().y0[0] = 99;
    form->Popup()->findChild<QAction*>("SaveData")->trigger();
    QVERIFY(!w.Ctx().Working());
    QCOMPARE(w.prompts->questions,
             QStringList{"Do you really want to rewrite existing file " + QString::fromStdString(dir.Path("d.dat")) + "?"});
    // Five save dialogs in all: two for the plot, one for the first data save, one for this save,
    // and one more after "No". The last finds the answer queue empty and is cancelled.
    QCOMPARE(w.prompts->saveTitles.size(), 5);  // asked once more, then cancelled
    QCOMPARE(ReadAll(dir.Path("d.dat")), table);
    form->close();
  }

  void linePropertiesSetPointsAndMarks() {
    TestWindow w;
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::Plot, TimePlot());
    OnModal([](QDialog* d) {
      In<QCheckBox>(d, "MarksVisible")->setChecked(true);
      In<QLineEdit>(d, "EveryEdit")->setText("4");
      In<QSpinBox>(d, "PointSize")->setValue(5);
      // Index 0 of the style box is the square shape.
      In<QComboBox>(d, "PointStyle")->setCurrentIndex(0);  // "Square"
      QTest::mouseClick(In<QPushButton>(d, "OkButton"), Qt::LeftButton);
    });
    form->Popup()->findChild<QAction*>("LineProperties")->trigger();
    QCOMPARE(form->Model().marks.every, 4);
    const QCPScatterStyle style = form->Chart()->Plot()->graph(0)->scatterStyle();
    QCOMPARE(style.shape(), QCPScatterStyle::ssSquare);
    // A point size of 5 in the dialog comes out as a scatter size of 10 on the chart.
    QCOMPARE(style.size(), 10.0);
    // With every = 4 over indices 0..20 the marks fall on 0, 4, 8, 12, 16 and 20, which is six
    // marks.
    QCOMPARE(form->Chart()->ValueMarkCount(), 6);  // points 0, 4, ... 20
    // Cancel changes nothing.
    OnModal([](QDialog* d) {
      In<QCheckBox>(d, "MarksVisible")->setChecked(false);
      // Rejecting the dialog must keep the six marks, even though the check box was cleared.
      d->reject();
    });
    form->Popup()->findChild<QAction*>("LineProperties")->trigger();
    QCOMPARE(form->Chart()->ValueMarkCount(), 6);
    form->close();
  }

  void printsTheWindowsChart() {
    TempDir dir;
    TestWindow w;
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::Plot, TimePlot());
    const QSize size = form->size();
    w.prompts->printFile = QString::fromStdString(dir.Path("plot.pdf"));
    // Scripts the print dialog: the landscape radio button, then the confirming button. With
    // `printFile` set, the output goes to a PDF in the temp folder.
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      d.findChild<QRadioButton*>("OrientAlbum")->click();
      d.findChild<QPushButton*>("Button1")->click();
    });
    form->Popup()->findChild<QAction*>("PrintPlot")->trigger();
    QCOMPARE(w.prompts->printOrientations, QList<QPageLayout::Orientation>{QPageLayout::Landscape});
    QFile pdf(w.prompts->printFile);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    // Printing must leave the window at its former size.
    QCOMPARE(form->size(), size);
    form->close();
  }

  void mouseHintZoomAndUndo() {
    TestWindow w;
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::Plot, TimePlot());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCustomPlot* plot = form->Chart()->Plot();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    auto pixel = [&](double x, double y) {
      return QPoint(int(plot->xAxis->coordToPixel(x)), int(plot->yAxis->coordToPixel(y)));
    };
    // A click on point 8 shows the time it was taken.
    QTest::mouseClick(plot, Qt::LeftButton, {}, pixel(4, 10 + 1.6) + QPoint(2, 1));
    auto* hint = form->findChild<QLabel*>("PointHint");
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QString::fromStdString(FormatValueRound(4.0)));
    // Waiting past the double-click interval keeps the next press from counting as a double click,
    // which would start no zoom rectangle.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // A rectangle to the right zooms in, one to the left undoes the zoom.
    QTest::mousePress(plot, Qt::LeftButton, {}, pixel(2, 19));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, pixel(6, 11));
    QVERIFY(std::abs(form->Model().xAxis.min - 2) < 0.1);
    QVERIFY(std::abs(form->Model().xAxis.max - 6) < 0.1);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Dragging right to left undoes the zoom, bringing back the full range of -0.25..10.25.
    QTest::mousePress(plot, Qt::LeftButton, {}, pixel(5, 18));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, pixel(3, 12));
    QCOMPARE(form->Model().xAxis.min, -0.25);
    QCOMPARE(form->Model().xAxis.max, 10.25);
    form->close();
  }
};

QTEST_MAIN(DetachedWindowTest)
#include "DetachedWindowTest.moc"
