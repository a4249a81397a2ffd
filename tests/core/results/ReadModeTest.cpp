/*
 * Exercises DecideReadMode, the part arithmetic and PlanFileParts, and checks that LoadResultFile
 * loads only the part a callback picks. Files padded to exact byte sizes around 1 MB show where
 * Auto turns seek mode on and where the too-big flag trips. The log lines each decision writes are
 * compared with the date line removed. The two-file cases show which code comes back when the
 * joint size or an old segmented file rules a mode out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixtures.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ReadMode.h"
#include "core/results/ResultLoader.h"

namespace trendix {
namespace {

using test::TempDir;

// A valid file padded to exactly `bytes` bytes (the padding is a partial record).
std::string FileOfSize(const TempDir& dir, const std::string& name, int64_t bytes, SelvarLayout layout) {
  const std::string p = test::MakeFile(dir, name, layout, 4, 3);
  // Only non-old layouts are resized, so for an old segmented file the bytes argument has no
  // effect and it keeps the size the generator gave it.
  if (layout != SelvarLayout::OldSegmented) std::filesystem::resize_file(p, static_cast<uintmax_t>(bytes));
  return p;
}

std::vector<std::string> WithoutDate(const LoadLog& log) {
  std::vector<std::string> out;
  // The FileDate line depends on the file's time stamp, so it is dropped here and only checked for
  // being the last line.
  for (const auto& l : log.Lines())
    if (l.rfind(">> FileDate = ", 0) != 0) out.push_back(l);
  return out;
}

TEST(ReadMode, OneFile) {
  TempDir dir;
  // 1048576 bytes is exactly 1 MB and does not trip the too-big flag; one byte more does, and Auto
  // then switches seek mode on.
  const std::string exact = FileOfSize(dir, "exact", 1048576, SelvarLayout::Binary);
  const std::string big = FileOfSize(dir, "big", 1048577, SelvarLayout::Binary);
  const std::string old = test::MakeFile(dir, "old", SelvarLayout::OldSegmented, 0, 3);
  struct Case {
    std::string path;
    ReadModeOption mode;
    bool seek, tooBig;
    ReadModeOption modeAfter;
    std::vector<std::string> log;
  } cases[] = {
      {exact, ReadModeOption::Auto, false, false, ReadModeOption::Auto, {">> FileSize = 1 MBytes"}},
      {big, ReadModeOption::Auto, true, true, ReadModeOption::Auto,
       {">> Seek mode switched on.", ">> FileSize = 1 MBytes"}},
      {big, ReadModeOption::Total, false, true, ReadModeOption::Total, {">> FileSize = 1 MBytes"}},
      {exact, ReadModeOption::Seek, true, false, ReadModeOption::Seek, {">> FileSize = 1 MBytes"}},
      {old, ReadModeOption::Seek, false, false, ReadModeOption::Total,
       {">> Seek mode switched off.", ">> FileSize = 0 MBytes"}},
  };
  for (const Case& c : cases) {
    // s is updated in place: an old segmented file asked for in Seek mode is forced back to Total,
    // which modeAfter records.
    ReadModeSettings s{c.mode, 1};
    LoadLog log;
    const ReadModeDecision d = DecideReadMode({c.path}, s, log);
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.SeekMode, c.seek) << c.path;
    EXPECT_EQ(d.FileTooBig, c.tooBig) << c.path;
    EXPECT_EQ(s.mode, c.modeAfter) << c.path;
    EXPECT_EQ(WithoutDate(log), c.log) << c.path;
    EXPECT_EQ(log.Lines().back().rfind(">> FileDate = ", 0), 0u);
  }
}

TEST(ReadMode, TwoFiles) {
  TempDir dir;
  // Two 600000-byte halves exceed 1 MB together though neither does alone, so Total gives
  // kFileTooBig while Auto turns seek on. An old segmented file gives kOldFortranInSeek in Seek
  // mode, and also in Auto when its partner is large.
  const std::string half1 = FileOfSize(dir, "h1", 600000, SelvarLayout::Binary);
  const std::string half2 = FileOfSize(dir, "h2", 600000, SelvarLayout::Unformatted);
  const std::string small = FileOfSize(dir, "s", 4000, SelvarLayout::Binary);
  const std::string large = FileOfSize(dir, "l", 1100000, SelvarLayout::Binary);
  const std::string old = test::MakeFile(dir, "old", SelvarLayout::OldSegmented, 0, 3);
  struct Case {
    std::string a, b;
    ReadModeOption mode;
    int code;
    bool seek;
    std::vector<std::string> log;
  } cases[] = {
      {half1, half2, ReadModeOption::Auto, 0, true, {">> Seek mode switched on."}},
      {half1, half2, ReadModeOption::Total, kFileTooBig, false, {}},
      {half1, small, ReadModeOption::Total, 0, false, {}},
      {old, small, ReadModeOption::Seek, kOldFortranInSeek, true, {}},
      {old, small, ReadModeOption::Total, 0, false, {}},
      {old, large, ReadModeOption::Auto, kOldFortranInSeek, false, {}},
  };
  for (const Case& c : cases) {
    ReadModeSettings s{c.mode, 1};
    LoadLog log;
    const ReadModeDecision d = DecideReadMode({c.a, c.b}, s, log);
    EXPECT_EQ(d.code, c.code) << c.a << " " << c.b;
    // SeekMode is only compared when the decision succeeded.
    if (c.code == 0) {
      EXPECT_EQ(d.SeekMode, c.seek);
    }
    EXPECT_EQ(log.Lines(), c.log);
  }
}

TEST(ReadMode, PartArithmetic) {
  const int64_t mb = 1048576;
  // 1536 MB parts come out as 1024 MB while 512 stays 512, so 2000 MB splits into 2 parts of 1024
  // or 4 parts of 512.
  EXPECT_EQ(PartSizeMB(1536), 1024);
  EXPECT_EQ(PartSizeMB(512), 512);
  EXPECT_EQ(PartCount(2000 * mb, PartSizeMB(1536)), 2);
  EXPECT_EQ(PartCount(2000 * mb, PartSizeMB(1024)), 2);
  EXPECT_EQ(PartCount(2000 * mb, PartSizeMB(512)), 4);
  // 1001 records over 2000 MB, 1024 MB parts: round(1000/2000*1024) = 512.
  EXPECT_EQ(RecordsPerPart(1001, 2000 * mb, 1024), 512);
  EXPECT_EQ(RecordsPerPart(11, 4 * mb, 1), 2);  // 2.5 rounds to even
  EXPECT_EQ(RecordsPerPart(15, 4 * mb, 1), 4);  // 3.5 too

  PartPlan plan;
  plan.parts = 3;
  plan.recordsPerPart = 10;
  plan.recordCount = 25;
  int64_t first = 0, last = 0;
  // Part indices are zero-based: part 1 covers records 10..19, and the last part, 2, stops at
  // recordCount - 1 = 24 instead of 29.
  PartRecords(plan, 1, first, last);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 19);
  PartRecords(plan, 2, first, last);
  EXPECT_EQ(first, 20);
  EXPECT_EQ(last, 24);
  PartRecords(plan, -1, first, last);  // no part chosen: the first part's records
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 9);
}

TEST(ReadMode, PartLabelsReadTheEndTimeOfEachPart) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "p", SelvarLayout::Binary, 0, 40);
  // As if the file were 5 MB with 1 MB parts: 6 parts of round(39 / 5) = 8 records.
  const PartPlan plan = PlanFileParts(path, 0, 5 * 1048576, 40, 0.0, 9.75, 1);
  EXPECT_EQ(plan.parts, 6);
  EXPECT_EQ(plan.recordsPerPart, 8);
  // Each label gives the start and end time in seconds of its 8 records, 0.25 s apart. The sixth
  // part starts at 10 while its end stays at 9.75, the final time passed in.
  EXPECT_EQ(plan.labels, (std::vector<std::string>{"Part1 0 - 1.75 sec.", "Part2 2 - 3.75 sec.", "Part3 4 - 5.75 sec.",
                                                   "Part4 6 - 7.75 sec.", "Part5 8 - 9.75 sec.",
                                                   "Part6 10 - 9.75 sec."}));
}

TEST(ReadMode, ChosenPartIsLoaded) {
  TempDir dir;
  // 1000 records of 1000 columns: 8 MB, cut into 1 MB parts.
  const std::string path = test::MakeFile(dir, "big", SelvarLayout::Binary, 0, 1000, {{"W(I)", 1, 999, 1, 1}});
  LoadedFile f;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = path;
  cfg.tooBig = true;
  cfg.partSizeMB = 1;
  PartPlan seen;
  cfg.choosePart = [&](const PartPlan& p) {
    seen = p;
    return 2;
  };
  const LoadResult r = LoadResultFile(cfg, f, log);
  ASSERT_EQ(r.code, 0);
  // 8 MB in 1 MB parts gives 8 parts of 131 records. Choosing part 2 loads records 262..392 (2 *
  // 131 to 262 + 130), so row 130 holds record 392.
  EXPECT_EQ(seen.parts, 8);
  EXPECT_EQ(seen.recordsPerPart, 131);
  EXPECT_EQ(r.partIndex, 2);
  EXPECT_EQ(f.FirstRec, 262);
  EXPECT_EQ(f.LastRec, 392);
  ASSERT_EQ(f.Records(), 131);
  EXPECT_EQ(f.Time[0], test::RecordTime(262));
  EXPECT_EQ(f.Values.At(130, 5), test::CellValue(392, 5));

  // A stored part beyond the file's parts is an error naming the file.
  cfg.choosePart = [](const PartPlan&) { return 20; };
  LoadedFile g;
  // Part 20 of an 8-part plan throws FileError instead of returning a code.
  EXPECT_THROW(LoadResultFile(cfg, g, log), FileError);
}

}  // namespace
}  // namespace trendix
