#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <filesystem>

#include "AppFixture.h"
#include "app/output/DataCommands.h"
#include "app/output/ScriptCommands.h"
#include "app/output/TOptForm.h"

using namespace trendix;
using test::ReadBytes;
using test::TempDir;

namespace {

double Value(int64_t r, int k) { return k == 0 ? 0.5 * static_cast<double>(r) : -1.0 - static_cast<double>(k * r); }
constexpr int kRecords = 5;  // times 0 .. 2

// What the program asked to start.
struct Started {
  QString program;
  QStringList args;
  QString dir;
  int count = 0;
};

// Replaces the process start of the window's script commands.
ScriptCommands& Scripts(TestWindow& w, const QString& tempRoot, Started& started, bool ok = true) {
  auto* s = w.form->findChild<ScriptCommands*>("ScriptCommands");
  if (!s) qFatal("no ScriptCommands");
  s->tempRoot = tempRoot;
  s->startDetached = [&started, ok](const QString& program, const QStringList& args, const QString& dir) {
    started = {program, args, dir, started.count + 1};
    return ok;
  };
  return *s;
}

QStringList Entries(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

bool HaveMatplotlib() {
  return QFileInfo::exists("/usr/bin/python3") &&
         QProcess::execute("/usr/bin/python3", {"-c", "import matplotlib, numpy"}) == 0;
}

}  // namespace

class ScriptExportTest : public QObject {
  Q_OBJECT
  TempDir dir_;
  std::string file_;

 private slots:
  void initTestCase() { file_ = MakeSignals(dir_, "sig.res", {"A", "B"}, Value, kRecords); }

  // The interpreter of the options gets the script and the table as two
  // arguments (no shell), from a folder of their own; the script runs with
  // python3 and matplotlib, a hostile axis title runs nothing, and the
  // files and the folder go when the figure is closed.
  void pythonExportStartsTheInterpreterOnTheTwoFiles() {
    TempDir tmp;
    const QString root = QString::fromStdString(tmp.Dir().string());
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Tick("B");
    const std::string mark = tmp.Path("MARK");
    w.Model().axes.valueTitle = "\"); import os; os.system(\"touch " + mark + "\") #";
    w.Model().options.PythonExe = "/opt/my python/python3";
    Started started;
    Scripts(w, root, started);
    QVERIFY(w.Action("PyPlot")->isEnabled());
    w.Action("PyPlot")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(started.count, 1);
    QCOMPARE(started.program, QString("/opt/my python/python3"));
    QCOMPARE(started.args.size(), 2);
    const QString folder = started.dir;
    QCOMPARE(QFileInfo(folder).dir().path(), QDir(root).path());
    QVERIFY(QFileInfo(folder).fileName().startsWith("trendix-plot-"));
    QCOMPARE(started.args, QStringList({folder + "/plot.pyw", folder + "/plot.dat"}));
    const std::string table = ReadBytes(started.args[1].toStdString());
    QVERIFY(table.rfind("    \"Tau\"      A                 B                 \r\n", 0) == 0);
    QVERIFY2(table.find("    2.000000   2.000000000E+00  -5.000000000E+00\r\n") != std::string::npos, table.c_str());
    const std::string script = ReadBytes(started.args[0].toStdString());
    QVERIFY(script.find("plt.ylim(") != std::string::npos);

    // A second export never shares the first one's files; "SaveData for
    // Grapher" quotes the names.
    w.form->findChild<DataCommands*>()->Settings().CheckGRF = true;
    Started again;
    Scripts(w, root, again);
    w.Action("PyPlot")->trigger();
    QVERIFY(w.WaitWork());
    QVERIFY(again.dir != folder);
    QVERIFY(ReadBytes(again.args[1].toStdString()).rfind("    \"Tau\"      \"A\"               \"B\"", 0) == 0);
    QCOMPARE(Entries(root).size(), 2);

    if (!HaveMatplotlib()) QSKIP("matplotlib for /usr/bin/python3 is missing (Debian package python3-matplotlib)");
    QProcess py;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TRENDIX_PYPLOT_SAVE", QString::fromStdString(tmp.Path("figure.png")));
    py.setProcessEnvironment(env);
    py.setWorkingDirectory(folder);
    py.start("/usr/bin/python3", started.args);
    QVERIFY(py.waitForFinished(60000));
    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
    QVERIFY(QFileInfo::exists(QString::fromStdString(tmp.Path("figure.png"))));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(mark)));
    QVERIFY(!QFileInfo::exists(folder));
  }

  // The interpreter set in Options; when it does not start the user is
  // told and nothing stays.
  void pythonThatCannotStartLeavesNothing() {
    TempDir tmp;
    const QString root = QString::fromStdString(tmp.Dir().string());
    TestWindow w;
    QVERIFY(w.Open(file_));
    QCOMPARE(w.Model().options.PythonExe, std::string("python3"));
    QTimer::singleShot(0, [&w] {
      auto* form = w->findChild<TOptForm*>("OptForm");
      QVERIFY(form && form->isVisible());
      QCOMPARE(form->findChild<QLineEdit*>("PythonExe")->text(), QString("python3"));
      form->findChild<QLineEdit*>("PythonExe")->setText(" no-such-python ");
      form->findChild<QPushButton*>("Button1")->click();
    });
    w.Action("Options1")->trigger();
    Started started;
    Scripts(w, root, started, false);
    w.Action("PyPlot")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(started.count, 1);
    QCOMPARE(started.program, QString("no-such-python"));
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages[0].startsWith("The Python interpreter \"no-such-python\" could not be started"));
    QVERIFY(Entries(root).isEmpty());
  }

  // The real start of a program that is not there fails, and says so.
  void pythonMissingForReal() {
    TempDir tmp;
    const QString root = QString::fromStdString(tmp.Dir().string());
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.form->findChild<ScriptCommands*>("ScriptCommands")->tempRoot = root;
    w.Model().options.PythonExe = tmp.Path("no such python");
    w.Action("PyPlot")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages[0].contains("could not be started"));
    QVERIFY(Entries(root).isEmpty());
  }

  // No curve drawn: the table holds the times, the figure its own Y range.
  void pythonWithoutCurves() {
    TempDir tmp;
    TestWindow w;
    QVERIFY(w.Open(file_));
    Started started;
    Scripts(w, QString::fromStdString(tmp.Dir().string()), started);
    w.Action("PyPlot")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(ReadBytes(started.args[1].toStdString()).substr(0, 34),
             std::string("    \"Tau\"      \r\n    0.000000\r\n   "));
    const std::string script = ReadBytes(started.args[0].toStdString());
    QVERIFY(script.find("plt.ylim(") == std::string::npos);
    QVERIFY(script.find("plt.xlim(0,2)") != std::string::npos);
  }

  // Prepare GRF... goes through the save dialog; the script and one file
  // per curve; saving again asks about the script only.
  void grapherThroughTheSaveFlow() {
    TempDir out;
    TestWindow w;
    QVERIFY(w.Open(file_));
    QVERIFY(!w.Action("PrepGRF")->isEnabled());
    w.Tick("A");
    w.Tick("B");
    QVERIFY(w.Action("PrepGRF")->isEnabled());
    const QString target = QString::fromStdString(out.Path("qzx_grf"));
    w.prompts->saveAnswers.push_back({target, 1});
    w.Action("PrepGRF")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.prompts->saveTitles, QStringList{"Prepare file to Grapher script format..."});
    QCOMPARE(w.prompts->saveProposed, QStringList{"qzx_grf"});
    const std::string yTitle = w.Model().axes.valueTitle;
    QCOMPARE(ReadBytes(out.Path("qzx_grf.xxx")),
             "QZX\r\nBEGIN\r\n" + file_ + "\r\nLINE\r\n\xC2\xF0\xE5\xEC\xFF, \xF1\r\n" + yTitle + "\r\nA\r\n\"" +
                 out.Path("A.dat") + "\"\r\nB\r\n\"" + out.Path("B.dat") + "\"\r\nEND\r\nEOF\r\n");
    QCOMPARE(ReadBytes(out.Path("B.dat")).substr(0, 48),
             std::string("    Tau       B\r\n    0.00000  -1.000000000E+00\r\n"));
    QVERIFY(w.messages.isEmpty());

    w.prompts->saveAnswers.push_back({target, 1});
    w.prompts->confirms.push_back(true);
    w.Action("PrepGRF")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.prompts->questions,
             QStringList{"Do you really want to rewrite existing file " + target + ".xxx?"});
    QCOMPARE(out.Files().size(), size_t(3));
  }

  // A legend text of a compare that would break the script's lines is
  // refused by name.
  void grapherRefusesALegendWithALineBreak() {
    TempDir out;
    TestWindow w;
    QVERIFY(w.Compare(file_, file_));
    w.Tick("B");
    w.Model().legend.titles.resize(3);
    w.Model().legend.titles[2] = "two\nlines";
    w.prompts->saveAnswers.push_back({QString::fromStdString(out.Path("g")), 1});
    w.Action("PrepGRF")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].startsWith("Curve 2 (B): its legend text holds a line break"), qPrintable(w.messages[0]));
    QVERIFY(out.Files().empty());
  }
};

QTEST_MAIN(ScriptExportTest)
#include "ScriptExportTest.moc"
