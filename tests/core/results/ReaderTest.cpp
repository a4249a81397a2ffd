/*
 * Checks the binary result reader across every layout the generator writes: layout detection, full
 * in-memory loads, seek-mode loads that read columns on demand, and record probing. Further tests
 * cover skipping the first record, the starting limits of column ranges, and key text width chosen
 * from the integers per key. They also cover a mapped read of a file cut mid-read, a large load
 * split across two cores with progress and cancellation, and a file changed between a seek-mode
 * load and a later column read. Expected values come from the fixture's RecordTime and CellValue
 * for each generated record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "core/results/BlockFile.h"
#include <unistd.h>
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/OldFortranConverter.h"
#include "core/results/ResultLoader.h"
#include "core/results/SelvarReader.h"

namespace trendix {
namespace {

using test::CellValue;
using test::MakeFile;
using test::RecordTime;
using test::TempDir;

// The header's ValueCount is expected to be one more than this, while Values holds exactly these
// columns and times go to f.Time.
constexpr int kColumns = 1 + 3 + 4 + 1;  // SmallModelKeys

// marker is the width handed to the generator; expectW is what DetectLayout must report, which is
// 2 for the old segmented file generated with 0.
struct LayoutCase {
  const char* name;
  SelvarLayout layout;
  int marker;
  int expectW;
  bool old;
};

class EveryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EveryLayout, DetectsReadsAndProbes) {
  const LayoutCase& lc = GetParam();
  TempDir dir;
  const std::string path = MakeFile(dir, lc.name, lc.layout, lc.marker, 7);
  const LayoutInfo li = DetectLayout(path);
  EXPECT_EQ(li.code, 0);
  EXPECT_EQ(li.w, lc.expectW);
  EXPECT_EQ(li.oldSegmented, lc.old);

  LoadedFile f;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = path;
  const LoadResult r = LoadResultFile(cfg, f, log);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.header.ValueCount, kColumns + 1);
  EXPECT_EQ(r.header.KeyCount, 4);
  EXPECT_EQ(r.header.Title(), std::string("Test model ") + lc.name);
  ASSERT_EQ(f.Records(), 7);
  ASSERT_EQ(f.Values.Rows(), 7u);
  ASSERT_EQ(f.Values.Cols(), static_cast<size_t>(kColumns));
  for (int64_t rr = 0; rr < 7; ++rr) {
    EXPECT_EQ(f.Time[rr], RecordTime(rr));
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(f.Values.At(rr, c), CellValue(rr, c));
  }
  EXPECT_EQ(f.ParMin[2], CellValue(0, 2));
  // ParMax is the maximum stretched by 5% of the range, 1.05 * max - 0.05 * min. Here record 0
  // holds column 2's minimum and record 6 its maximum.
  EXPECT_EQ(f.ParMax[2], 1.05 * CellValue(6, 2) - 0.05 * CellValue(0, 2));
  // The converted copy of an old segmented file is gone after the load.
  EXPECT_EQ(dir.Files().size(), 1u);
  // Each load logs exactly one line naming the format, with OldFortran for a file read from an old
  // segmented source.
  const std::string word = lc.old ? " Unformatted OldFortran " : lc.expectW == 0 ? " Binary" : " Unformatted";
  EXPECT_EQ(log.Lines(), std::vector<std::string>{">>" + word});

  // Seek mode and probing are only tried for the layouts read directly.
  if (!lc.old) {
    // Seek mode: times only, columns on demand.
    LoadedFile s;
    // The same cfg is reused with seekMode set, loading the same file into a fresh LoadedFile.
    cfg.seekMode = true;
    ASSERT_EQ(LoadResultFile(cfg, s, log).code, 0);
    EXPECT_TRUE(s.Values.Empty());
    EXPECT_EQ(s.Time, f.Time);
    std::vector<double> col(7);
    ReadColumnOf(s, 5, col);
    for (int rr = 0; rr < 7; ++rr) EXPECT_EQ(col[rr], CellValue(rr, 5));
    // ProbeRecords counts records and reports the first and last time without loading values.
    const ProbeResult p = ProbeRecords(path, li.w, false);
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.startTime, RecordTime(0));
    EXPECT_EQ(p.finalTime, RecordTime(6));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout,
                         ::testing::Values(LayoutCase{"bin", SelvarLayout::Binary, 0, 0, false},
                                           LayoutCase{"unf2", SelvarLayout::Unformatted, 2, 2, false},
                                           LayoutCase{"unf4", SelvarLayout::Unformatted, 4, 4, false},
                                           LayoutCase{"unf6", SelvarLayout::Unformatted, 6, 6, false},
                                           LayoutCase{"unf8", SelvarLayout::Unformatted, 8, 8, false},
                                           LayoutCase{"old", SelvarLayout::OldSegmented, 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, SkipFirstRecordStartsAtTheSecond) {
  TempDir dir;
  for (int w : {0, 4}) {
    const std::string path =
        MakeFile(dir, "f" + std::to_string(w), w ? SelvarLayout::Unformatted : SelvarLayout::Binary, w, 6);
    LoadedFile f;
    LoadLog log;
    LoadConfig cfg;
    cfg.path = path;
    // skipFirst drops record 0 in both memory and seek modes, so row i holds generated record i +
    // 1; hence col[4] is record 5.
    cfg.skipFirst = true;
    ASSERT_EQ(LoadResultFile(cfg, f, log).code, 0);
    ASSERT_EQ(f.Records(), 5);
    EXPECT_EQ(f.Time[0], RecordTime(1));
    EXPECT_EQ(f.Values.At(0, 3), CellValue(1, 3));
    std::vector<double> col(5);
    cfg.seekMode = true;
    LoadedFile s;
    ASSERT_EQ(LoadResultFile(cfg, s, log).code, 0);
    ReadColumnOf(s, 3, col);
    EXPECT_EQ(col[4], CellValue(5, 3));
  }
}

TEST(Reader, GrowingFileIgnoresThePartialLastRecord) {
  TempDir dir;
  for (int w : {0, 8}) {
    const std::string path =
        MakeFile(dir, "g" + std::to_string(w), w ? SelvarLayout::Unformatted : SelvarLayout::Binary, w, 4);
    // A writer halfway through record 4.
    std::string bytes = test::ReadBytes(path);
    // Appends w bytes plus the size of five 8-byte reals, short of a full record, so the probe and
    // the load must still see 4 records.
    bytes.append(w + 8 * 5, '\x01');
    test::WriteBytes(path, bytes);
    const ProbeResult p = ProbeRecords(path, w, false);
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(p.finalTime, RecordTime(3));
    LoadedFile f;
    LoadLog log;
    LoadConfig cfg;
    cfg.path = path;
    ASSERT_EQ(LoadResultFile(cfg, f, log).code, 0);
    EXPECT_EQ(f.Records(), 4);
    EXPECT_EQ(f.Values.At(3, 8), CellValue(3, 8));
  }
}

TEST(Reader, AppendedRecordsAreSeenByTheNextRead) {
  TempDir dir;
  SelvarContent c;
  c.keys = test::SmallModelKeys();
  c.records = 3;
  // Only the first value of each record is filled; probing only counts records.
  c.fill = [](int64_t r, double* rec) { rec[0] = static_cast<double>(r); };
  const std::string path = dir.Path("grow");
  WriteSelvar(path, c);
  EXPECT_EQ(ProbeRecords(path, 0, false).count, 3);
  WriteOptions o;
  // append adds two records after the existing three, and the next probe sees all 5.
  o.append = true;
  c.records = 2;
  WriteSelvar(path, c, o);
  EXPECT_EQ(ProbeRecords(path, 0, false).count, 5);
}

TEST(Reader, ColumnRangesStartAtTheOpenLimits) {
  // One column lies wholly above 1e12, one spans -1..1, and one lies wholly below -1e20.
  Re2Array v(2, 3);
  v.At(0, 0) = 5e12;
  v.At(1, 0) = 6e12;
  v.At(0, 1) = -1;
  v.At(1, 1) = 1;
  v.At(0, 2) = -3e20;
  v.At(1, 2) = -2e20;
  ReArray mins, tops;
  // The running minimum starts at 1e12 and the maximum at -1e20, so a column that never crosses a
  // limit keeps it. The first column's minimum stays 1e12, and the third column's top uses -1e20
  // as its maximum.
  ColumnRanges(v, mins, tops);
  EXPECT_EQ(mins[0], 1e12);  // all values above 1e12
  EXPECT_EQ(tops[0], 1.05 * 6e12 - 0.05 * 1e12);
  EXPECT_EQ(mins[1], -1);
  EXPECT_EQ(tops[1], 1.05 + 0.05);
  EXPECT_EQ(tops[2], 1.05 * -1e20 - 0.05 * -3e20);  // all values below -1e20
}

TEST(Reader, KeyTextWidthFollowsTheIndexRatio) {
  TempDir dir;
  // The last argument is the integers per key: 9 gives 60-byte key texts and leaves the 40-byte
  // text empty; 6 gives 40-byte texts.
  const std::string p9 = MakeFile(dir, "k9", SelvarLayout::Binary, 0, 2, test::SmallModelKeys(), 9);
  SelvarHeader h = ReadHeader(p9, 0);
  EXPECT_EQ(h.KeyTextLen(), 60);
  EXPECT_EQ(h.KeyNames[2].st60.substr(0, 8), "P.CH6(I)");
  EXPECT_TRUE(h.KeyNames[2].st40.empty());
  LoadedFile f;
  StoreHeader(h, f);
  EXPECT_EQ(f.KeyNames[2].st60, h.KeyNames[2].st60);

  const std::string p6 = MakeFile(dir, "k6", SelvarLayout::Binary, 0, 2, test::SmallModelKeys(), 6);
  h = ReadHeader(p6, 0);
  EXPECT_EQ(h.KeyTextLen(), 40);
  EXPECT_EQ(h.KeyNames[1].st40.substr(0, 5), "TEMP ");

  // Seven integers per key: 40-byte texts are read but not stored.
  const std::string p7 = MakeFile(dir, "k7", SelvarLayout::Binary, 0, 2, test::SmallModelKeys(), 7);
  h = ReadHeader(p7, 0);
  StoreHeader(h, f);
  // Five entries though SmallModelKeys has four keys; with 7 integers the 40-byte text is dropped
  // and IndexTable begins at 0.
  EXPECT_EQ(f.KeyNames.size(), 5u);
  EXPECT_TRUE(f.KeyNames[1].st40.empty());
  EXPECT_EQ(f.IndexTable[0], 0);
}

TEST(Reader, ReadRecordTimeGivesTheStep) {
  TempDir dir;
  const std::string path = MakeFile(dir, "t", SelvarLayout::Unformatted, 6, 5);
  double step = 0;
  // Returns record 3's time and sets step to the spacing between records, 0.25 here.
  EXPECT_EQ(ReadRecordTime(path, 6, 3, step), RecordTime(3));
  EXPECT_EQ(step, 0.25);
}

}  // namespace
}  // namespace trendix

namespace trendix {
namespace {

// Wide records take the per-record path, narrow spans and many columns the
// block path: both must give the same values.
TEST(Reader, SeekColumnsOfWideRecords) {
  TempDir dir;
  for (int w : {0, 6}) {
    // One key of 600 columns makes each record wide; the column sets mix a far column, two near
    // ones and both ends.
    const std::vector<KeySpec> keys = {{"W(I)", 1, 600, 1, 1}};
    const std::string path =
        MakeFile(dir, "w" + std::to_string(w), w ? SelvarLayout::Unformatted : SelvarLayout::Binary, w, 9, keys);
    LoadedFile f;
    LoadLog log;
    LoadConfig cfg;
    cfg.path = path;
    cfg.seekMode = true;
    cfg.skipFirst = true;
    ASSERT_EQ(LoadResultFile(cfg, f, log).code, 0);
    for (const std::vector<int>& cols : {std::vector<int>{599}, std::vector<int>{3, 7}, std::vector<int>{0, 599}}) {
      // Eight rows per column because skipFirst drops the first of nine records, so row r holds
      // record r + 1.
      std::vector<std::vector<double>> bufs(cols.size(), std::vector<double>(8));
      std::vector<std::span<double>> outs(bufs.begin(), bufs.end());
      ReadColumnsOf(f, cols, outs);
      for (size_t i = 0; i < cols.size(); ++i)
        for (int r = 0; r < 8; ++r) EXPECT_EQ(bufs[i][r], CellValue(r + 1, cols[i])) << w << " " << cols[i];
    }
  }
}

}  // namespace
}  // namespace trendix

namespace trendix {
namespace {

// A file cut while a mapping of it is being read ends the read with an error
// naming the file, not with a crash.
TEST(Reader, FileCutDuringAMappedReadIsAnError) {
  TempDir dir;
  const std::string path = dir.Path("cut");
  // 1 MB of data, so the callback's read of the last byte lies far past the 4096 bytes left after
  // the cut.
  test::WriteBytes(path, std::string(1 << 20, 'x'));
  BlockFile f(path);
  struct Ctx {
    const char* path;
    // volatile keeps the read of the last mapped byte from being dropped, so the access past the
    // cut really happens.
    volatile char sink;
  } ctx{path.c_str(), 0};
  try {
    f.VisitMapped(0, 1 << 20, [](const char* p, void* c) {
      Ctx& x = *static_cast<Ctx*>(c);
      ::truncate(x.path, 4096);
      x.sink = p[(1 << 20) - 1];
    }, &ctx);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
  }
  // The guard is gone afterwards and mapped reads work again.
  test::WriteBytes(path, std::string(8192, 'y'));
  BlockFile g(path);
  char last = 0;
  // Maps bytes 100..8099 of the rewritten file; p[7999] is the last of them.
  g.VisitMapped(100, 8000, [](const char* p, void* c) { *static_cast<char*>(c) = p[7999]; }, &last);
  EXPECT_EQ(last, 'y');
}

// Large loads read their halves on two cores: values, times and ranges must
// join up exactly at the seam.
TEST(Reader, LargeLoadSplitAcrossCores) {
  TempDir dir;
  // 999 columns over 4501 records make a large load; rows 2249..2251 straddle 2250, the midpoint.
  const std::vector<KeySpec> keys = {{"W(I)", 1, 999, 1, 1}};
  for (int w : {0, 4}) {
    const std::string path =
        MakeFile(dir, "big" + std::to_string(w), w ? SelvarLayout::Unformatted : SelvarLayout::Binary, w, 4501, keys);
    LoadedFile f;
    LoadLog log;
    LoadConfig cfg;
    cfg.path = path;
    int last = -1;
    // Progress must never go backwards and must end at 100; returning true lets the load go on.
    cfg.progress = [&](int p) {
      EXPECT_GE(p, last);
      last = p;
      return true;
    };
    ASSERT_EQ(LoadResultFile(cfg, f, log).code, 0);
    EXPECT_EQ(last, 100);
    ASSERT_EQ(f.Records(), 4501);
    for (int64_t r : {int64_t{0}, int64_t{2249}, int64_t{2250}, int64_t{2251}, int64_t{4500}}) {
      EXPECT_EQ(f.Time[r], RecordTime(r));
      EXPECT_EQ(f.Values.At(r, 998), CellValue(r, 998));
    }
    EXPECT_EQ(f.ParMin[7], CellValue(0, 7));
    EXPECT_EQ(f.ParMax[7], 1.05 * CellValue(4500, 7) - 0.05 * CellValue(0, 7));
  }
}

TEST(Reader, CancelledLoadStops) {
  TempDir dir;
  const std::string path = MakeFile(dir, "c", SelvarLayout::Binary, 0, 4501, {{"W(I)", 1, 999, 1, 1}});
  LoadedFile f;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = path;
  // Returning false once progress reaches 60 asks the load to stop, and the result's cancelled
  // flag must be set.
  cfg.progress = [](int p) { return p < 60; };
  EXPECT_TRUE(LoadResultFile(cfg, f, log).cancelled);
}

}  // namespace
}  // namespace trendix

namespace trendix {
namespace {

// Seek mode reads every column through the load's one mapping, after
// checking that the name still names the loaded file: a file replaced by
// rename or cut shorter fails with a message naming it, a file that only
// grew (a simulation still writing) reads on as before.
TEST(Reader, SeekReadsDetectAFileChangedSinceTheLoad) {
  const struct Case {
    const char* name;
    void (*change)(const std::string& path, const std::string& other);
    bool fails;
  } cases[] = {
      {"untouched", [](const std::string&, const std::string&) {}, false},
      {"grown", [](const std::string& p, const std::string&) {
         // Appends zeros to the same file, keeping its identity, so seek reads still succeed.
         test::WriteBytes(p, test::ReadBytes(p) + std::string(4096, '\0'));
       }, false},
      {"replaced by rename", [](const std::string& p, const std::string& other) {
         // rename puts a different file of the same shape and size under the loaded name.
         ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
       }, true},
      {"cut shorter", [](const std::string& p, const std::string&) { ASSERT_EQ(::truncate(p.c_str(), 600), 0); },
       true},
      {"removed", [](const std::string& p, const std::string&) { std::remove(p.c_str()); }, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = MakeFile(dir, "run", SelvarLayout::Binary, 0, 7);
    // The same shape and size: only the identity tells the two apart.
    const std::string other = MakeFile(dir, "other", SelvarLayout::Binary, 0, 7);
    // Loading in seek mode must keep a mapping, which the later column reads go through.
    LoadedFile f = test::Load(path, true);
    ASSERT_TRUE(f.Mapping) << c.name;
    c.change(path, other);
    std::vector<double> col(7);
    if (!c.fails) {
      ReadColumnOf(f, 5, col);
      for (int r = 0; r < 7; ++r) EXPECT_EQ(col[r], CellValue(r, 5)) << c.name;
      continue;
    }
    try {
      ReadColumnOf(f, 5, col);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FileError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("changed while reading"), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(path), std::string::npos) << c.name << ": " << what;
    }
  }
}

// A memory-mode load keeps no mapping; a column from row k on reads the
// same values in both modes.
TEST(Reader, ColumnFromARowInBothModes) {
  TempDir dir;
  const std::string path = MakeFile(dir, "run", SelvarLayout::Unformatted, 4, 9);
  const LoadedFile mem = test::Load(path, false);
  const LoadedFile seek = test::Load(path, true);
  EXPECT_FALSE(mem.Mapping);
  // Start rows 0, 1 and 8, the last leaving a single record; each buffer holds the 9 - first rows
  // that remain.
  for (int64_t first : {0, 1, 8}) {
    std::vector<double> a(static_cast<size_t>(9 - first)), b(a.size());
    ReadColumnOf(mem, 3, a, first);
    ReadColumnOf(seek, 3, b, first);
    EXPECT_EQ(a, b) << first;
    EXPECT_EQ(a.front(), CellValue(first, 3)) << first;
  }
}

}  // namespace
}  // namespace trendix
