/*
 * Tests the window's data-export commands (Save data, Save all data, Convert, and the list's
 * right-click popup) by driving a TestWindow and comparing what it writes with the command-line
 * tool's output for the same choices. Before triggering an action, each slot queues its canned
 * answers in w.prompts: save names with a filter index, confirm replies and dialog scripts. The
 * prompts take these in queue order. WaitWork then waits for the work, and the slots treat its
 * result as success or failure. initTestCase builds one three-parameter run that several slots
 * reopen, while the others build their own runs in a local TempDir.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>

#include "AppFixture.h"
#include "RunCli.h"
#include "app/plot/TLineForm.h"
#include "core/results/ConvertCommand.h"
#include "core/util/NumberFormat.h"

using namespace trendix;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace {

// Sample generator handed to MakeSignals. For k equal to 1 the value falls by 0.25 per record;
// otherwise it is 1000*k plus r squared, which keeps the columns apart. For example, Value(2, 1) =
// -0.5 and Value(2, 2) = 2004. The square r*r is formed in int64_t before the conversion to
// double.
double Value(int64_t r, int k) { return k == 1 ? -0.25 * static_cast<double>(r) : 1000.0 * k + static_cast<double>(r * r); }

constexpr int kRecords = 21;  // times 0 .. 10 in steps of 0.5

// Drives "Save data settings": sets what the test wants, then OK.
std::function<void(QDialog&)> SaveSettings(bool clip = false, const QString& shift = {}, bool grapher = false) {
  // The arguments are captured by value because the script runs later, when the settings dialog
  // opens. With clip false the scale choice stays as the dialog opened it, and an empty shift
  // leaves the tau-shift box alone. CheckGRF is set on every call, to true or false.
  return [=](QDialog& d) {
    if (clip) d.findChild<QRadioButton*>("ClipScale")->setChecked(true);
    if (!shift.isEmpty()) {
      d.findChild<QCheckBox*>("CheckTauShift")->setChecked(true);
      d.findChild<QLineEdit*>("EditTauShift")->setText(shift);
    }
    d.findChild<QCheckBox*>("CheckGRF")->setChecked(grapher);
    d.findChild<QPushButton*>("OkButton")->click();
  };
}

// The extra arguments go after the fixed export, input and -o output ones. A non-zero status only
// logs the tool's error text; the caller still compares whatever ReadBytes returns for out, so a
// failed run shows up as a mismatch.
std::string CliExport(const std::string& in, const std::string& out, std::vector<std::string> extra) {
  std::vector<std::string> args = {"export", in, "-o", out};
  args.insert(args.end(), extra.begin(), extra.end());
  const test::CliRun r = test::RunCli(TRENDIX_CLI, args);
  if (r.status != 0) qWarning("cli: %s", r.err.c_str());
  return ReadBytes(out);
}

// Files of a folder that are not the ones named: what a write left behind.
QStringList Leftovers(const TempDir& dir, const QStringList& known) {
  // Names are compared exactly, so any temporary or renamed file beside the known ones lands in
  // the result. An empty list means the folder holds only the known files.
  QStringList extra;
  for (const std::string& f : dir.Files())
    if (!known.contains(QString::fromStdString(f))) extra << QString::fromStdString(f);
  return extra;
}

}  // namespace

// dir_ lives as long as the test object, so the run at file_ stays in place for every slot.
class DataExportTest : public QObject {
  Q_OBJECT
  TempDir dir_;
  std::string file_;

 private slots:
  // Runs once before the slots and builds the shared run with parameters A, B and C over kRecords
  // records.
  void initTestCase() { file_ = MakeSignals(dir_, "sig.res", {"A", "B", "C"}, Value, kRecords); }

  // The window's table equals the command-line tool's export of the same
  // choice, for each layout and read mode and for a text table.
  void saveAsDataMatchesTheCliExport_data() {
    // Each row picks a file layout, the window's read mode, and whether the input is first turned
    // into a text table by the CLI.
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("seek");
    QTest::addColumn<bool>("table");
    QTest::newRow("binary, total") << int(SelvarLayout::Binary) << false << false;
    QTest::newRow("binary, seek") << int(SelvarLayout::Binary) << true << false;
    QTest::newRow("unformatted, seek") << int(SelvarLayout::Unformatted) << true << false;
    QTest::newRow("old segmented, total") << int(SelvarLayout::OldSegmented) << false << false;
    QTest::newRow("text table") << int(SelvarLayout::Binary) << true << true;
  }
  void saveAsDataMatchesTheCliExport() {
    QFETCH(int, layout);
    QFETCH(bool, seek);
    QFETCH(bool, table);
    TempDir dir;
    std::string in = MakeSignals(dir, "run.res", {"A", "B", "C"}, Value, kRecords, 0.5, 0.0, SelvarLayout(layout));
    // For the text-table row, the CLI exports the run with no parameters chosen and the window
    // opens that .dat instead.
    if (table) {
      const std::string dat = dir.Path("run.dat");
      CliExport(in, dat, {});
      in = dat;
    }
    TestWindow w;
    w.Model().options.readMode.mode = seek ? ReadModeOption::Seek : ReadModeOption::Total;
    QVERIFY(w.Open(in));
    w.Tick("C");
    w.Tick("B");
    QVERIFY(w.Action("Savedata1")->isEnabled());
    w.answers.clear();
    // The answer has no extension; with filter 1 the window writes out.dat, which is the file read
    // below.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("out")), 1});
    // Default settings: the scale choice as opened, no shift, no grapher header.
    w.prompts->dialogScripts.push_back(SaveSettings());
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(w.prompts->saveTitles, QStringList{"Save data as..."});
    QCOMPARE(w.prompts->saveProposed, QStringList{"B"});  // the row ticked last
    QCOMPARE(w.prompts->saveFilters, QList<int>{1});
    const std::string mine = ReadBytes(dir.Path("out.dat"));
    // The CLI gets the parameters in tick order, C then B, so its column order matches the
    // window's and the bytes can compare equal.
    const std::string cli = CliExport(in, dir.Path("cli.dat"), {"--param", "C", "--param", "B"});
    QVERIFY(!mine.empty());
    QCOMPARE(mine, cli);
    QCOMPARE(w.messages, QStringList{});
    // A successful save also stores the chosen folder, with a trailing slash, as the output
    // directory.
    QCOMPARE(QString::fromStdString(w.Model().files.OutDir), QString::fromStdString(dir.Dir().string() + "/"));
  }

  void settingsClipShiftAndGrapherMatchTheCli() {
    TempDir dir;
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Model().axes.timeMin = 2.2;  // the visible time range
    w.Model().axes.timeMax = 6.0;
    // The name already ends in .txt and filter 2 is used, so the file is read back under that
    // exact name.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("clip.txt")), 2});
    // Clip to the visible range, shift tau by -1.5 and add the grapher header. The CLI gets the
    // same range as --from 2.2 --to 6 plus the same shift, so the outputs must agree byte for
    // byte.
    w.prompts->dialogScripts.push_back(SaveSettings(true, "-1.5", true));
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(ReadBytes(dir.Path("clip.txt")),
             CliExport(file_, dir.Path("cli.txt"),
                       {"--param", "A", "--from", "2.2", "--to", "6", "--shift", "-1.5", "--grapher"}));

    // The visible range right of all data: the header and no rows.
    w.Model().axes.timeMin = 50;
    w.Model().axes.timeMax = 60;
    // Times 50 to 60 lie past the last record at time 10, so clipping keeps no rows and only the
    // CRLF-ended header line is written.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("right")), 1});
    w.prompts->dialogScripts.push_back(SaveSettings(true));
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    QCOMPARE(ReadBytes(dir.Path("right.dat")), std::string("    Tau        A                 \r\n"));
  }

  void settingsDialogChecksTheShiftAndCancelsOnClose() {
    TempDir dir;
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("t.dat")), 1});
    // The comma in "1,5" is not accepted as a shift. OK leaves the dialog open with result
    // Rejected and an inform message, and closing it afterwards cancels the whole save.
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      d.findChild<QCheckBox*>("CheckTauShift")->setChecked(true);
      d.findChild<QLineEdit*>("EditTauShift")->setText("1,5");
      d.findChild<QPushButton*>("OkButton")->click();  // refused: stays open
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QVERIFY(d.findChild<QLineEdit*>("EditTauShift")->isEnabled());
      d.show();
      d.close();  // the title bar's close button
      QVERIFY(d.isHidden());
    });
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    // One inform and a single dialog shown: the refused OK did not reopen the dialog, and nothing
    // was written.
    QCOMPARE(w.prompts->informs, QStringList{"Check tau shift value format."});
    QVERIFY(!QFile::exists(QString::fromStdString(dir.Path("t.dat"))));
    QCOMPARE(w.prompts->dialogsShown, QStringList{"SaveModForm"});
    // A second save after the close is cancelled again when the dialog is closed.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("t.dat")), 1});
    // Ticking a box and then closing is still a cancel, so t.dat must again be absent.
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      d.findChild<QCheckBox*>("CheckGRF")->setChecked(true);  // a tick alone is no OK
      d.show();
      d.close();
    });
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    QVERIFY(!QFile::exists(QString::fromStdString(dir.Path("t.dat"))));
  }

  void overwriteAsksAndNoOpensTheDialogAgain() {
    TempDir dir;
    const std::string target = dir.Path("old.dat");
    WriteBytes(target, "the old table\r\n");
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    // "RUN.DAT" with *.dat becomes RUN.DAT.dat; "old" becomes old.dat, which exists.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("old")), 1});
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("old.dat")), 1});
    // The first answer maps to the existing old.dat and gets No, which reopens the save dialog.
    // The second gets Yes, and only then does the settings dialog appear and the file get
    // overwritten.
    w.prompts->confirms = {false, true};
    w.prompts->dialogScripts.push_back(SaveSettings());
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    // The question quotes the full path of the target, and the same text is asked both times.
    const QString q = "Do you really want to rewrite existing file " + QString::fromStdString(target) + "?";
    QCOMPARE(w.prompts->questions, (QStringList{q, q}));
    QCOMPARE(w.prompts->saveTitles.size(), 2);                 // No opened the same dialog again
    QCOMPARE(w.prompts->saveProposed.back(), QString("old"));  // as typed
    QCOMPARE(w.prompts->dialogsShown.size(), 1);              // settings only after the Yes
    QCOMPARE(ReadBytes(target), CliExport(file_, dir.Path("cli.dat"), {"--param", "A"}));
    // The overwrite leaves no backup or temporary file next to the target.
    QCOMPARE(Leftovers(dir, {"old.dat", "cli.dat"}), QStringList{});

    // A failing write (the folder is gone) leaves nothing and says why.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("gone/x.dat")), 1});
    // The folder "gone" does not exist, so the write fails. WaitWork then reports failure, and a
    // single message names the path.
    w.prompts->dialogScripts.push_back(SaveSettings());
    w.Action("Savedata1")->trigger();
    QVERIFY(!w.WaitWork());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(w.messages.front().contains("gone/x.dat"));
  }

  void theOpenRunIsNeverOverwritten() {
    TempDir dir;
    const std::string run = MakeSignals(dir, "keep.dat.res", {"A"}, Value, kRecords);
    const std::string before = ReadBytes(run);
    TestWindow w;
    QVERIFY(w.Open(run));
    w.Tick("A");
    // The answer names the open run itself. It is refused with no overwrite question and a second
    // save title, and the run's bytes stay as they were.
    w.prompts->saveAnswers.push_back({QString::fromStdString(run), 3});
    w.Action("Savedata1")->trigger();
    QCOMPARE(w.prompts->saveTitles.size(), 2);  // asked for another name
    QCOMPARE(w.prompts->questions, QStringList{});
    QCOMPARE(ReadBytes(run), before);
  }

  void comparePairTableWithoutAndWithCriteria() {
    TempDir dir;
    const std::string a = MakeSignals(dir, "a.res", {"A", "B"}, Value, kRecords);
    const std::string b = MakeSignals(dir, "b.res", {"A", "B"}, [](int64_t r, int k) { return Value(r, k) * 1.5; },
                                      kRecords);
    TestWindow w;
    // b holds a's values times 1.5, so the pair tables can be checked against known numbers.
    QVERIFY(w.Compare(a, b));
    w.Tick("A");
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("pair")), 1});
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    // A compare saves straight away; the settings dialog is never shown.
    QCOMPARE(w.prompts->dialogsShown, QStringList{});  // no settings dialog in a compare
    const std::string pair = ReadBytes(dir.Path("pair.dat"));
    QVERIFY2(pair.starts_with("    Tau        a.res             b.res\r\n"), pair.substr(0, 60).c_str());
    QVERIFY(pair.find("    0.500000   1.250000000E-01   1.875000000E-01\r\n") == std::string::npos);
    // At tau 0.5 (r = 1), A is Value(1, 0) = 1 in a.res and 1.5 in b.res. That line must be
    // present and the other line absent.
    QVERIFY(pair.find("    0.500000   1.000000000E+00   1.500000000E+00\r\n") != std::string::npos);

    // Graded: the criteria line heads the table.
    w.prompts->dialogScripts.push_back([](QDialog& d) { d.findChild<QPushButton*>("Button1")->click(); });
    // The grading dialog is answered with Button1, and after grading A is ticked again for the
    // save.
    w.Action("FFTButton1")->trigger();
    QVERIFY(w.WaitWork());
    w.Tick("A");
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("pair.dat")), 1});
    // pair.dat exists from the first save, so the overwrite question gets Yes.
    w.prompts->confirms = {true};
    w.Action("Savedata1")->trigger();
    QVERIFY(w.WaitWork());
    const std::string graded = ReadBytes(dir.Path("pair.dat"));
    const CompareRunResult& cr = *w.Model().Session()->Criteria;
    const size_t colA = static_cast<size_t>(w.Model().ColumnOfRow(w.RowOf("A")));
    // Expected head: ten spaces, the RMS and FFT values of A's column as FormatValueRound prints
    // them, then the table header behind a '#'.
    const std::string line = std::string(10, ' ') + "   RMS = " + FormatValueRound(cr.RmsResult[colA]) +
                             " %   FFT = " + FormatValueRound(cr.FftResult[colA]) + "\r\n#   Tau        a.res";
    // An RMS above 1 shows that the 1.5 scaling was graded as a difference, so the line checked
    // below carries real values.
    QVERIFY(cr.RmsResult[colA] > 1.0);
    QVERIFY2(graded.starts_with(line), graded.substr(0, 80).c_str());

    // "Save all data" of the compare: the per-parameter pair tables with each row's criteria.
    TempDir out;
    // Yes to the save-all question. The chosen name x only supplies the folder.
    w.prompts->confirms = {true};
    w.prompts->saveAnswers.push_back({QString::fromStdString(out.Path("x")), 1});
    w.Action("DataAll1")->trigger();
    QVERIFY(w.WaitWork());
    // One file per parameter, named after it.
    QCOMPARE(out.Files(), (std::vector<std::string>{"A.dat", "B.dat"}));
    const std::string tableA = ReadBytes(out.Path("A.dat"));
    // The per-parameter table's header is spaced differently from the single pair table, so it is
    // spelled out separately here.
    QVERIFY2(tableA.starts_with(std::string(10, ' ') + "   RMS = " + FormatValueRound(cr.RmsResult[colA]) +
                                " %   FFT = " + FormatValueRound(cr.FftResult[colA]) + "\r\n#   Tau       a.res"),
             tableA.substr(0, 80).c_str());
  }

  void saveAllDataNamesCollidingStemsApart() {
    TempDir dir, out;
    // "A.B" and "A_B" both have the stem A_B.
    const std::string run = MakeSignals(dir, "st.res", {"A.B", "A_B", "Z"}, Value, kRecords);
    TestWindow w;
    QVERIFY(w.Open(run));
    w.Tick("Z");
    // The first series is recorded so the chart can be checked as unchanged after saving all data.
    const std::vector<double> drawn = w.Chart()->SeriesValues(1);
    w.prompts->confirms = {true};
    // Filter 2 makes every written table a .txt file.
    w.prompts->saveAnswers.push_back({QString::fromStdString(out.Path("anything")), 2});
    w.Action("DataAll1")->trigger();
    QVERIFY(w.WaitWork());
    // The question counts every parameter in the run, ticked or not.
    QCOMPARE(w.prompts->questions, QStringList{"Do you really want to save all 3 data parameters?"});
    QCOMPARE(w.prompts->saveTitles, QStringList{"Save all data..."});
    QCOMPARE(w.prompts->saveProposed, QStringList{"A_B"});
    // The second parameter that wants the A_B stem gets the _2 suffix, and the log notes the
    // rename.
    QCOMPARE(out.Files(), (std::vector<std::string>{"A_B.txt", "A_B_2.txt", "Z.txt"}));
    // Each table holds its own parameter.
    QVERIFY(ReadBytes(out.Path("A_B.txt")).find("A.B") != std::string::npos);
    // The trailing space in "A_B " keeps this search from matching the "A_B" inside other text.
    QVERIFY(ReadBytes(out.Path("A_B_2.txt")).find("A_B ") != std::string::npos);
    QVERIFY(w.Log().join('\n').contains(">> A_B: A_B.txt is taken, saved as A_B_2.txt"));
    // The chart shows what it showed before, and the strip is gone.
    QCOMPARE(w.Chart()->SeriesValues(1), drawn);
    QVERIFY(!w.Find<QWidget>("ProgressStrip")->isVisible());
    // A No to the question ends the command.
    w.prompts->confirms = {false};
    w.Action("DataAll1")->trigger();
    // With a No, the save dialog is never opened, so there is still only one save title.
    QCOMPARE(w.prompts->saveTitles.size(), 1);
  }

  void saveAllDataCancelLeavesWholeFilesOnly() {
    TempDir dir, out;
    std::vector<std::string> keys;
    // 200 parameters of 2000 records each keep the save busy long enough for Cancel to interrupt
    // it.
    for (int i = 0; i < 200; ++i) keys.push_back("K" + std::to_string(1000 + i));
    const std::string run = MakeSignals(dir, "many.res", keys, Value, 2000);
    // A file already in the output folder under one of the names to be written must come through
    // the cancel untouched.
    WriteBytes(out.Path("K1199.dat"), "old\r\n");
    TestWindow w;
    QVERIFY(w.Open(run));
    w.prompts->confirms = {true};
    w.prompts->saveAnswers.push_back({QString::fromStdString(out.Path("x")), 1});
    w.Action("DataAll1")->trigger();
    // Working right after the trigger shows the save runs in the background, with the progress
    // strip and Cancel usable meanwhile.
    QVERIFY(w.Ctx().Working());
    QVERIFY(w.Find<QWidget>("ProgressStrip")->isVisibleTo(w.form.get()));
    w.Find<QPushButton>("CancelButton")->click();
    QVERIFY(!w.WaitWork());
    const std::vector<std::string> files = out.Files();
    // The cancel stops the save part way, leaving fewer than 200 files, and each one is a finished
    // .dat.
    QVERIFY(files.size() < 200);
    for (const std::string& f : files) QVERIFY2(f.ends_with(".dat"), f.c_str());  // no temporary file
    QCOMPARE(ReadBytes(out.Path("K1199.dat")), std::string("old\r\n"));
  }

  void convertNamesRenamedColumnsInTheLog() {
    TempDir dir;
    // The header quotes a column name that contains a space; the convert must log the name it
    // writes instead.
    test::WriteBytes(dir.Path("t.dat"), "Time \"A B\" C\n0 1 2\n1 2 3\n");
    TestWindow w;
    QVERIFY(w.Open(dir.Path("t.dat")));
    // Filter 3 with a .bin name writes the converted file.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("conv.bin")), 3});
    w.Action("Convert1")->trigger();
    QVERIFY(w.WaitWork());
    QVERIFY2(w.Log().contains(">> renamed column 1: \"A B\" is written as \"A_B\""), qPrintable(w.Log().join('|')));
  }

  void convertWritesTheBinaryLayout_data() {
    QTest::addColumn<bool>("table");
    QTest::newRow("old segmented (CB)") << false;
    QTest::newRow("text table (CT)") << true;
  }
  void convertWritesTheBinaryLayout() {
    QFETCH(bool, table);
    TempDir dir;
    std::string in = MakeSignals(dir, "old.res", {"A", "B"}, Value, kRecords, 0.5, 0.0, SelvarLayout::OldSegmented);
    if (table) {
      in = dir.Path("t.dat");
      CliExport(dir.Path("old.res"), in, {});
    }
    TestWindow w;
    // Total mode is set before Open so that the window reads the file with it.
    w.Model().options.readMode.mode = ReadModeOption::Total;
    QVERIFY(w.Open(in));
    QVERIFY(w.Action("Convert1")->isEnabled());
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("conv.bin")), 3});
    w.Action("Convert1")->trigger();
    QVERIFY2(w.WaitWork(), qPrintable(w.messages.join('|') + w.details.join('|') + w.prompts->informs.join('|')));
    QCOMPARE(w.prompts->saveTitles, QStringList{"Convert file to binary format..."});
    // The proposed name is the input's file name with .bin appended.
    QCOMPARE(w.prompts->saveProposed, QStringList{QString::fromStdString(table ? "t.dat.bin" : "old.res.bin")});
    QCOMPARE(w.prompts->saveFilters, QList<int>{3});
    QCOMPARE(w.prompts->informs, QStringList{kConvertedMessage});
    const test::CliRun r = test::RunCli(TRENDIX_CLI, {"convert", in, dir.Path("cli.bin")});
    QCOMPARE(r.status, 0);
    // The window's converted bytes must equal the CLI convert of the same input.
    QCOMPARE(ReadBytes(dir.Path("conv.bin")), ReadBytes(dir.Path("cli.bin")));

    // The source gone: a numbered message and no file.
    if (!table) {
      // Removing the opened run makes the next convert fail: one message, details mentioning a
      // code, and no output file.
      std::filesystem::remove(in);
      w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("none.bin")), 3});
      w.Action("Convert1")->trigger();
      w.WaitWork();
      QCOMPARE(w.messages.size(), 1);
      QVERIFY(w.details.front().contains("code"));
      QVERIFY(!QFile::exists(QString::fromStdString(dir.Path("none.bin"))));
    }
  }

  void popupCopiesKeyNameDataAndTau() {
    TempDir dir;
    const std::string dat = dir.Path("tab.dat");
    // An export with no parameters chosen gives a text table of all three, which the window opens
    // below.
    CliExport(file_, dat, {});
    TestWindow w;
    QVERIFY(w.Open(dat));
    const int row = w.RowOf("B");
    // The right button opens the popup at the row; "F(Par)", whose window
    // is not there yet, stays hidden.
    const QRect r = w.List()->visualRect(w.Index(row));
    // A right press at the centre of B's row opens the popup for that row.
    QTest::mousePress(w.List()->viewport(), Qt::RightButton, {}, r.center());
    auto* menu = w.form->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu->isVisible());
    QStringList shown;
    for (QAction* a : menu->actions())
      if (a->isVisible()) shown << a->text();
    // Only visible actions are collected, so hidden entries such as F(Par) drop out.
    QCOMPARE(shown, (QStringList{"A*Par+B", "Line Properties", "Copy KeyName", "Copy Data to Buffer",
                                 "Copy Tau to Buffer"}));
    QVERIFY(!w.Action("LineProp")->isEnabled());  // the row is not ticked
    QVERIFY(!w.Action("ScalePar")->isEnabled());
    menu->hide();
    // The popup records the row under the mouse, and the copy actions below act on it.
    QCOMPARE(w.Model().curves.MouseRow, row);

    // Copying the key name fills Edit1 and the clipboard and makes that row current.
    w.Action("KeyNameCopy")->trigger();
    QCOMPARE(w.Find<QLineEdit>("Edit1")->text(), QString("B"));
    QCOMPARE(QApplication::clipboard()->text(), QString("B"));
    QCOMPARE(w.CurrentRow(), row);

    // Values of a text table come from memory, one line per record.
    w.Action("CopyData")->trigger();
    QString expected;
    // B's values are Value(r, 1), for instance -0.25 at r = 1, each formatted by FormatValueRound
    // and ended with CRLF.
    for (int r = 0; r < kRecords; ++r)
      expected += QString::fromStdString(FormatValueRound(Value(r, 1))) + "\r\n";
    QCOMPARE(QApplication::clipboard()->text(), expected);
    w.Action("CopyTau")->trigger();
    // Tau steps of 0.5 print as 0.0, 0.5 and 1, so the formatting differs from value to value.
    QVERIFY(QApplication::clipboard()->text().startsWith("0.0\r\n0.5\r\n1\r\n"));
  }

  void popupIsAbsentInCompareMode() {
    TestWindow w;
    // Comparing a run with itself is enough to put the window into compare mode.
    QVERIFY(w.Compare(file_, file_));
    const QRect r = w.List()->visualRect(w.Index(0));
    QTest::mousePress(w.List()->viewport(), Qt::RightButton, {}, r.center());
    QVERIFY(!w.form->findChild<QMenu*>("PopupMenu1")->isVisible());
  }

  void popupLinePropertiesOfTheRowUnderTheMouse() {
    TestWindow w;
    QVERIFY(w.Open(file_));
    w.Tick("A");
    w.Tick("B");
    const int row = w.RowOf("A");
    w.SetCurrentRow(w.RowOf("B"));
    // B is current, but the popup opens on A's row, so Line Properties must act on the row under
    // the mouse.
    QTest::mousePress(w.List()->viewport(), Qt::RightButton, {}, w.List()->visualRect(w.Index(row)).center());
    auto* menu = w.form->findChild<QMenu*>("PopupMenu1");
    QVERIFY(w.Action("LineProp")->isEnabled());
    menu->hide();
    // The dialog of A's curve: a green line with square points.
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<TLineForm*>(QApplication::activeModalWidget());
      QVERIFY(d);
      d->findChild<QCheckBox*>("PointsVisible")->setChecked(true);
      d->SetLineColor(QColor(0, 160, 0));
      d->findChild<QPushButton*>("OkButton")->click();
    });
    w.Action("LineProp")->trigger();
    const int slot = w.Slot("A");
    // The chosen colour reaches A's chart series, its scatter points and the list row's text
    // colour.
    QCOMPARE(w.Chart()->SeriesColorOf(slot), ChartView::FromQColor(QColor(0, 160, 0)));
    QVERIFY(!w.Plot()->graph(slot)->scatterStyle().isNone());
    QCOMPARE(w.RowForeground(row), QColor(0, 160, 0));
    // Afterwards A's row is current and still ticked.
    QCOMPARE(w.CurrentRow(), row);
    QVERIFY(w.Checked(row));
  }
};

// QTEST_MAIN supplies main with a QApplication, and the .moc include provides the Q_OBJECT code.
QTEST_MAIN(DataExportTest)
#include "DataExportTest.moc"
