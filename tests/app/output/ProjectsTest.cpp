/*
 * Tests saving and opening view projects, which are INI files with the .tdx extension. Each test
 * builds a data file with MakeSignals in a temporary folder and drives the window's actions or the
 * project commands directly. It then checks the model, the window title, the queued prompt
 * questions and messages, or the saved file read back through IniStore. Tests of opening write
 * projects by hand in the INI layout, with CRLF line ends and Windows paths, so that missing,
 * malformed and foreign-written files can be tried.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <filesystem>

#include "AppFixture.h"
#include "app/output/ProjectCommands.h"
#include "core/output/IniStore.h"

using namespace trendix;
using test::TempDir;

namespace {

// Gives each column its own line: k=0, r=4 gives 1+0+1 = 2, and k=1, r=4 gives 2+2 = 4, so curves
// never coincide.
double Wave(int64_t r, int k) { return 1.0 + k + 0.25 * static_cast<double>(r) * (k + 1); }
const std::vector<std::string> kKeys = {"A", "B", "C", "D"};

}  // namespace

class ProjectsTest : public QObject {
  Q_OBJECT
 private slots:
  void savedViewOpensAgainTheSame() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", kKeys, Wave);
    const QString project = QString::fromStdString(dir.Path("view.tdx"));
    TestWindow w;
    // Save Project stays disabled until data is open.
    QVERIFY(!w.Action("SaveProj1")->isEnabled());
    QVERIFY(w.Open(data));
    QVERIFY(w.Action("SaveProj1")->isEnabled());
    w.Tick("A");
    w.Tick("B");
    w.Tick("C");
    // After this untick, A is in slot 1 and C in slot 3; the saved count of 3 keeps the empty
    // slot, and on reopening C comes back in slot 2.
    w.Tick("B", false);  // slot 2 free
    w.Model().options.PlotZoomPct = 35;
    // C's colour is read from slot 3 here and compared with slot 2 after reopening, which shows
    // the colour travels with the curve, not the slot.
    const uint32_t colorC = w.Model().Style(3).color;
    w.prompts->saveAnswers.push_back({project});
    w.Action("SaveProj1")->trigger();
    QVERIFY(QFile::exists(project));
    QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle() + " view.tdx");
    const IniStore ini = IniStore::Load(project.toStdString());
    QCOMPARE(ini.ReadString("Path", "FileDir1", "?"), std::string());  // beside the data
    QCOMPARE(ini.ReadInteger("Count", "N", 0), 3);

    // "Open Project..." offers projects first.
    TestWindow o;
    o.answers.push_back(project);
    o.Action("OpenProj1")->trigger();
    QCOMPARE(o.prompts->openFilters, QStringList{"Projects (*.tdx *.TDX);All (*)"});
    // Opening finishes asynchronously, so the model is only read after Wait succeeds.
    QVERIFY(o.Wait());
    QCOMPARE(o.Model().curves.CurveCount, 2);
    QCOMPARE(o.Slot("A"), 1);
    QCOMPARE(o.Slot("C"), 2);
    QCOMPARE(o.Model().Style(2).color, colorC);
    QCOMPARE(o.Model().options.PlotZoomPct, 35);
    QVERIFY(o.Checked(o.RowOf("A")) && o.Checked(o.RowOf("C")) && !o.Checked(o.RowOf("B")));
    QCOMPARE(o->windowTitle(), TSelvarForm::BaseTitle() + " view.tdx");
    // A change of the view marks the project once.
    o.Tick("D");
    o.Tick("B");
    QCOMPARE(o->windowTitle(), TSelvarForm::BaseTitle() + " view.tdx*");
  }

  void projectMovedWithItsDataOpensTheCopy() {
    TempDir a, b;
    const std::string data = MakeSignals(a, "run.res", kKeys, Wave);
    const QString project = QString::fromStdString(a.Path("view.tdx"));
    {
      TestWindow w;
      QVERIFY(w.Open(data));
      w.Tick("D");
      w.prompts->saveAnswers.push_back({project});
      w.Action("SaveProj1")->trigger();
    }
    // Moved together: the old folder no longer holds the data.
    std::filesystem::rename(a.Path("run.res"), b.Path("run.res"));
    std::filesystem::rename(a.Path("view.tdx"), b.Path("view.tdx"));
    TestWindow o;
    o->Projects().FileOpen2Accept(QString::fromStdString(b.Path("view.tdx")));
    QVERIFY(o.Wait());
    // FilePath is indexed from 1, matching FileName1 and FilePath1 in the file.
    QCOMPARE(QString::fromStdString(o.Model().files.FilePath[1]), QString::fromStdString(b.Path("run.res")));
    QCOMPARE(o.Slot("D"), 1);
    QVERIFY(o.prompts->questions.isEmpty());
  }

  void missingDataAsksAndNoLeavesNothingLoaded() {
    TempDir dir;
    const std::string project = dir.Path("p.tdx");
    // The project names a Windows folder that does not exist and has no data beside it; the
    // expected question joins the path, with slashes turned forward, directly to its sentence.
    test::WriteBytes(project, "[Regime]\r\nCompare=0\r\n[Path]\r\nFilePath1=C:\\runs\\\r\nFileName1=gone.res\r\n");
    TestWindow w;
    w->Projects().FileOpen2Accept(QString::fromStdString(project));
    QVERIFY(!w.Ctx().Busy());
    QCOMPARE(w.prompts->questions,
             QStringList{"No such file: C:/runs/gone.resWould you like to open another file?"});
    // After the refusal there is no session, no project name and a plain title.
    QVERIFY(w.Model().Session() == nullptr);
    QVERIFY(w.dialogTitles.isEmpty());
    QVERIFY(w.Model().files.ProjectName.empty());
    QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle());
  }

  void malformedOrAbsurdProjectsAreNamedNotOpened() {
    TempDir dir;
    const std::string bad = dir.Path("bad.tdx"), huge = dir.Path("huge.tdx"), empty = dir.Path("empty.tdx");
    test::WriteBytes(bad, "[Regime]\r\nCompare=0\r\n[Path\r\n");
    // The absurd count is reported by quoting its line rather than being used.
    test::WriteBytes(huge, "[Path]\r\nFileName1=x.res\r\n[Count]\r\nN=2000000000\r\n");
    // A file with no [Path] section gets only the generic message.
    test::WriteBytes(empty, "[Regime]\r\nCompare=0\r\n");
    TestWindow w;
    // The three opens run back to back on one window; each failure must leave it idle for the next
    // one to be tried.
    for (const std::string& p : {bad, huge, empty}) w->Projects().FileOpen2Accept(QString::fromStdString(p));
    QCOMPARE(w.messages.size(), 3);
    QVERIFY2(w.messages[0].contains(QString::fromStdString(bad) + ", line 3"), qPrintable(w.messages[0]));
    QVERIFY(w.messages[1].contains("N=2000000000"));
    QCOMPARE(w.messages[2], QString("Cannot open a project"));
    QVERIFY(!w.Ctx().Busy());
  }

  void handWrittenWindowsProjectOpensBesideItsData() {
    TempDir dir;
    MakeSignals(dir, "run.res", kKeys, Wave);
    const std::string project = dir.Path("hand.tdx");
    // Columns count from 0, so ID=1 is B and ID=3 is D; ID=-1 marks an empty slot, and D therefore
    // lands in slot 2. FileDir1 is empty, so run.res is found beside the project rather than in
    // the stored Windows folder.
    test::WriteBytes(project,
                     "[Regime]\r\nCompare=0\r\n[Path]\r\nFilePath1=C:\\w\\run\\\r\nFileDir1=\r\nFileName1=run.res\r\n"
                     "[Settings]\r\nSort=0\r\nRelAbs=0\r\nLogDec=0\r\n"
                     "[Legend]\r\nShow=1\r\nCaption1=B\r\n"
                     "[XAxis]\r\nMin=1.5\r\nMax=4\r\n[YAxis]\r\nMin=0\r\nMax=10\r\n"
                     "[Options]\r\nPlotZoom=20\r\nSeekMode=1\r\n"
                     "[Count]\r\nN=3\r\n[Par1]\r\nID=1\r\nName=B\r\nLineColor=65280\r\n[Par2]\r\nID=-1\r\n"
                     "[Par3]\r\nID=3\r\nName=D\r\nsFact=2\r\n");
    TestWindow w;
    w->Projects().FileOpen2Accept(QString::fromStdString(project));
    QVERIFY(w.Wait());
    QVERIFY(w.messages.isEmpty());
    QVERIFY(w.Model().Session()->SeekMode);
    QCOMPARE(w.Model().options.PlotZoomPct, 20);
    QVERIFY(!w.Model().SortAbc);
    QCOMPARE(w.Slot("B"), 1);
    QCOMPARE(w.Slot("D"), 2);
    // LineColor=65280 is 0x00FF00; Par3 gives no colour yet shows the same one.
    QCOMPARE(w.Model().Style(1).color, 0x00FF00u);
    QCOMPARE(w.Model().Style(2).color, 0x00FF00u);  // the colour read last
    // sFact=2 sets the amplitude scale indexed by D's column, 3.
    QCOMPARE(w.Model().Session()->List.ParScale[3].amp, 2.0);
    QCOMPARE(w.Model().axes.timeMin, 1.5);
    QCOMPARE(w.Model().axes.timeMax, 4.0);
  }

  // ID=40 lies beyond the four columns: B before it is kept, the rest is dropped, and one message
  // says so.
  void storedColumnBeyondTheFileKeepsTheCurvesBefore() {
    TempDir dir;
    MakeSignals(dir, "run.res", kKeys, Wave);
    const std::string project = dir.Path("p.tdx");
    // Written by hand: columns are counted in file order from 0.
    test::WriteBytes(project,
                     "[Path]\r\nFileName1=run.res\r\n[Count]\r\nN=3\r\n[Par1]\r\nID=1\r\nName=B\r\n"
                     "[Par2]\r\nID=-1\r\n[Par3]\r\nID=40\r\nName=Z\r\n");
    TestWindow w;
    w->Projects().FileOpen2Accept(QString::fromStdString(project));
    QVERIFY(w.Wait());
    QCOMPARE(w.Slot("B"), 1);
    QCOMPARE(w.Model().curves.CurveCount, 1);
    QCOMPARE(w.messages, QStringList{"Number of Parameters out of range. List of parameters is not native"});
  }

  void compareProjectRestoresThePair() {
    TempDir dir;
    const std::string a = MakeSignals(dir, "a.res", kKeys, Wave);
    // The second file holds the same signals in reverse order, so the pair cannot be restored by
    // column position alone.
    const std::string b = MakeSignals(dir, "b.res", {"D", "C", "B", "A"}, Wave);
    const QString project = QString::fromStdString(dir.Path("cmp.tdx"));
    {
      TestWindow w;
      QVERIFY(w.Compare(a, b));
      w.Tick("C");
      w.prompts->saveAnswers.push_back({project});
      w.Action("SaveProj1")->trigger();
    }
    const IniStore ini = IniStore::Load(project.toStdString());
    // Only C is ticked, yet a second slot is saved with just an ID and is filled again on
    // reopening.
    QCOMPARE(ini.Keys("Par2"), std::vector<std::string>{"ID"});
    TestWindow o;
    o->Projects().FileOpen2Accept(project);
    QVERIFY(o.Wait());
    QVERIFY(o.Model().CompareMode());
    const SessionData* s = o.Model().Session();
    // SlotPar maps a slot to a column of the first catalogue, where C's name is looked up.
    QCOMPARE(QString::fromStdString(std::string(s->Cat1.ParName[size_t(s->List.SlotPar[1])])), QString("C"));
    QVERIFY(s->List.SlotPar[2] >= 0);
  }

  void modifiedProjectIsOfferedBeforeItIsLeft() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", kKeys, Wave);
    const QString project = QString::fromStdString(dir.Path("v.tdx"));
    TestWindow w;
    QVERIFY(w.Open(data));
    w.Tick("A");
    w.prompts->saveAnswers.push_back({project});
    w.Action("SaveProj1")->trigger();
    w.Tick("B");
    QVERIFY(w.Model().files.ProjectModified);
    // Cancel keeps the project: no file dialog.
    const int dialogs = w.dialogTitles.size();
    w.prompts->confirmations = {Prompts::Answer::Cancel};
    w.Files().Open1Click();
    QCOMPARE(w.prompts->questions, QStringList{"Save changes to project v.tdx?"});
    QCOMPARE(w.dialogTitles.size(), dialogs);
    // Yes saves under its own name (the rewrite is asked), then the file dialog comes.
    w.prompts->confirmations = {Prompts::Answer::Yes};
    w.prompts->confirms = {true};
    w.Files().Open1Click();
    QCOMPARE(w.prompts->questions.last(), "Do you really want to rewrite existing file " + project + "?");
    // Two slots are saved once A and B are ticked.
    QCOMPARE(IniStore::Load(project.toStdString()).ReadInteger("Count", "N", 0), 2);
    QCOMPARE(w.dialogTitles.last(), QString("Open selvar"));
    // Closing asks too; Cancel keeps the window open.
    w.Tick("C");
    w.prompts->confirmations = {Prompts::Answer::Cancel};
    // With unsaved changes, Cancel makes close return false.
    QVERIFY(!w->close());
  }

  void projectsOnTheCommandLineAndDroppedOpenAsProjects() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", kKeys, Wave);
    const QString project = QString::fromStdString(dir.Path("v.tdx"));
    {
      TestWindow w;
      QVERIFY(w.Open(data));
      w.Tick("C");
      w.prompts->saveAnswers.push_back({project});
      w.Action("SaveProj1")->trigger();
    }
    {
      TestWindow w;
      // A project given as a start argument opens as a project, with its name in the title.
      w.Files().StartWithArguments({project});
      QVERIFY(w.Wait());
      QCOMPARE(w.Slot("C"), 1);
      QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle() + " v.tdx");
    }
    TestWindow w;
    QVERIFY(w.Open(data));
    // Dropping a project on a window that already holds data replaces the view with the project.
    w.Files().DropFiles({project});
    QVERIFY(w.Wait());
    QCOMPARE(w.Slot("C"), 1);
    QCOMPARE(QString::fromStdString(w.Model().files.ProjectName), QString("v.tdx"));
  }

  void projectThatCannotBeWrittenIsNotLeft() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", kKeys, Wave);
    const std::string project = dir.Path("v.tdx");
    TestWindow w;
    QVERIFY(w.Open(data));
    w.Tick("A");
    w.prompts->saveAnswers.push_back({QString::fromStdString(project)});
    w.Action("SaveProj1")->trigger();
    w.Tick("B");
    // Something else now stands where the project was.
    std::filesystem::remove(project);
    std::filesystem::create_directory(project);
    const int dialogs = w.dialogTitles.size();
    w.prompts->confirmations = {Prompts::Answer::Yes};
    w.prompts->confirms = {true};
    w.Files().Open1Click();
    // The failure is reported with the path, no open dialog follows, and the project stays marked
    // modified.
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages[0].contains(QString::fromStdString(project)));
    QCOMPARE(w.dialogTitles.size(), dialogs);
    QVERIFY(w.Model().files.ProjectModified);
    // Removes the directory that was put in place of the project.
    std::filesystem::remove(project);
  }

  void refreshKeepsTheProjectCaption() {
    TempDir dir;
    const std::string data = MakeSignals(dir, "run.res", kKeys, Wave);
    TestWindow w;
    QVERIFY(w.Open(data));
    w.Tick("A");
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("r.tdx"))});
    w.Action("SaveProj1")->trigger();
    // A refresh keeps the project name and the ticked curve, but the title then shows the modified
    // mark.
    w.Files().Refresh1Click();
    QVERIFY(w.Wait());
    QCOMPARE(w->windowTitle(), TSelvarForm::BaseTitle() + " r.tdx*");
    QCOMPARE(w.Slot("A"), 1);
  }
};

QTEST_MAIN(ProjectsTest)
#include "ProjectsTest.moc"
