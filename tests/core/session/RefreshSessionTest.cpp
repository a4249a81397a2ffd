/*
 * Tests RefreshSession, which loads one or two result files named in a RefreshConfig and returns a
 * RefreshResult. The result holds an Ok flag, a numbered code, a message, log lines and, on
 * success, the SessionData. OneFile and TwoFiles build configs from paths with their kinds and a
 * read mode; MakeStepped and MakeTable write small files with known values. The tests compare log
 * lines one by one and check the session flags, failure codes, seek-mode handling, the
 * compare-mode key intersection, time shifting, and the progress callback with cancellation.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Fixtures.h"
#include "core/output/TableWriter.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/session/RefreshSession.h"
#include "core/util/NumberFormat.h"

namespace trendix {
namespace {

using test::MakeFile;
using test::TempDir;

// Builds the FileDate log line the loader is expected to write, from the file's modification time
// through FileDateText.
std::string DateLine(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return ">> FileDate = " + FileDateText(st.st_mtime);
}

RefreshConfig OneFile(const std::string& path, ReadModeOption mode = ReadModeOption::Total) {
  RefreshConfig c;
  c.paths = {path};
  // The kind is derived from the path by FileKind; the read mode defaults to Total.
  c.kinds = {FileKind(path)};
  c.options.readMode.mode = mode;
  return c;
}

RefreshConfig TwoFiles(const std::string& a, const std::string& b, ReadModeOption mode = ReadModeOption::Total) {
  RefreshConfig c;
  c.paths = {a, b};
  c.kinds = {FileKind(a), FileKind(b)};
  c.options.readMode.mode = mode;
  return c;
}

// A file of two scalar keys whose time step is `step`.
std::string MakeStepped(const TempDir& dir, const std::string& name, int64_t records, double step, double t0,
                        std::vector<KeySpec> keys = {{"A", 1, 1, 1, 1}, {"B", 1, 1, 1, 1}}) {
  SelvarContent c;
  c.keys = std::move(keys);
  c.title = "Stepped " + name;
  c.records = records;
  // Slot 0 is time, so columns run from 1 to ValueCount() - 1, and column col at record r holds 10
  // col + r.
  const int32_t vc = c.ValueCount();
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = t0 + step * static_cast<double>(r);
    for (int col = 1; col < vc; ++col) rec[col] = col * 10.0 + static_cast<double>(r);
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

TEST(RefreshSession, OneFileLogsTheLoadFactsInOrderForEveryLayout) {
  TempDir dir;
  struct Case {
    SelvarLayout layout;
    int marker;
    std::string word;
  } cases[] = {
      {SelvarLayout::Binary, 0, ">> Binary"},
      {SelvarLayout::Unformatted, 4, ">> Unformatted"},
      {SelvarLayout::Unformatted, 8, ">> Unformatted"},
      {SelvarLayout::OldSegmented, 0, ">> Unformatted OldFortran "},
  };
  // Every layout, including unformatted files with 4- and 8-byte markers, must log the same ten
  // lines in the same order, apart from the layout word.
  for (const Case& c : cases) {
    const std::string path = MakeFile(dir, "run" + std::to_string(static_cast<int>(c.layout)) + "_" +
                                               std::to_string(c.marker) + ".res",
                                      c.layout, c.marker, 5);
    const RefreshResult r = RefreshSession(OneFile(path));
    ASSERT_TRUE(r.Ok()) << r.code << " " << r.message;
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::vector<std::string> expect = {
        "************************",
        ">> FileSize = 0 MBytes",
        DateLine(path),
        c.word,
        ">> title : \"Test model " + name + "\"",
        ">> 9 keys.",
        ">> Start time1 : 0.0 sec.",
        ">> Final time1 : 1 sec.",
        ">> 5 time1 points.",
        ">> Average time step : 0.25 sec.",
    };
    EXPECT_EQ(r.log, expect) << name;
    const SessionData& d = *r.data;
    EXPECT_FALSE(d.CompareMode);
    EXPECT_EQ(d.ListCount(), 9);
    EXPECT_EQ(d.File1.Values.Rows(), 5u);
    EXPECT_EQ(d.List.SlotPar.size(), 10u);
    EXPECT_TRUE(d.RelAbsAllowed);
    // Of these layouts only the old segmented one allows conversion.
    EXPECT_EQ(d.ConvertAllowed, c.layout == SelvarLayout::OldSegmented);
    EXPECT_EQ(d.File1.Values.At(3, 2), test::CellValue(3, 2));
  }
}

std::string MakeTable(const TempDir& dir, const std::string& name) {
  SingleTableSpec spec;
  spec.names = {"TEMP", "P.CH6(2)", "AB"};
  const std::vector<double> time = {0.0, 0.5, 1.0, 1.5};
  // Column c at row first + j is filled with 10 c + first + j.
  WriteSingleTable(dir.Path(name), spec, time, {0, 3}, [](int64_t first, std::span<const std::span<double>> outs) {
    for (size_t c = 0; c < outs.size(); ++c)
      for (size_t j = 0; j < outs[c].size(); ++j) outs[c][j] = 10.0 * static_cast<double>(c) + static_cast<double>(first + j);
  });
  return dir.Path(name);
}

TEST(RefreshSession, TextTableIsHeldInMemoryInEveryReadMode) {
  TempDir dir;
  const std::string path = MakeTable(dir, "table.Dat");
  const RefreshResult r = RefreshSession(OneFile(path, ReadModeOption::Seek));
  ASSERT_TRUE(r.Ok()) << r.code << r.message;
  const std::vector<std::string> expect = {
      "************************",
      ">> title : \"\"",
      ">> 3 keys.",
      ">> Start time1 : 0.0 sec.",
      ">> Final time1 : 1.5 sec.",
      ">> 4 time1 points.",
      ">> Average time step : 0.5 sec.",
  };
  EXPECT_EQ(r.log, expect);
  const SessionData& d = *r.data;
  // A text table is kept in memory even in seek mode, and its log has no size, date or layout
  // lines.
  EXPECT_TRUE(d.File1.InMemory());
  EXPECT_TRUE(d.ConvertAllowed);
  EXPECT_FALSE(d.RelAbsAllowed);
  // The first list entry maps to "AB", not to the first written column "TEMP".
  EXPECT_EQ(d.Cat1.ParName[static_cast<size_t>(d.Maps.ListPar1[0])], "AB");
  // Row 2 of column 1 holds 10 * 1 + 2 = 12.
  EXPECT_EQ(d.File1.Values.At(2, 1), 12.0);
  test::WriteBytes(dir.Path("empty.txt"), "");
  const RefreshResult bad = RefreshSession(OneFile(dir.Path("empty.txt")));
  EXPECT_FALSE(bad.Ok());
  // An empty file fails with a code from 4 to 8.
  EXPECT_GE(bad.code, 4);
  EXPECT_LE(bad.code, 8);
}

TEST(RefreshSession, SeekModeKeepsOnlyTheTimes) {
  TempDir dir;
  const std::string path = MakeFile(dir, "seek.res", SelvarLayout::Unformatted, 4, 7);
  const RefreshResult r = RefreshSession(OneFile(path, ReadModeOption::Seek));
  ASSERT_TRUE(r.Ok());
  EXPECT_TRUE(r.data->SeekMode);
  // Seek mode keeps only the times; ReadColumnOf then reads a column from the file on demand.
  EXPECT_TRUE(r.data->File1.Values.Empty());
  EXPECT_EQ(r.data->File1.Time.size(), 7u);
  std::vector<double> col(7);
  ReadColumnOf(r.data->File1, 4, col);
  EXPECT_EQ(col[6], test::CellValue(6, 4));
}

TEST(RefreshSession, OldSegmentedFileInSeekModeSwitchesToTotal) {
  TempDir dir;
  const std::string path = MakeFile(dir, "old.res", SelvarLayout::OldSegmented, 0, 4);
  const RefreshResult r = RefreshSession(OneFile(path, ReadModeOption::Seek));
  ASSERT_TRUE(r.Ok());
  // An old segmented file cannot be read in seek mode alone, so the load switches to Total and
  // says so in the second log line.
  EXPECT_EQ(r.log[1], ">> Seek mode switched off.");
  EXPECT_EQ(r.readMode, ReadModeOption::Total);
  EXPECT_FALSE(r.data->SeekMode);
}

TEST(RefreshSession, NumberedFailures) {
  TempDir dir;
  const std::string one = MakeFile(dir, "one.res", SelvarLayout::Binary, 0, 1);
  test::WriteBytes(dir.Path("short.res"), "ab");
  test::WriteBytes(dir.Path("junk.res"), std::string(400, 'x'));
  const std::string a = MakeStepped(dir, "a.res", 5, 0.1, 0.0, {{"A", 1, 1, 1, 1}});
  const std::string b = MakeStepped(dir, "b.res", 5, 0.1, 0.0, {{"B", 1, 1, 1, 1}});
  const std::string old = MakeFile(dir, "old.res", SelvarLayout::OldSegmented, 0, 4);
  struct Case {
    RefreshConfig config;
    int code;
  } cases[] = {
      {OneFile(one), kOnlyOneRecord},
      {OneFile(dir.Path("short.res")), kSelvarReadError},
      {OneFile(dir.Path("junk.res")), kNoValidLayout},
      {TwoFiles(a, b), kNoIntersection},
      {TwoFiles(a, one), kOnlyOneRecord},
      {TwoFiles(a, old, ReadModeOption::Seek), kOldFortranInSeek},
  };
  for (const Case& c : cases) {
    const RefreshResult r = RefreshSession(c.config);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.code, c.code) << c.config.paths.back();
    // Even a failed load logs the separator line first.
    EXPECT_EQ(r.log.front(), "************************");
  }
}

TEST(RefreshSession, UnreadableKindsAndMissingFilesFailWithAMessage) {
  TempDir dir;
  const std::string pl0 = MakeFile(dir, "run.PL0", SelvarLayout::Binary, 0, 3);
  const std::string tdx = dir.Path("view.tdx");
  test::WriteBytes(tdx, "[Regime]\r\nCompare=0\r\n");
  std::filesystem::create_directory(dir.Path("folder.res"));
  for (const std::string& path : {pl0, tdx, dir.Path("missing.res"), dir.Path("folder.res")}) {
    const RefreshResult r = RefreshSession(OneFile(path));
    EXPECT_FALSE(r.Ok());
    // Each of these paths must fail, and a failure without a code must name the path in its
    // message.
    if (r.code == 0) {
      EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
    }
  }
}

TEST(RefreshSession, CompareOfEqualAxesBuildsTheIntersection) {
  TempDir dir;
  const std::string a = MakeFile(dir, "a.res", SelvarLayout::Binary, 0, 6);
  const std::string b = MakeFile(dir, "b.res", SelvarLayout::Unformatted, 4, 6);
  const RefreshResult r = RefreshSession(TwoFiles(a, b));
  ASSERT_TRUE(r.Ok()) << r.code << r.message;
  // The title in the log comes from the second file. Equal axes and equal key lists give 9/9
  // intersection keys.
  const std::vector<std::string> expect = {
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
  EXPECT_EQ(r.log, expect);
  const SessionData& d = *r.data;
  EXPECT_TRUE(d.SameTime);
  EXPECT_TRUE(d.SameLists);
  EXPECT_TRUE(d.SortAllowed);
  EXPECT_TRUE(d.TauBoxDisabled);
  // The slot list of a compare session has three entries, against ten for the single nine-key file
  // above.
  EXPECT_EQ(d.List.SlotPar.size(), 3u);
  EXPECT_FALSE(d.RelAbsAllowed);
}

TEST(RefreshSession, CompareOfDifferentStepsAndPartialLists) {
  TempDir dir;
  const std::string a = MakeStepped(dir, "a.res", 11, 0.1, 0.0);
  const std::string b =
      MakeStepped(dir, "b.res", 6, 0.2, 0.0, {{"B", 1, 1, 1, 1}, {"C", 1, 1, 1, 1}, {"A", 1, 1, 1, 1}});
  const RefreshResult r = RefreshSession(TwoFiles(a, b));
  ASSERT_TRUE(r.Ok());
  const std::vector<std::string> expect = {
      "************************",
      ">> Binary Binary",
      ">> title : \"Stepped b.res\"",
      ">> <dt_out> not equal. FFT switched off.",
      ">> Parameter lists are not equal",
      ">> 2/3 intersection keys.",
      ">> Start time1 : 0.0 sec.",
      ">> Start time2 : 0.0 sec.",
      ">> Final time1 : 1 sec.",
      ">> Final time2 : 1 sec.",
      ">> 11 time1 points.",
      ">> 6 time2 points.",
      ">> Average time step : 0.1 sec.",
  };
  EXPECT_EQ(r.log, expect);
  const SessionData& d = *r.data;
  EXPECT_FALSE(d.SameTime);
  EXPECT_FALSE(d.SortAllowed);  // 2 * 2 != 2 + 3
  EXPECT_EQ(d.Maps.ListPar1, (IntArray{0, 1}));
  // A is at index 2 and B at index 0 in file b, which gives the second map {2, 0}.
  EXPECT_EQ(d.Maps.ListPar2, (IntArray{2, 0}));
}

TEST(RefreshSession, CommonTimeIsTheAxisThatEndsFirst) {
  TempDir dir;
  const std::string longer = MakeStepped(dir, "long.res", 21, 0.1, 0.0);
  const std::string shorter = MakeStepped(dir, "short.res", 11, 0.1, 0.0);
  RefreshResult r = RefreshSession(TwoFiles(longer, shorter));
  ASSERT_TRUE(r.Ok());
  // The common axis is the one that ends first, 11 points, whichever order the files are given in.
  EXPECT_EQ(r.data->CommonTime.size(), 11u);
  EXPECT_EQ(r.data->OtherTime.size(), 21u);
  r = RefreshSession(TwoFiles(shorter, longer));
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.data->CommonTime.size(), 11u);
  EXPECT_EQ(r.data->OtherTime.size(), 21u);
}

TEST(RefreshSession, TauShiftMovesTheChosenFile) {
  TempDir dir;
  const std::string a = MakeStepped(dir, "a.res", 5, 0.5, 10.0);
  const std::string b = MakeStepped(dir, "b.res", 5, 0.5, 12.0);
  struct Case {
    ShiftFile file;
    double start1, start2;
    std::string line;
  } cases[] = {
      {ShiftFile::Second, 10.0, 10.0, ">> time2 shifted."},
      {ShiftFile::First, 12.0, 12.0, ">> time1 shifted."},
  };
  // The starts are 10 and 12. Shifting the second file moves it to 10; shifting the first moves it
  // to 12. Tau0 keeps both original starts, and the equal steps then make the axes the same.
  for (const Case& c : cases) {
    RefreshConfig cfg = TwoFiles(a, b);
    cfg.options.TauShiftOn = true;
    cfg.options.TauShiftFile = c.file;
    const RefreshResult r = RefreshSession(cfg);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.data->File1.Time[0], c.start1);
    EXPECT_EQ(r.data->File2.Time[0], c.start2);
    EXPECT_EQ(r.data->Tau0_1, 10.0);
    EXPECT_EQ(r.data->Tau0_2, 12.0);
    EXPECT_TRUE(r.data->SameTime);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), c.line), r.log.end());
  }
  const RefreshResult unshifted = RefreshSession(TwoFiles(a, b));
  ASSERT_TRUE(unshifted.Ok());
  // Without a shift the different starts leave the axes unequal and the tau box enabled.
  EXPECT_FALSE(unshifted.data->SameTime);
  EXPECT_FALSE(unshifted.data->TauBoxDisabled);
}

TEST(RefreshSession, ProgressIsMonotoneAndCancelStops) {
  TempDir dir;
  const std::string path = MakeFile(dir, "p.res", SelvarLayout::Binary, 0, 20);
  std::vector<int> seen;
  RefreshConfig cfg = OneFile(path);
  cfg.progress = [&](int p) {
    seen.push_back(p);
    return true;
  };
  ASSERT_TRUE(RefreshSession(cfg).Ok());
  ASSERT_FALSE(seen.empty());
  // The reported percentages never decrease and stay at or below 100.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LE(seen.back(), 100);
  // A callback that returns false cancels the load, which then fails with the cancelled flag set.
  cfg.progress = [](int) { return false; };
  const RefreshResult r = RefreshSession(cfg);
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.cancelled);
}

}  // namespace
}  // namespace trendix
