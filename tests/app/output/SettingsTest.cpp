/*
 * Checks how the main window reads and writes its settings file. Each test attaches an ini path
 * inside a temporary folder through Settings().Attach. It then compares session options and
 * widgets with the stored keys, or loads the file written at close with IniStore and as raw bytes.
 * Written files are checked for section order, kept comment lines, unknown keys and CRLF line
 * ends. Other tests check that a cancelled close or a malformed file leaves nothing written. The
 * modal Options dialog is driven through WithOptions, which queues its checks before the action
 * opens it.
 */
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QSlider>
#include <QSplitter>
#include <QtTest>

#include <functional>

#include "AppFixture.h"
#include "app/analysis/ConsolePanel.h"
#include "app/plot/TValForm.h"
#include "app/analysis/TFFTForm.h"
#include "app/output/SettingsCommands.h"
#include "app/output/TOptForm.h"
#include "core/output/IniStore.h"

using namespace trendix;
using test::TempDir;

namespace {

// Runs `act` on the Options dialog once it is open (it is modal).
void WithOptions(TestWindow& w, std::function<void(TOptForm*)> act) {
  // Queued with zero delay, the lambda runs from the dialog's own event loop once it is open.
  // Capturing w by reference holds because the action below does not return while the modal dialog
  // runs.
  QTimer::singleShot(0, [&w, act] {
    auto* form = w->findChild<TOptForm*>("OptForm");
    QVERIFY(form && form->isVisible());
    act(form);
    // When act pressed no closing button, the form is rejected here, so the modal loop ends and
    // the triggering action returns instead of waiting forever.
    if (form->isVisible()) form->reject();
  });
  w.Action("Options1")->trigger();
}

template <class T>
T* In(TOptForm* f, const char* name) {
  // A missing or differently typed control ends the whole run with qFatal, since every caller
  // dereferences the result at once.
  T* c = f->findChild<T*>(name);
  if (!c) qFatal("no control %s", name);
  return c;
}

// availableGeometry leaves out the parts of the primary screen taken by panels and task bars, so
// expected sizes match the space the window may really use.
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void firstRunDefaultsAndTheFileWrittenAtClose() {
    TempDir dir;
    // A fresh temporary folder holds no settings file, so first-run defaults apply.
    const QString ini = QString::fromStdString(dir.Path("trendix.ini"));
    TestWindow w;
    w->Settings().Attach(ini);
    // Without a settings file the read mode is "total".
    QCOMPARE(w.Model().options.readMode.mode, ReadModeOption::Total);
    const ScreenRect first = FirstRunWindowSize(Screen().width());
    // Cut to the screen, but never below the window's own minimum size.
    QCOMPARE(w->width(), std::max(std::min(first.width, Screen().width()), w->minimumWidth()));
    QVERIFY(!QFile::exists(ini));
    QVERIFY(w->close());
    const IniStore s = IniStore::Load(ini.toStdString());
    QCOMPARE(s.Sections(), (std::vector<std::string>{"MainForm", "FileDir", "LegendForm", "AxisForm", "FFTForm", "Grid",
                                                      "Options", "ValForm"}));
    QCOMPARE(s.ReadInteger("Options", "SeekMode", -1), 0);
    // The stored width is never below kMainMinWidth, even when the window itself ended up
    // narrower.
    QCOMPARE(s.ReadInteger("MainForm", "FormWidth", 0), std::max(w->width(), kMainMinWidth));
  }

  void storedValuesApplyAndTheUsersLinesStay() {
    TempDir dir;
    const std::string ini = dir.Path("trendix.ini");
    // CRLF content with a leading comment line, a key the program does not use (Mine), a position
    // and width beyond a usual screen, and a SizeLimit of 4096.
    test::WriteBytes(ini,
                     "; kept\r\n[MainForm]\r\nFormTop=4000\r\nFormLeft=5000\r\nFormWidth=3000\r\nFormHeight=900\r\n"
                     "[FFTForm]\r\nRMS=7.5\r\n[Options]\r\nPlotZoom=25\r\nSeekMode=2\r\nSizeLimit=4096\r\nMine=1\r\n[FileDir]\r\nLastFileDir=" +
                         dir.Dir().string() + "/\r\n");
    TestWindow w;
    w->Settings().Attach(QString::fromStdString(ini));
    const SessionOptions& o = w.Model().options;
    QCOMPARE(o.PlotZoomPct, 25);
    QCOMPARE(o.readMode.mode, ReadModeOption::Auto);
    // The stored 4096 comes back as 1536, so the size limit is capped on reading, and the capped
    // value is the one written at close.
    QCOMPARE(o.readMode.sizeLimitMB, 1536);
    QCOMPARE(w->findChild<TFFTForm*>()->Texts().RMSEdit, std::string("7.5"));
    // A window from a larger or second screen opens on this one.
    const QRect screen = Screen();
    QVERIFY2(screen.contains(w->pos()) && w->width() <= std::max(screen.width(), w->minimumWidth()) &&
                 w->height() <= std::max(screen.height(), w->minimumHeight()),
             qPrintable(QString("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    // The open dialog starts in the last folder.
    w.Files().Open1Click();
    QVERIFY(w->close());
    const std::string text = test::ReadBytes(ini);
    // rfind with position 0 only matches at the start, so this is a prefix test: the comment line,
    // the MainForm header and the CRLF ends survive the rewrite.
    QVERIFY(text.rfind("; kept\r\n[MainForm]\r\nFormTop=", 0) == 0);
    QVERIFY(text.find("Mine=1\r\n") != std::string::npos);
    QCOMPARE(IniStore::Load(ini).ReadInteger("Options", "SizeLimit", 0), 1536);
    QCOMPARE(IniStore::Load(ini).ReadString("FFTForm", "RMS", ""), std::string("7.5"));
  }

  void pairOnSelectionAndPanelWidthAreRemembered() {
    TempDir dir;
    const QString ini = QString::fromStdString(dir.Path("trendix.ini"));
    {
      TestWindow w;
      w->Settings().Attach(ini);
      // The window is shown and exposed first, so the splitter has laid-out sizes to divide.
      w.form->show();
      QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
      w.Action("PairOnSelect")->setChecked(true);
      auto* split = w->findChild<QSplitter*>("MainSplitter");
      const QList<int> sizes = split->sizes();
      // The first pane gets 300 and the second the rest, so the splitter's total stays the same.
      split->setSizes({300, sizes[0] + sizes[1] - 300});
      QVERIFY(w->close());
    }
    QCOMPARE(IniStore::Load(ini.toStdString()).ReadInteger("MainForm", "PanelWidth", 0), 300);
    TestWindow w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // Here Attach runs after the window is exposed, so the stored panel width is applied to a
    // splitter that already has its size.
    w->Settings().Attach(ini);
    QVERIFY(w.Model().options.ShowPairOnSelect);
    QVERIFY(w.Action("PairOnSelect")->isChecked());
    QCOMPARE(w->findChild<QSplitter*>("MainSplitter")->sizes().front(), 300);
  }

  void valueListKeepsItsWidthsAndOpacity() {
    TempDir dir;
    const std::string ini = dir.Path("trendix.ini");
    // Opaque uses a 0..255 range, which the slider shows as a position from -100 to 100.
    test::WriteBytes(ini, "[ValForm]\r\nFormWidth=400\r\nCol1Width=30\r\nCol2Width=120\r\nOpaque=128\r\n");
    {
      TestWindow w;
      w->Settings().Attach(QString::fromStdString(ini));
      auto* list = w->findChild<TValForm*>();
      QVERIFY(list);
      QCOMPARE(list->width(), 400);
      QCOMPARE(list->ColumnWidth(0), 30);
      QCOMPARE(list->findChild<QSlider*>("TrackBar1")->value(), 0);  // round(128 * 100 / 255) * 2 - 100
      QCOMPARE(w.Model().options.ValueListOpacity, 128);
      list->findChild<QSlider*>("TrackBar1")->setValue(100);  // fully opaque
      QVERIFY(w->close());
    }
    const IniStore s = IniStore::Load(ini);
    QCOMPARE(s.ReadInteger("ValForm", "FormWidth", 0), 400);
    QCOMPARE(s.ReadInteger("ValForm", "Col2Width", 0), 120);
    QCOMPARE(s.ReadInteger("ValForm", "Opaque", 0), 255);
  }

  void malformedFileIsNamedAndLeftAlone() {
    TempDir dir;
    const std::string ini = dir.Path("trendix.ini");
    // The third line is neither a section header nor a key with an equals sign, so it is the line
    // the message must name.
    const std::string bad = "[MainForm]\r\nFormTop=1\r\ngarbage\r\n";
    test::WriteBytes(ini, bad);
    TestWindow w;
    w->Settings().Attach(QString::fromStdString(ini));
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains(QString::fromStdString(ini) + ", line 3"), qPrintable(w.messages[0]));
    QVERIFY(w->close());
    QCOMPARE(test::ReadBytes(ini), bad);
  }

  void closingCancelledAtTheProjectQuestionWritesNothing() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", {"A", "B"}, [](int64_t r, int k) { return r + k + 1.0; });
    const QString ini = QString::fromStdString(dir.Path("trendix.ini"));
    TestWindow w;
    w->Settings().Attach(ini);
    QVERIFY(w.Open(data));
    w.Tick("A");
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("p.tdx"))});
    w.Action("SaveProj1")->trigger();
    // Ticking after saving changes the project, so closing asks whether to save it.
    w.Tick("B");
    // Cancel at that question stops the close, and the settings file is not written either.
    w.prompts->confirmations = {Prompts::Answer::Cancel};
    QVERIFY(!w->close());
    QVERIFY(!QFile::exists(ini));
    // No skips saving the project, so the close goes on and the settings file is written.
    w.prompts->confirmations = {Prompts::Answer::No};
    QVERIFY(w->close());
    QCOMPARE(IniStore::Load(ini.toStdString()).ReadString("FileDir", "LastFileDir", ""), dir.Dir().string() + "/");
  }

  void optionsDialogCancelKeepsAndOkApplies() {
    TestWindow w;
    QCOMPARE(w.Action("Options1")->shortcut(), QKeySequence("Ctrl+T"));
    const SessionOptions before = w.Model().options;
    WithOptions(w, [](TOptForm* f) {
      In<QSpinBox>(f, "ZoomStep")->setValue(25);
      In<QRadioButton>(f, "ReadMode1")->click();  // seek
      // Seek mode disables the size limit and auto mode enables it; with auto selected, Taushift
      // stays disabled.
      QVERIFY(!In<QSpinBox>(f, "SizeLimit")->isEnabled());
      In<QRadioButton>(f, "ReadMode2")->click();  // auto
      QVERIFY(In<QSpinBox>(f, "SizeLimit")->isEnabled());
      QVERIFY(!In<QWidget>(f, "Taushift")->isEnabled());
      // Button2 closes without applying: neither the zoom step nor the read mode reaches the
      // model.
      In<QPushButton>(f, "Button2")->click();
    });
    QCOMPARE(w.Model().options.PlotZoomPct, before.PlotZoomPct);
    QCOMPARE(w.Model().options.readMode.mode, before.readMode.mode);
    WithOptions(w, [](TOptForm* f) {
      QCOMPARE(f->windowTitle(), QString("Options"));
      In<QSpinBox>(f, "ZoomStep")->setValue(25);
      In<QSpinBox>(f, "MarkerTime")->setValue(100);
      In<QRadioButton>(f, "RelScale1")->click();
      In<QPushButton>(f, "Button1")->click();
    });
    QCOMPARE(w.Model().options.PlotZoomPct, 25);
    QCOMPARE(w.Model().options.MarkerTime, 100);
    QCOMPARE(w.Model().options.RelScale, RelScaleInterval::MinusOneOne);
    // "Defaults" resets the fields but not the read mode.
    WithOptions(w, [](TOptForm* f) {
      In<QRadioButton>(f, "ReadMode0")->click();
      In<QPushButton>(f, "DefBtn")->click();
      QCOMPARE(In<QSpinBox>(f, "ZoomStep")->value(), 10);
      In<QPushButton>(f, "Button1")->click();
    });
    QCOMPARE(w.Model().options.PlotZoomPct, 10);
    // RelScale, set to MinusOneOne above, is back to ZeroOne, and the read mode stays the Total
    // chosen before Defaults.
    QCOMPARE(w.Model().options.RelScale, RelScaleInterval::ZeroOne);
    QCOMPARE(w.Model().options.readMode.mode, ReadModeOption::Total);
  }

  void readModeChangeAsksAndRefreshes() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", {"A", "B"}, [](int64_t r, int k) { return r + k + 1.0; });
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Total;
    QVERIFY(w.Open(data));
    w.Tick("B");
    WithOptions(w, [](TOptForm* f) {
      In<QRadioButton>(f, "ReadMode1")->click();
      In<QPushButton>(f, "Button1")->click();
    });
    QCOMPARE(w.prompts->questions,
             QStringList{"To apply new ReadMode settings save current project and open/refresh file again.\n\r"
                         "Would you like to save a project?"});
    QVERIFY(w.Wait());
    QVERIFY(w.Model().Session()->SeekMode);
    QCOMPARE(w.Slot("B"), 1);  // the refresh kept the curve
  }

  void defautsPutsTheWindowSizeBack() {
    TempDir dir;
    TestWindow w;
    w->Settings().Attach(QString::fromStdString(dir.Path("trendix.ini")));
    w->resize(900, 600);
    w.prompts->confirmations = {Prompts::Answer::No};
    w.Action("Defauts1")->trigger();
    QCOMPARE(w->size(), QSize(900, 600));
    // The console is expanded first, so the reset can be seen to collapse it.
    w->Console().ExpandCmdClick();
    QVERIFY(w->Console().Expanded());
    w.prompts->confirmations = {Prompts::Answer::Yes};
    w.Action("Defauts1")->trigger();
    QCOMPARE(w.prompts->questions.last(), QString("Do you really want to apply default settings?"));
    QVERIFY(!w->Console().Expanded());  // the console collapses too
    // The expected size is the first-run size placed on the primary screen's available area, then
    // grown to the window's minimum size.
    const ScreenRect first = PlaceWindow(FirstRunWindowSize(Screen().width()),
                                         {{Screen().x(), Screen().y(), Screen().width(), Screen().height()}});
    QCOMPARE(w->size(), QSize(first.width, first.height).expandedTo(w->minimumSize()));
  }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
