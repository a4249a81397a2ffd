#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "AppFixture.h"
#include "app/output/TAboutBox.h"
#include "app/output/ToolCommands.h"

using namespace trendix;
using test::TempDir;

// Help, About, "Run" and "Calculator": what the window starts outside goes
// through the prompts, which record it here; nothing is started.
class ToolsTest : public QObject {
  Q_OBJECT

  static void WriteFile(const QString& path, const QByteArray& text, bool executable = false) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
  }
  // Closes the next modal dialog once it is up and tells its name.
  static QString* CloseNextModal() {
    auto* name = new QString;
    QTimer::singleShot(0, [name] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        *name = m->objectName();
        m->close();
      }
    });
    return name;
  }

 private slots:
  void helpComesFromTheStartFolderThenWithTheProgram() {
    TempDir start, empty;
    const QString before = QDir::currentPath();
    const QString page = QString::fromStdString(start.Path("HelpTrendix.html"));
    WriteFile(page, "<html><body>help</body></html>");
    // Started from another folder, the page of that folder is shown.
    QDir::setCurrent(QString::fromStdString(start.Dir().string()));
    {
      TestWindow w;
      QCOMPARE(w.Action("Help1")->shortcut(), QKeySequence(Qt::Key_F1));
      w.Action("Help1")->trigger();
      QCOMPARE(w.prompts->openedUrls, QList<QUrl>{QUrl::fromLocalFile(page)});
    }
    // None there: the page the build puts beside the program.
    QDir::setCurrent(QString::fromStdString(empty.Dir().string()));
    {
      TestWindow w;
      w.Action("Help1")->trigger();
      const QString beside = QCoreApplication::applicationDirPath() + "/HelpTrendix.html";
      QVERIFY(QFileInfo::exists(beside));
      QCOMPARE(w.prompts->openedUrls, QList<QUrl>{QUrl::fromLocalFile(beside)});
      // No page anywhere is said; a page no program shows is said too.
      w->findChild<ToolCommands*>()->helpFolders = {QString::fromStdString(empty.Dir().string())};
      w.Action("Help1")->trigger();
      QCOMPARE(w.prompts->openedUrls.size(), 1);
      QCOMPARE(w.prompts->informs.size(), 1);
      QVERIFY2(w.prompts->informs.front().startsWith("The help page HelpTrendix.html is not in "),
               qPrintable(w.prompts->informs.front()));
      w.prompts->startsSucceed = false;
      w->findChild<ToolCommands*>()->helpFolders = {QString::fromStdString(start.Dir().string())};
      w.Action("Help1")->trigger();
      QCOMPARE(w.prompts->informs.last(), "No program to show " + page + ".");
    }
    QDir::setCurrent(before);
  }

  void aboutBox() {
    TestWindow w;
    QCOMPARE(w.Find<QMenu>("HelpMenu")->actions(), (QList<QAction*>{w.Action("Help1"), w.Action("About1")}));
    w.Action("About1")->trigger();
    QCOMPARE(w.prompts->dialogsShown, QStringList{"AboutBox"});
    auto* box = w->findChild<TAboutBox*>("AboutBox");
    QCOMPARE(box->windowTitle(), QString("About..."));
    QCOMPARE(box->minimumSize(), QSize(280, 120));
    QCOMPARE(box->maximumSize(), QSize(280, 120));
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(TAboutBox::Lines().front(), QString("Trendix " TRENDIX_VERSION));
    // The picture and lines are drawn: more than the white page.
    const QImage page = box->findChild<QLabel*>("AboutPicture")->pixmap().toImage();
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) inked += page.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY2(inked > 500, qPrintable(QString::number(inked)));
  }

  void runStartsTheChosenProgramInItsFolder() {
    TempDir dir;
    TestWindow w;
    auto* run = w.Find<QToolButton>("RunBtn");
    QCOMPARE(run->toolTip(), QString("Run"));
    // Nothing set: the message, then the Options.
    QString* shown = CloseNextModal();
    run->click();
    QCOMPARE(w.prompts->informs, QStringList{"Set Executable File name."});
    QCOMPARE(*shown, QString("OptForm"));
    delete shown;
    QVERIFY(w.prompts->started.isEmpty());

    // A program in a folder with blanks in its name: the path as one argument, no shell.
    const QString folder = QString::fromStdString(dir.Path("my tools"));
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + "/run me's \"tool\".sh";
    WriteFile(program, "#!/bin/sh\n", true);
    w.Ctx().Options().ExecFile = program.toStdString();
    w.Ctx().Publish({});
    QCOMPARE(run->toolTip(), QString("Run run me's \"tool\".sh"));
    run->click();
    QCOMPARE(w.prompts->started.size(), 1);
    QCOMPARE(w.prompts->started[0].program, program);
    QCOMPARE(w.prompts->started[0].arguments, QStringList{});
    QCOMPARE(w.prompts->started[0].workDir, folder);
    // A document opens with the desktop's program for it.
    const QString doc = folder + "/notes.txt";
    WriteFile(doc, "notes\n");
    w.Ctx().Options().ExecFile = doc.toStdString();
    run->click();
    QCOMPARE(w.prompts->openedUrls, QList<QUrl>{QUrl::fromLocalFile(doc)});
    // A start that fails is said.
    w.prompts->startsSucceed = false;
    w.Ctx().Options().ExecFile = program.toStdString();
    run->click();
    QCOMPARE(w.prompts->informs.last(), "Cannot start " + program + ".");
  }

  void calculatorIsTheFirstOnThePath() {
    TempDir a, b, none;
    const QByteArray path = qgetenv("PATH");
    for (const char* name : {"xcalc", "kcalc"}) WriteFile(QString::fromStdString(b.Path(name)), "#!/bin/sh\n", true);
    WriteFile(QString::fromStdString(a.Path("galculator")), "#!/bin/sh\n", true);
    TestWindow w;
    auto* calc = w.Find<QToolButton>("CalcBtn");
    // kcalc comes before galculator and xcalc, whichever folder holds it.
    qputenv("PATH", QByteArray::fromStdString(a.Dir().string() + ":" + b.Dir().string()));
    calc->click();
    qputenv("PATH", QByteArray::fromStdString(none.Dir().string()));
    calc->click();
    qputenv("PATH", path);
    QCOMPARE(w.prompts->started.size(), 1);
    QCOMPARE(w.prompts->started[0].program, QString::fromStdString(b.Path("kcalc")));
    QCOMPARE(w.prompts->started[0].arguments, QStringList{});
    QCOMPARE(w.prompts->informs.size(), 1);
    QVERIFY2(w.prompts->informs[0].startsWith("No calculator found on the PATH (looked for gnome-calculator, kcalc"),
             qPrintable(w.prompts->informs[0]));
  }

  void toolButtonsFollowTheirCommands() {
    TempDir dir;
    TestWindow w;
    // Each button beside the command it repeats; "" for those always there.
    const std::pair<const char*, const char*> buttons[] = {
        {"OpenBtn", "Open1"},      {"OpenProjBtn", "OpenProj1"}, {"SaveBtn", "SaveProj1"}, {"PlotBtn", "Saveplot1"},
        {"DataBtn", "Savedata1"},  {"ClipBtn", "ToClipboard1"},  {"RunBtn", ""},           {"CalcBtn", ""}};
    auto check = [&](const char* when) {
      for (const auto& [button, action] : buttons) {
        const bool on = w.Find<QToolButton>(button)->isEnabled();
        const bool want = *action ? w.Action(action)->isEnabled() : true;
        QVERIFY2(on == want, qPrintable(QString("%1 %2").arg(button, when)));
      }
    };
    check("at start");
    QVERIFY(!w.Find<QToolButton>("PlotBtn")->isEnabled());
    QVERIFY(w.Open(MakeSignals(dir, "run.res", {"A"}, [](int64_t r, int) { return double(r); })));
    check("loaded");
    QVERIFY(w.Find<QToolButton>("SaveBtn")->isEnabled());
    w.Tick("A");
    check("drawn");
    QVERIFY(w.Find<QToolButton>("PlotBtn")->isEnabled() && w.Find<QToolButton>("DataBtn")->isEnabled());
  }
};

QTEST_MAIN(ToolsTest)
#include "ToolsTest.moc"
