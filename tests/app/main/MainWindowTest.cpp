/*
 * Drives the main window through the TestWindow fixture. It covers the startup state and menus,
 * detached plot windows and the Window menu, and every file layout with the log lines it writes.
 * It also covers the busy state during a load, cancel, read modes, text tables and their errors,
 * comparing two runs, drag and drop, command-line starts, refresh of a growing file and the part
 * chooser. A load finishes only through the event loop, via Open, Compare or Wait. Until then
 * Ctx().Busy() is true and commands are refused. The fixture collects messages, details and dialog
 * titles for checking.
 */
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

#include <filesystem>

#include "AppFixture.h"
#include "app/main/TPartForm.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/TPlotForm.h"
#include "core/util/NumberFormat.h"
#include "core/results/ErrorCodes.h"
#include "core/results/ReadMode.h"
#include "core/output/TableWriter.h"

using namespace trendix;
using test::MakeFile;
using test::TempDir;

namespace {

// Builds the expected log line from the file's own modification time, using the same FileDateText
// formatter. The check therefore does not depend on when the test runs.
QString DateLine(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return QString::fromStdString(">> FileDate = " + FileDateText(st.st_mtime));
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithBaseTitle() {
    // The form is built bare, without the fixture, so only its own constructor sets the title and
    // creates the chart.
    TSelvarForm form;
    QCOMPARE(form.windowTitle(), QString("Trendix v1.17.5_xp"));
    QVERIFY(form.Chart() != nullptr);
  }

  void startsWithNothingLoaded() {
    TestWindow w;
    QVERIFY(w.Action("Open1")->isEnabled());
    QVERIFY(w.Action("Compare1")->isEnabled());
    QVERIFY(!w.Action("Refresh1")->isEnabled());
    for (const char* name : {"Edit1", "SortABC", "RelAbs", "LogDec", "UnCheckAll"})
      QVERIFY(!w.Find<QWidget>(name)->isEnabled());
    QVERIFY(w.Find<QCheckBox>("SortABC")->isChecked());
    QVERIFY(!w.Find<QFrame>("CmdPanel")->isEnabled());
    QCOMPARE(w.Find<QFrame>("CmdPanel")->height(), 14);
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isHidden());
    // Menus show only commands that exist: File does, the others stay out of sight until they get items.
    QStringList file;
    for (QAction* a : w.Find<QMenu>("FileMenu")->actions()) file << a->text();
    // The empty entry is the separator action before Exit, because a separator's text is empty.
    QCOMPARE(file, (QStringList{"Open file...", "Compare...", "Open Project...", "Save Project...", "Refresh",
                                "Follow the run", "Save as data ...", "Save all data...", "Convert...",
                                "Save as plot...", "Print...", "", "Exit"}));
    QVERIFY(!w.Action("Follow")->isChecked());  // off until asked
    QCOMPARE(w.Action("Open1")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(w.Action("Compare1")->shortcut(), QKeySequence("Ctrl+R"));
    QCOMPARE(w.Action("Refresh1")->shortcut(), QKeySequence(Qt::Key_F5));
    QStringList tools;
    for (QAction* a : w.Find<QMenu>("ToolsMenu")->actions()) tools << a->text();
    QCOMPARE(tools, (QStringList{"Difference of the pair", "FFT and RMS...", "Save all plots...", "Copy to Clipboard",
                                 "Movie...", "Export to Python", "Prepare GRF..."}));
    QVERIFY(w.Action("PyPlot")->isEnabled());  // always there
    // QVERIFY2 prints the action's name, so a failure shows which command was enabled.
    for (const char* name : {"Savedata1", "DataAll1", "Convert1", "FFTButton1", "IntBtn", "Difference", "Saveplot1",
                             "PlotAll1", "PrepGRF"})
      QVERIFY2(!w.Action(name)->isEnabled(), name);
  }

  void detachedWindowsAndTheWindowMenu() {
    TestWindow w;
    QMenu* menu = w.Find<QMenu>("WindowMenu");
    // Separators are written as "-" so the list shows where the window entries end and "Close all"
    // begins.
    auto items = [&] {
      QStringList t;
      for (QAction* a : menu->actions()) t << (a->isSeparator() ? "-" : a->text());
      return t;
    };
    QCOMPARE(items(), (QStringList{"Trendix", "-", "Close all"}));
    DetachedWindows& windows = *w.Ctx().Windows();
    const trendix::DetachedPlot plot = trendix::ExpressionPlot(1, {0, 1, 2}, {5, 6, 7});
    TPlotForm* p1 = windows.Open(DetachedKind::Plot, plot);
    TPlotForm* p2 = windows.Open(DetachedKind::Plot, plot);
    TPlotForm* p3 = windows.Open(DetachedKind::Plot, plot);
    windows.Open(DetachedKind::PlotExpr, plot);
    // Each kind keeps its own numbering: three Plot windows are 1 to 3, while the first PlotExpr
    // window is again 1.
    QCOMPARE(items(), (QStringList{"Trendix", "Plot1", "Plot2", "Plot3", "PlotExpr1", "-", "Close all"}));
    QCOMPARE(p2->objectName(), QString("Plot2"));
    QVERIFY(p1->minimumSize() == QSize(656, 522));
    // Closing the second keeps the others; the next window is number 4.
    p2->close();
    QCOMPARE(items(), (QStringList{"Trendix", "Plot1", "Plot3", "PlotExpr1", "-", "Close all"}));
    // Numbers are not reused. After Plot2 closes, the next Plot is 4, not 2.
    QCOMPARE(windows.Open(DetachedKind::Plot, plot)->windowTitle(), QString("Plot4"));
    // An item whose caption gained an accelerator mark still finds its window.
    p1->showMinimized();
    // The caption is matched with its "&" accelerator mark removed, so "&Plot1" still restores
    // Plot1.
    DetachedWindows::WinClick("&Plot1");
    QVERIFY(!p1->isMinimized());
    // No Movie window is listed, so the call must leave the menu as it is.
    w->DetachedWindowClosed({DetachedKind::Movie});  // no such item: nothing happens
    p3->close();
    QVERIFY(!items().contains("Plot3"));
  }

  void detachedWindowKeepsItsOwnData() {
    TempDir dir;
    const std::string path = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 4);
    TestWindow w;
    QVERIFY(w.Open(path));
    trendix::DetachedPlot plot;
    plot.varn1 = plot.vart1 = "TEMP";
    plot.varn2 = plot.vart2 = "Tau";
    // The detached plot gets its own time and value vectors, taken from the session before it is
    // replaced.
    plot.tt = w.Model().Session()->File1.Time;
    plot.x0 = plot.tt;
    plot.y0 = {1, 2, 3, 4};
    plot.UndoZoom();
    TPlotForm* form = w.Ctx().Windows()->Open(DetachedKind::Plot, plot);
    // The main window loads another file: the window still draws its copy.
    QVERIFY(w.Open(path));
    QCOMPARE(form->Chart()->SeriesValues(0), (std::vector<double>{1, 2, 3, 4}));
    QCOMPARE(form->Chart()->Plot()->yAxis->range().lower, 0.925);
    // The hint for point 2 shows its time, formatted by FormatValueRound, taken from the window's
    // own copy.
    form->ShowPointHint(2, QPoint(100, 100));
    QCOMPARE(form->findChild<QLabel*>("PointHint")->text(), QString::fromStdString(FormatValueRound(plot.tt[2])));
    form->close();
  }

  // Each row gives a layout, the marker argument MakeFile uses for it, and the format word the log
  // must contain. The unformatted layout is tried with four marker values.
  void loadsEveryLayoutAndLogsTheFacts_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("marker");
    QTest::addColumn<QString>("word");
    QTest::newRow("binary") << int(SelvarLayout::Binary) << 0 << ">> Binary";
    QTest::newRow("unformatted2") << int(SelvarLayout::Unformatted) << 2 << ">> Unformatted";
    QTest::newRow("unformatted4") << int(SelvarLayout::Unformatted) << 4 << ">> Unformatted";
    QTest::newRow("unformatted6") << int(SelvarLayout::Unformatted) << 6 << ">> Unformatted";
    QTest::newRow("unformatted8") << int(SelvarLayout::Unformatted) << 8 << ">> Unformatted";
    QTest::newRow("old") << int(SelvarLayout::OldSegmented) << 0 << ">> Unformatted OldFortran ";
  }
  void loadsEveryLayoutAndLogsTheFacts() {
    QFETCH(int, layout);
    QFETCH(int, marker);
    QFETCH(QString, word);
    TempDir dir;
    const std::string path = MakeFile(dir, "run.res", static_cast<SelvarLayout>(layout), marker, 5);
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Total;
    QVERIFY(w.Open(path));
    // The fixture's Open goes through exactly one file dialog with this title.
    QCOMPARE(w.dialogTitles, QStringList{"Open selvar"});
    // Five records from 0 to 1 s give the average step 1 / (5 - 1) = 0.25 s. A file this small
    // reports 0 MBytes.
    const QStringList expect = {
        "************************",
        ">> FileSize = 0 MBytes",
        DateLine(path),
        word,
        ">> title : \"Test model run.res\"",
        ">> 9 keys.",
        ">> Start time1 : 0.0 sec.",
        ">> Final time1 : 1 sec.",
        ">> 5 time1 points.",
        ">> Average time step : 0.25 sec.",
    };
    QCOMPARE(w.Log(), expect);
    const QString p = QString::fromStdString(path);
    QCOMPARE(w->windowTitle(), "Trendix v1.17.5_xp " + p);
    QCOMPARE(w.Find<QLabel>("FilNam1")->text(), "Path1 = " + p);
    QCOMPARE(w.Find<QLabel>("FilNam1")->toolTip(), "Path1 = " + p);
    QVERIFY(w.Find<QLabel>("FilNam2")->isHidden());
    QCOMPARE(w.RowCount(), 9);
    // Alphabetical by key, each key's columns in index order.
    QCOMPARE(w.RowText(0), QString("FLOW"));
    QCOMPARE(w.RowText(1), QString("P.CH6(1)"));
    QCOMPARE(w.RowText(5), QString("VOID.CH(1,1)"));
    QCOMPARE(w.RowText(6), QString("VOID.CH(2,1)"));
    QVERIFY(w.Action("Refresh1")->isEnabled());
    QVERIFY(w.Find<QCheckBox>("SortABC")->isEnabled() && w.Find<QCheckBox>("SortABC")->isChecked());
    QVERIFY(w.Find<QLineEdit>("Edit1")->isEnabled());
    QVERIFY(w.Find<QPushButton>("UnCheckAll")->isEnabled());
    QVERIFY(w.Find<QCheckBox>("RelAbs")->isEnabled());
    // LogDec stays disabled after a plain load, while the other list controls are enabled.
    QVERIFY(!w.Find<QCheckBox>("LogDec")->isEnabled());
    QVERIFY(w.Find<QFrame>("CmdPanel")->isEnabled());
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isHidden());
    // The Convert command is offered only for the old segmented layout, not for binary or
    // unformatted files.
    QCOMPARE(w.Ctx().Commands().Convert, layout == int(SelvarLayout::OldSegmented));
    QCOMPARE(w.Plot()->xAxis->range().lower, 0.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 1.0);
  }

  void windowRefusesCommandsWhileLoading() {
    TempDir dir;
    const std::string a = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 4);
    TestWindow w;
    QVERIFY(w.Open(a));
    w.Tick("TEMP");
    // The queued answer feeds the file dialog that Open1Click shows.
    w.answers.push_back(QString::fromStdString(a));
    w.Files().Open1Click();
    // The result is handed over by the event loop: until then the load runs.
    QVERIFY(w.Ctx().Busy());
    QVERIFY(!w.Action("Open1")->isEnabled() && !w.Action("Compare1")->isEnabled());
    QVERIFY(!w.Action("Refresh1")->isEnabled());
    QVERIFY(!w.List()->isEnabled());
    QVERIFY(!w.Find<QCheckBox>("SortABC")->isEnabled());
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isVisibleTo(w.form.get()));
    // Only the separator line is logged so far, because the facts are written when the load's
    // result arrives.
    QCOMPARE(w.Log(), QStringList{"************************"});
    QCOMPARE(w.RowCount(), 0);
    w.Files().Refresh1Click();  // refused
    w.Files().DropFiles({QString::fromStdString(a)});
    // Wait finishes the load started by Open1Click. Neither the refused Refresh nor the drop
    // during the load may disturb it.
    QVERIFY(w.Wait());
    QVERIFY(w.Action("Open1")->isEnabled() && w.Action("Refresh1")->isEnabled() && w.List()->isEnabled());
    // TEMP was ticked before the reload, but the new session starts with no curves.
    QCOMPARE(w.Model().curves.CurveCount, 0);  // a new open starts without curves
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isHidden());
  }

  void escapeCancelsALoad() {
    TempDir dir;
    const std::string a = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 4);
    TestWindow w;
    w.form->show();
    QVERIFY(w.Open(a));
    w.answers.push_back(QString::fromStdString(a));
    w.Files().Open1Click();
    QVERIFY(w.Ctx().Busy());
    QVERIFY(w.Find<QLabel>("ProgressPhase")->text().startsWith("Reading "));
    QVERIFY(w.Find<QPushButton>("CancelButton")->isVisibleTo(w.form.get()));
    // Escape on the window cancels the running load, so Wait reports false.
    QTest::keyClick(w.form.get(), Qt::Key_Escape);
    QVERIFY(!w.Wait());
    QVERIFY(w.messages.isEmpty());  // a cancel is no failure
    // The cancel also drops the session from the earlier successful open, yet the file name stays
    // for Refresh.
    QVERIFY(w.Model().Session() == nullptr);
    QVERIFY(w.Action("Refresh1")->isEnabled());  // the file stays named for a retry
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isHidden());
  }

  void seekModeReadsTheTickedColumn() {
    TempDir dir;
    const std::string path = MakeFile(dir, "seek.res", SelvarLayout::Unformatted, 4, 8);
    TestWindow w;
    // Seek is the default read mode, so no values are held after the load and a tick reads only
    // that column.
    QCOMPARE(w.Model().options.readMode.mode, ReadModeOption::Seek);  // the default read mode
    QVERIFY(w.Open(path));
    QVERIFY(w.Model().Session()->File1.Values.Empty());
    w.Tick("TEMP");
    const std::vector<double> y = w.Chart()->SeriesValues(1);
    QCOMPARE(int(y.size()), 8);
    // The last of the eight records holds the value the test helper gives to record 7 of the first
    // column.
    QCOMPARE(y[7], test::CellValue(7, 0));
    QCOMPARE(w.Model().Session()->File1.ParMin[0], test::CellValue(0, 0));
  }

  void opensATextTable() {
    TempDir dir;
    SingleTableSpec spec;
    spec.names = {"TEMP", "P.CH6(2)"};
    const std::vector<double> time = {0.0, 0.5, 1.0};
    const std::string path = dir.Path("table.txt");
    // The callback fills column c with 100 (c + 1) + row. P.CH6(2), at c = 1, gets 200, 201 and
    // 202 for rows 0 to 2.
    WriteSingleTable(path, spec, time, {0, 2}, [](int64_t first, std::span<const std::span<double>> outs) {
      for (size_t c = 0; c < outs.size(); ++c)
        for (size_t j = 0; j < outs[c].size(); ++j) outs[c][j] = 100.0 * double(c + 1) + double(first + j);
    });
    TestWindow w;
    QVERIFY(w.Open(path));
    QVERIFY(w.Log().contains(">> 3 time1 points."));
    QCOMPARE(w.RowCount(), 2);
    // The Convert command is offered for a text table too.
    QVERIFY(w.Ctx().Commands().Convert);
    w.Tick("P.CH6(2)");
    QCOMPARE(w.Chart()->SeriesValues(1), (std::vector<double>{200, 201, 202}));
  }

  void tableErrorsSayWhichLineAndWhat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::newRow("missing value") << "Time A B\n0 1 2\n1 2\n" << "File <.dat> read error. Check nil strings"
                                   << "line 3 has 2 values, the header names 3 columns";
    QTest::newRow("not a number") << "Time A\n0 1\n1 x\n" << "File <.dat> read error"
                                  << "line 3, column 2";
  }
  void tableErrorsSayWhichLineAndWhat() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    TempDir dir;
    test::WriteBytes(dir.Path("t.dat"), text.toStdString());
    TestWindow w;
    // A failed table load yields one message and a detail that begins with the file's path and
    // names the line.
    QVERIFY(!w.Open(dir.Path("t.dat")));
    QCOMPARE(w.messages, QStringList{message});
    QVERIFY2(w.details.front().contains(detail), qPrintable(w.details.front()));
    QVERIFY(w.details.front().startsWith(QString::fromStdString(dir.Path("t.dat"))));
  }

  void columnReadFailureLeavesTheRowUnticked() {
    TempDir dir;
    const std::string path = MakeFile(dir, "cut.res", SelvarLayout::Binary, 0, 8);
    TestWindow w;  // seek mode: columns are read when ticked
    QVERIFY(w.Open(path));
    // The load in seek mode kept no values. Cutting the file to 200 bytes makes the read caused by
    // the tick fail.
    std::filesystem::resize_file(path, 200);  // the file is cut behind our back
    w.Tick("TEMP");
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages[0].contains(QString::fromStdString(path)));
    // The failed tick is undone: the row is unticked, no curve exists, plot commands are off, and
    // the axis and legend are hidden.
    QVERIFY(!w.Checked(w.RowOf("TEMP")));
    QCOMPARE(w.Model().curves.CurveCount, 0);
    QVERIFY(!w.Ctx().Commands().PlotCommands);
    QVERIFY(!w.Plot()->yAxis->visible());
    QVERIFY(!w.Plot()->legend->visible());
  }

  void failedLoadsLeaveNothingLoaded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::newRow("one record") << "one.res" << "File contains only one record. Add new record or open another file"
                                << int(kOnlyOneRecord);
    QTest::newRow("short") << "short.res" << "File <selvar> read error" << int(kSelvarReadError);
    QTest::newRow("no layout") << "junk.res" << "File <selvar> has no valid Selvar layout" << int(kNoValidLayout);
  }
  void failedLoadsLeaveNothingLoaded() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, code);
    TempDir dir;
    const std::string good = MakeFile(dir, "good.res", SelvarLayout::Binary, 0, 4);
    // one.res has a single record, short.res holds two bytes, and junk.res holds 300 'x' bytes
    // with no recognisable layout.
    MakeFile(dir, "one.res", SelvarLayout::Binary, 0, 1);
    test::WriteBytes(dir.Path("short.res"), "ab");
    test::WriteBytes(dir.Path("junk.res"), std::string(300, 'x'));
    TestWindow w;
    QVERIFY(w.Open(good));
    // A good file is loaded with a curve ticked first, so the test shows that the failure clears
    // everything it set up.
    w.Tick("TEMP");
    QVERIFY(!w.Open(dir.Path(name.toStdString())));
    // The described text, then which file and which code.
    QCOMPARE(w.messages, QStringList{message});
    // The detail joins the path, an em dash and the numeric code from ErrorCodes.
    QCOMPARE(w.details, QStringList{QString::fromStdString(dir.Path(name.toStdString())) +
                                    QString::fromUtf8(" \u2014 code %1").arg(code)});
    // No time range of the previous file stays on the chart.
    QCOMPARE(w.Plot()->xAxis->range().lower, 0.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 1.0);
    QVERIFY(!w.Action("Refresh1")->isEnabled());
    QVERIFY(w.Action("Open1")->isEnabled() && w.Action("Compare1")->isEnabled());
    QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle());
    QVERIFY(w.Find<QLabel>("FilNam1")->text().isEmpty());
    QCOMPARE(w.RowCount(), 0);
    QVERIFY(w.Chart()->SeriesValues(1).empty());
    QVERIFY(!w.Find<QCheckBox>("SortABC")->isEnabled() && !w.Find<QLineEdit>("Edit1")->isEnabled());
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isHidden());
    QCOMPARE(w.Log().front(), QString("************************"));
  }

  void unreadableKindsFailWithAClearMessage() {
    TempDir dir;
    const std::string pl0 = MakeFile(dir, "run.PL0", SelvarLayout::Binary, 0, 3);
    test::WriteBytes(dir.Path("view.tdx"), "[Regime]\r\nCompare=0\r\n");
    TestWindow w;
    // A .PL0 file is refused even though its content is a valid binary file. A project opened as
    // data is refused with a message that mentions "project".
    QVERIFY(!w.Open(pl0));
    QVERIFY(!w.Open(dir.Path("view.tdx")));
    QCOMPARE(w.messages.size(), 2);
    QVERIFY(w.messages[0].contains(".PL0"));
    QVERIFY(w.messages[1].contains("project"));
    QCOMPARE(w.RowCount(), 0);
    QVERIFY(w.Model().Session() == nullptr);
  }

  void compareAsksForTwoFilesAndCancelKeepsFileOne() {
    TempDir dir;
    const std::string a = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 6);
    const std::string b = MakeFile(dir, "b.res", SelvarLayout::Unformatted, 4, 6);
    TestWindow w;
    // The empty second answer cancels the second dialog. Compare then fails, but the first file
    // stays named.
    w.answers = {QString::fromStdString(a), QString()};
    w.Files().Compare1Click();
    QVERIFY(!w.Wait());
    QCOMPARE(w.dialogTitles, (QStringList{"Open selvar #1", "Open selvar #2"}));
    QVERIFY(w.Model().Session() == nullptr);
    QVERIFY(w.Action("Refresh1")->isEnabled());
    QCOMPARE(w.Find<QLabel>("FilNam1")->text(), "Path1 = " + QString::fromStdString(a));
    // With only the first file named, Refresh opens it alone, not as a compare pair.
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QVERIFY(!w.Model().Session()->CompareMode);

    QVERIFY(w.Compare(a, b));
    // Both files have six records from 0 to 1.25 s, so each time line reports 6 points.
    const QStringList expect = {
        "************************",
        ">> Binary Unformatted",
        ">> title : \"Test model b.res\"",
        ">> 9/9 intersection keys.",
        ">> Start time1 : 0.0 sec.",
        ">> Start time2 : 0.0 sec.",
        ">> Final time1 : 1.25 sec.",
        ">> Final time2 : 1.25 sec.",
        ">> 6 time1 points.",
        ">> 6 time2 points.",
        ">> Average time step : 0.25 sec.",
    };
    QCOMPARE(w.Log(), expect);
    QCOMPARE(w->windowTitle(), QString("Trendix v1.17.5_xp Compare a.res .VS. b.res"));
    QVERIFY(w.Find<QLabel>("FilNam2")->isVisibleTo(w.form.get()));
    QCOMPARE(w.Find<QLabel>("FilNam2")->text(), "Path2 = " + QString::fromStdString(b));
    QVERIFY(w.Ctx().Commands().FftRms);
    // The RelAbs option is disabled in compare mode.
    QVERIFY(!w.Find<QCheckBox>("RelAbs")->isEnabled());
  }

  void compareOfDifferentStepsSwitchesFftOff() {
    TempDir dir;
    // Run a steps by 0.1 and run b by 0.2, so the log reports unequal steps.
    const std::string a = MakeSignals(dir, "a.res", {"A", "B"}, [](int64_t r, int k) { return r + k; }, 11, 0.1);
    const std::string b = MakeSignals(dir, "b.res", {"A", "B"}, [](int64_t r, int k) { return r - k; }, 6, 0.2);
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    QVERIFY(w.Log().contains(">> <dt_out> not equal. FFT switched off."));
    const Availability c = w.Ctx().Commands();
    QVERIFY(c.FftRms && !c.SaveAllData && c.SaveAllPlots);  // grading offers resampling
    w.Tick("A");
    // With a curve ticked, SaveAsData stays off for this pair, while the plot commands turn on.
    QVERIFY(!w.Ctx().Commands().SaveAsData);
    QVERIFY(w.Ctx().Commands().PlotCommands);
  }

  void failedCompareTurnsCompareModeOff() {
    TempDir dir;
    // The runs share no key, so compare fails and compare mode is turned off.
    const std::string a = MakeSignals(dir, "a.res", {"A"}, [](int64_t r, int) { return r; });
    const std::string b = MakeSignals(dir, "b.res", {"B"}, [](int64_t r, int) { return r; });
    TestWindow w;
    QVERIFY(!w.Compare(a, b));
    QCOMPARE(w.messages, QStringList{"No intersection of parameter lists"});
    QVERIFY(!w.Model().CompareMode());
    QVERIFY(!w.Action("Refresh1")->isEnabled());
  }

  void oldLayoutInSeekModeSwitchesTheOptionToTotal() {
    TempDir dir;
    const std::string old = MakeFile(dir, "old.res", SelvarLayout::OldSegmented, 0, 4);
    TestWindow w;
    QVERIFY(w.Open(old));
    // The switch is logged right after the separator line, before any facts about the file.
    QCOMPARE(w.Log()[1], QString(">> Seek mode switched off."));
    QCOMPARE(w.Model().options.readMode.mode, ReadModeOption::Total);
    QVERIFY(!w.Model().Session()->File1.Values.Empty());
  }

  void projectFilesGoToTheProjectOpener() {
    TempDir dir;
    const std::string tdx = dir.Path("view.tdx");
    test::WriteBytes(tdx, "[Regime]\r\nCompare=0\r\n");
    TestWindow w;
    QStringList opened;
    // The project opener is replaced by a recorder. A dropped .tdx file goes to it and starts no
    // data load.
    w.Ctx().openProject = [&](const QString& path) { opened << path; };
    w.Files().DropFiles({QString::fromStdString(tdx)});
    QCOMPARE(opened, QStringList{QString::fromStdString(tdx)});
    QVERIFY(!w.Ctx().Busy());
    // Command-line arguments send a project file to the same opener.
    w.Files().StartWithArguments({QString::fromStdString(tdx)});
    QCOMPARE(opened.size(), 2);
  }

  void fileErrorKeepsTheFilesNamedForARetry() {
    TempDir dir;
    const std::string a = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 4);
    const std::string b = MakeFile(dir, "b.res", SelvarLayout::Binary, 0, 4);
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    // Moving b away makes Refresh of the pair fail with a message naming b.res. Refresh stays
    // enabled, so restoring the file and refreshing brings the compare back.
    std::filesystem::rename(b, b + ".moved");  // the second run is away for a moment
    w.Files().Refresh1Click();
    QVERIFY(!w.Wait());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages[0].contains("b.res"));
    QVERIFY(w.Model().Session() == nullptr);
    QVERIFY(w.Action("Refresh1")->isEnabled());
    std::filesystem::rename(b + ".moved", b);
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QVERIFY(w.Model().Session()->CompareMode);
  }

  void droppedFilesOpenOrCompare() {
    TempDir dir;
    const std::string a = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 4);
    const std::string b = MakeFile(dir, "b.res", SelvarLayout::Binary, 0, 4);
    const std::string c = MakeFile(dir, "c.res", SelvarLayout::Binary, 0, 4);
    const QString qa = QString::fromStdString(a), qb = QString::fromStdString(b);
    TestWindow w;
    w.Files().DropFiles({qa});
    QVERIFY(w.Wait());
    QVERIFY(!w.Model().Session()->CompareMode);
    QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle() + " " + qa);
    // With three dropped files, the first two form the compare pair and the third is ignored.
    w.Files().DropFiles({qa, qb, QString::fromStdString(c)});
    QVERIFY(w.Wait());
    QVERIFY(w.Model().Session()->CompareMode);
    QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle() + " Compare " + qa + " .VS. " + qb);
    QCOMPARE(w.Find<QLabel>("FilNam2")->text(), "Path2 = " + qb);
    // The same file twice opens it once.
    w.Files().DropFiles({qb, qb});
    QVERIFY(w.Wait());
    QVERIFY(!w.Model().Session()->CompareMode);

  }

  void commandLineOpensComparesOrComplains() {
    TempDir dir;
    MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 4);
    MakeFile(dir, "b.res", SelvarLayout::Binary, 0, 4);
    const QString old = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.Dir().string()));
    {
      TestWindow w;  // the start directory is taken at creation
      w.Files().StartWithArguments({"a.res"});
      QVERIFY(w.Wait());
      QCOMPARE(w.Find<QLabel>("FilNam1")->text(), "Path1 = " + QDir::current().filePath("a.res"));
    }
    {
      TestWindow w;
      w.Files().StartWithArguments({"a.res", QString::fromStdString(dir.Path("b.res"))});
      QVERIFY(w.Wait());
      QVERIFY(w.Model().Session()->CompareMode);
    }
    {
      TestWindow w;
      // A missing file starts no load. The message appears and the title still shows the full path
      // that was asked for.
      w.Files().StartWithArguments({"missing.res"});
      QVERIFY(!w.Ctx().Busy());
      QCOMPARE(w.messages, QStringList{"Selvar file does not exist"});
      QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle() + " " + QDir::current().filePath("missing.res"));
      QVERIFY(!w.Action("Refresh1")->isEnabled());
    }
    {
      TestWindow w;
      // If the second file of a pair is missing, compare mode is not entered.
      w.Files().StartWithArguments({"a.res", "missing.res"});
      QCOMPARE(w.messages, QStringList{"Selvar file does not exist"});
      QVERIFY(!w.Model().CompareMode());
    }
    QDir::setCurrent(old);
  }

  void refreshPicksUpAppendedRecordsAndKeepsCurves_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("seek") << int(ReadModeOption::Seek);
    QTest::newRow("total") << int(ReadModeOption::Total);
  }
  void refreshPicksUpAppendedRecordsAndKeepsCurves() {
    QFETCH(int, mode);
    TempDir dir;
    const QString old = QDir::currentPath();
    // The working folder is the temp folder, so the entry list compared at the end shows that
    // Refresh left no scratch files there.
    QDir::setCurrent(QString::fromStdString(dir.Dir().string()));
    auto value = [](int64_t r, int k) { return 1.0 + k + 0.5 * static_cast<double>(r); };
    const std::vector<std::string> keys = {"A", "B", "C", "D"};
    const std::string path = MakeSignals(dir, "grow.res", keys, value, 10);
    TestWindow w;
    w.Model().options.readMode.mode = static_cast<ReadModeOption>(mode);
    QVERIFY(w.Open(path));
    w.Tick("A");
    w.Tick("B");
    w.Tick("C");
    w.Tick("A", false);  // slot 1 free, B in 2, C in 3
    // Clicking SortABC unchecks it and puts the rows in file order, which Refresh must keep.
    w.Find<QCheckBox>("SortABC")->click();  // file order
    // The colour of slot 3 is remembered to check that Refresh keeps each curve's colour.
    const uint32_t colorC = w.Chart()->SeriesColorOf(3);

    // The simulation appends ten records.
    SelvarContent more;
    for (const std::string& k : keys) more.keys.push_back({k, 1, 1, 1, 1});
    more.title = "Signals grow.res";
    more.records = 10;
    // The appended records continue the time line at 0.5 (r + 10) and use the same value function,
    // so the grown file is one series of 20 records.
    more.fill = [&](int64_t r, double* rec) {
      rec[0] = 0.5 * static_cast<double>(r + 10);
      for (int k = 0; k < 4; ++k) rec[k + 1] = value(r + 10, k);
    };
    WriteOptions append;
    append.append = true;
    WriteSelvar(path, more, append);

    const QStringList before = QDir::current().entryList(QDir::Files);
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QVERIFY(w.Log().contains(">> 20 time1 points."));
    // After Refresh, B and C keep slots 2 and 3, and A stays unticked with slot 1 left free.
    QCOMPARE(w.Model().curves.CurveCount, 2);
    QCOMPARE(w.Slot("B"), 2);
    QCOMPARE(w.Slot("C"), 3);
    QCOMPARE(w.Slot("A"), -1);
    QCOMPARE(w.Chart()->SeriesColorOf(3), colorC);
    QCOMPARE(w.Chart()->SeriesColorOf(2), uint32_t(0x0000FF));
    const std::vector<double> y = w.Chart()->SeriesValues(3);
    QCOMPARE(int(y.size()), 20);
    // Record 19 of C, column 2, is 1 + 2 + 0.5 × 19 = 12.5.
    QCOMPARE(y[19], value(19, 2));
    QVERIFY(w.Checked(w.RowOf("C")));
    QVERIFY(!w.Find<QCheckBox>("SortABC")->isChecked());
    QCOMPARE(w.RowText(0), QString("A"));  // still file order
    // C's padded top is 1.05 × 12.5 − 0.05 × 3 = 12.975. B's lowest value is value(0,1) = 2.
    // SetAxisRange over these gives the expected upper limit.
    QCOMPARE(w.Plot()->yAxis->range().upper, SetAxisRange(1.05 * value(19, 2) - 0.05 * value(0, 2), value(0, 1), 10).max);
    QCOMPARE(QDir::current().entryList(QDir::Files), before);  // nothing left behind
    QDir::setCurrent(old);
  }

  void refreshOfAComparePairShowsItAgain() {
    TempDir dir;
    const std::string a = MakeSignals(dir, "a.res", {"A", "B"}, [](int64_t r, int k) { return r + k; });
    const std::string b = MakeSignals(dir, "b.res", {"A", "B"}, [](int64_t r, int k) { return r * 2.0 + k; });
    TestWindow w;
    QVERIFY(w.Compare(a, b));
    w.Tick("B");
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QCOMPARE(w.Model().curves.CurveCount, 2);
    QVERIFY(w.Checked(w.RowOf("B")));
    QVERIFY(!w.Model().RowEnabled(w.RowOf("A")));
    QCOMPARE(w->windowTitle(), QString("Trendix v1.17.5_xp Compare a.res .VS. b.res"));
  }

  void tooBigFileAsksForAPart() {
    // A sparse 300 MB file: ten real records, then zeros. Over a 256 MB
    // limit in total mode it is offered in two parts.
    TempDir dir;
    const std::string path = MakeFile(dir, "big.res", SelvarLayout::Binary, 0, 10);
    // Growing the file to 300 << 20 bytes puts it over the 256 MB limit set below, while only the
    // first ten records hold data.
    std::filesystem::resize_file(path, uintmax_t{300} << 20);
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Total;
    w.Model().options.readMode.sizeLimitMB = 256;
    QStringList labels;
    // The window's own part chooser runs on the window's thread while the load waits.
    QTimer::singleShot(50, [&] {
      auto* dialog = qobject_cast<TPartForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      for (QRadioButton* r : dialog->PartGroup()->findChildren<QRadioButton*>()) labels << r->text();
      dialog->SelectPart(1);
      dialog->accept();
    });
    w.Files().StartWithArguments({QString::fromStdString(path)});
    QVERIFY(w.Wait());
    QCOMPARE(labels.size(), 2);
    QVERIFY(labels[0].startsWith("Part1 0 - "));
    QVERIFY(labels[1].startsWith("Part2 "));
    const LoadedFile& f = w.Model().Session()->File1;
    // The second part starts after the first, so FirstRec is above 0 and the part ends at the
    // file's last record.
    QVERIFY(f.FirstRec > 0);
    QCOMPARE(f.LastRec, f.RecordCount - 1);
    // Records() counts both ends, as LastRec − FirstRec + 1.
    QCOMPARE(f.Records(), f.LastRec - f.FirstRec + 1);
    QCOMPARE(w.Model().Session()->PartIndex, 1);
  }

  void partChooserOffersTheParts() {
    PartPlan plan;
    plan.parts = 3;
    plan.labels = {"Part1 0 - 10 sec.", "Part2 10.01 - 20 sec.", "Part3 20.01 - 25 sec."};
    TPartForm form;
    QCOMPARE(form.windowTitle(), QString("Selvar Parts"));
    // Before any accept, no part is chosen and the index is −1.
    QCOMPARE(form.PartIndex(), -1);
    form.SetParts(plan);
    const auto radios = form.PartGroup()->findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 3);
    QCOMPARE(radios[1]->text(), QString("Part2 10.01 - 20 sec."));
    QVERIFY(radios[0]->isChecked());
    QVERIFY(form.minimumHeight() >= 124 + 19 * 2);
    form.SelectPart(2);
    form.accept();
    // Accepting returns the selected index, and rejecting resets it to −1.
    QCOMPARE(form.PartIndex(), 2);
    form.reject();
    QCOMPARE(form.PartIndex(), -1);
    // Refilled for a refresh: the first item is selected again.
    form.SetParts(plan);
    QVERIFY(form.PartGroup()->findChildren<QRadioButton*>()[0]->isChecked());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
