/*
 * Checks RunCompare, which grades each matched parameter of two runs over their first N records by
 * rms, FFT and a flag. Every result is compared against test::ReferenceGrade. Two runs with keys
 * in different orders are written once, loaded both held in memory and on demand, and matched into
 * ListMaps. Then the grades must come out bit-identical for every reading mode, worker count and
 * block size. Further tests cover progress reporting, cancellation, exceptions, rejected input and
 * a file removed after loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "ReferenceGrade.h"
#include "core/analysis/CompareRun.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

namespace trendix {
namespace {

using test::Near;
using test::TempDir;

constexpr double kPi = std::numbers::pi;
constexpr int64_t kCompared = 202;  // N/2 odd: the Nyquist coefficient takes part
constexpr int64_t kRecords1 = 206;  // file 1 runs on past the compared points

// The value of one column: the key, the column's place inside its key, the
// record and the file (1 reference, 2 the other run).
double Signal(const std::string& key, int idx, int64_t r, int file) {
  // x runs from 0 to 1 over the compared records, so the sine makes 3 periods and the cosine 11.5
  // periods.
  const double x = static_cast<double>(r) / kCompared;
  const double smooth = std::sin(2 * kPi * 3 * x) + 0.2 * std::cos(2 * kPi * 11.5 * x);
  if (key == "TEMP") return 300 + 5 * smooth;  // identical in both runs
  // Run 2 scales P.CH6(1), (2) and (3) by 1.01, 1.04 and 1.09.
  if (key == "P.CH6(I)") return (1e5 + 1e3 * smooth) * (file == 2 ? 1 + 0.01 * (idx + 1) * (idx + 1) : 1);
  if (key == "VOID.CH(I,K)") {
    const double v = 0.5 + 0.1 * smooth;
    switch (idx) {
      case 0:  // a single spike in run 2
        return file == 2 && r == 17 ? 1.3 * v : v;
      case 1:  // noise-like difference
        return v + (file == 2 ? 0.02 * std::sin(1e3 * static_cast<double>(r * r)) : 0);
      case 2:  // below the cut-off while compared, large afterwards
        // Only file 1 has records 202 to 205, and they lie past N, so the value 50 never enters
        // the grading.
        return r >= kCompared ? 50 : 1e-6 * v * (file == 2 ? 1.04 : 1);
      default:  // shifted
        return v + (file == 2 ? 0.04 : 0);
    }
  }
  if (key == "FLOW") return -20 + smooth + (file == 2 ? 0.01 * static_cast<double>(r) : 0);
  // The reference is zero throughout, while the other run is not.
  if (key == "ZERO") return file == 1 ? 0 : 1 + smooth;
  // EXTRA exists only in file 1 and OTHER only in file 2, so neither is ever matched.
  return 7 + idx;  // keys of one file only
}

std::vector<KeySpec> Keys1() {
  // File 1 has 14 parameters: TEMP 1, P.CH6 3, VOID.CH 4, FLOW 1, EXTRA 4, ZERO 1. All but EXTRA's
  // 4 are shared, which gives the 10 matched pairs.
  return {{"TEMP"}, {"P.CH6(I)", 1, 3}, {"VOID.CH(I,K)", 1, 2, 1, 2}, {"FLOW"}, {"EXTRA(I)", 1, 4}, {"ZERO"}};
}
// The same keys in another order, one missing and one added.
std::vector<KeySpec> Keys2() {
  return {{"FLOW"}, {"ZERO"}, {"VOID.CH(I,K)", 1, 2, 1, 2}, {"TEMP"}, {"P.CH6(I)", 1, 3}, {"OTHER"}};
}

std::string WriteRun(const TempDir& dir, const std::string& name, const std::vector<KeySpec>& keys, int64_t records,
                     int file) {
  SelvarContent c;
  c.keys = keys;
  c.title = "run " + name;
  c.records = records;
  // Columns follow the key order, with each key's Size() columns next to one another after the
  // time in rec[0].
  c.fill = [keys, file](int64_t r, double* rec) {
    rec[0] = test::RecordTime(r);
    int col = 1;
    for (const KeySpec& k : keys)
      for (int idx = 0; idx < k.Size(); ++idx) rec[col++] = Signal(k.text, idx, r, file);
  };
  WriteOptions o;
  o.layout = SelvarLayout::Unformatted;
  o.markerWidth = 4;
  const std::string path = dir.Path(name);
  WriteSelvar(path, c, o);
  return path;
}

using test::Load;

// Two runs of one model, loaded held in memory and on demand, with their
// catalogues matched as a compare does.
class CompareRunFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    path1 = WriteRun(dir, "run1", Keys1(), kRecords1, 1);
    path2 = WriteRun(dir, "run2", Keys2(), kCompared, 2);
    mem1 = Load(path1, false);
    mem2 = Load(path2, false);
    seek1 = Load(path1, true);
    seek2 = Load(path2, true);
    cat1 = BuildCatalogue(true, mem1);
    cat2 = BuildCatalogue(true, mem2);
    maps = MatchCatalogues(cat1, cat2);
  }

  CompareRunInput Input(const LoadedFile& f1, const LoadedFile& f2, CriteriaConfig config = {}) const {
    // The input holds pointers, so the files and maps must outlive the RunCompare call.
    CompareRunInput in;
    in.File1 = &f1;
    in.File2 = &f2;
    in.Maps = &maps;
    in.ParCount1 = cat1.ParCount;
    in.N = kCompared;
    in.Config = config;
    return in;
  }

  // The default block allows 512 MiB (512 << 20 bytes).
  static CompareRunOptions Threads(int n, size_t blockBytes = size_t{512} << 20) {
    CompareRunOptions o;
    o.Threads = n;
    o.BlockBytes = blockBytes;
    return o;
  }

  TempDir dir;
  std::string path1, path2;
  LoadedFile mem1, mem2, seek1, seek2;
  Catalogue cat1, cat2;
  ListMaps maps;
};

TEST_F(CompareRunFiles, AgreesWithDirectComputation) {
  ASSERT_EQ(maps.ListCount, 10);
  ASSERT_EQ(cat1.ParCount, 14);  // the four columns of EXTRA are not compared
  CriteriaConfig orMode;
  orMode.Mode = CriteriaMode::FftOrRms;
  CriteriaConfig noFft = orMode;
  noFft.DoFft = false;
  // Each config is checked. Grades are indexed by list position i, while RmsResult, FftResult and
  // ParColor are indexed by file 1 parameter p.
  for (const CriteriaConfig& config : {CriteriaConfig{}, orMode, noFft}) {
    const CompareRunResult res = RunCompare(Input(mem1, mem2, config), Threads(2));
    ASSERT_FALSE(res.Cancelled);
    ASSERT_EQ(res.RmsResult.size(), 14u);
    ASSERT_EQ(res.ParColor.size(), 14u);
    int failures = 0;
    std::vector<bool> listed(14, false);
    for (int i = 0; i < maps.ListCount; ++i) {
      const int p = maps.ListPar1[i], q = maps.ListPar2[i];
      ASSERT_EQ(cat1.ParName[p], cat2.ParName[q]);
      listed[p] = true;
      const test::ReferenceResult want =
          test::ReferenceGrade(mem1.Values.Column(p), mem2.Values.Column(q), kCompared, config);
      const std::string what = std::string(cat1.ParName[p]) + " mode " + CriteriaModeCaption(config.Mode);
      EXPECT_TRUE(Near(want.rms, res.RmsResult[p], 1e-12)) << what;
      EXPECT_TRUE(Near(want.fft, res.FftResult[p], 1e-9)) << what;
      EXPECT_EQ(want.flag, res.Grades[i].flag) << what;
      EXPECT_EQ(res.Grades[i].rms, res.RmsResult[p]) << what;
      EXPECT_EQ(res.ParColor[p], want.flag >= 0 ? kParColorRed : kParColorBlack) << what;
      failures += want.flag >= 0;
    }
    for (size_t p = 0; p < listed.size(); ++p) {
      if (listed[p]) continue;
      // Parameters without a match, here EXTRA's four columns, keep zero results and black.
      EXPECT_EQ(res.RmsResult[p], 0.0);
      EXPECT_EQ(res.FftResult[p], 0.0);
      EXPECT_EQ(res.ParColor[p], kParColorBlack);
    }
    // The signals are built so that at least one pair fails and at least one passes, so both
    // outcomes are exercised.
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, maps.ListCount);
    EXPECT_EQ(res.FailureCount, failures);
    EXPECT_EQ(res.LogLine, ">> " + std::to_string(failures) + " FFT keys selected.");
  }
}

TEST_F(CompareRunFiles, EveryWayOfReadingGivesTheSameResults) {
  CriteriaConfig orMode;
  orMode.Mode = CriteriaMode::FftOrRms;
  const CompareRunResult base = RunCompare(Input(mem1, mem2, orMode), Threads(1));
  // A one-byte budget fits no more than a single column, so each column becomes its own block.
  const size_t oneColumn = 1;  // forces a block per column
  // Without the load's mapping the files are streamed once per block of columns.
  LoadedFile streamed1 = Load(path1, true), streamed2 = Load(path2, true);
  // Dropping the mappings makes RunCompare read the file on demand.
  streamed1.Mapping.reset();
  streamed2.Mapping.reset();
  // For the mixed variant, the budget is 3 × 8 × (206 + 202) = 9792 bytes, room for three columns
  // of doubles from both files.
  const struct Variant {
    const char* name;
    const LoadedFile& f1;
    const LoadedFile& f2;
    CompareRunOptions options;
  } variants[] = {
      {"held, two workers", mem1, mem2, Threads(2)},
      {"held, three workers, small blocks", mem1, mem2, Threads(3, oneColumn)},
      {"on demand, one worker", seek1, seek2, Threads(1)},
      {"on demand, two workers", seek1, seek2, Threads(2)},
      {"on demand, a block per column", seek1, seek2, Threads(2, oneColumn)},
      {"file 1 held, file 2 on demand", mem1, seek2, Threads(2, 3 * 8 * (kRecords1 + kCompared))},
      {"streamed, two workers", streamed1, streamed2, Threads(2)},
      {"streamed, a block per column", streamed1, streamed2, Threads(2, oneColumn)},
  };
  for (const Variant& v : variants) {
    const CompareRunResult r = RunCompare(Input(v.f1, v.f2, orMode), v.options);
    // The results are compared exactly, not approximately, because the split and the way of
    // reading must not change a single bit.
    EXPECT_EQ(r.RmsResult, base.RmsResult) << v.name;
    EXPECT_EQ(r.FftResult, base.FftResult) << v.name;
    EXPECT_EQ(r.ParColor, base.ParColor) << v.name;
    EXPECT_EQ(r.LogLine, base.LogLine) << v.name;
    for (size_t i = 0; i < base.Grades.size(); ++i) EXPECT_EQ(r.Grades[i].flag, base.Grades[i].flag) << v.name;
  }
}

TEST_F(CompareRunFiles, IdenticalFilesSelectNothing) {
  const CompareRunInput in = Input(mem1, seek1);
  // Matching the catalogue against itself pairs each parameter with itself, so a held and an
  // on-demand copy of one file must grade as equal.
  const ListMaps self = MatchCatalogues(cat1, cat1);
  CompareRunInput same = in;
  same.Maps = &self;
  const CompareRunResult r = RunCompare(same, Threads(2));
  EXPECT_EQ(r.FailureCount, 0);
  EXPECT_EQ(r.LogLine, ">> 0 FFT keys selected.");
  for (const SeriesGrade& g : r.Grades) {
    EXPECT_EQ(g.rms, 0.0);
    EXPECT_EQ(g.fft, 0.0);
    EXPECT_EQ(g.flag, -1);
  }
}

TEST_F(CompareRunFiles, ProgressEndsAtHundredAndCanStop) {
  for (const LoadedFile* f1 : {&mem1, &seek1}) {
    std::vector<int> seen;
    CompareRunOptions o = Threads(2);
    o.Progress = [&](int pos) {
      seen.push_back(pos);
      return true;
    };
    const CompareRunResult r = RunCompare(Input(*f1, seek2), o);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    // Progress values must strictly increase and end at 100.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
    EXPECT_GE(seen.front(), 0);

    o.Progress = [](int) { return false; };
    // Returning false cancels the run, and a cancelled run writes no log line.
    const CompareRunResult stopped = RunCompare(Input(*f1, seek2), o);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_EQ(stopped.LogLine, "");
  }
  // A list of one parameter goes straight to 100.
  ListMaps one;
  one.ListCount = 1;
  one.ListPar1 = {maps.ListPar1[0]};
  one.ListPar2 = {maps.ListPar2[0]};
  CompareRunInput in = Input(mem1, mem2);
  in.Maps = &one;
  std::vector<int> seen;
  CompareRunOptions o;
  o.Progress = [&](int pos) {
    seen.push_back(pos);
    return true;
  };
  RunCompare(in, o);
  EXPECT_EQ(seen, std::vector<int>{100});
}

TEST_F(CompareRunFiles, ThrowingProgressStopsTheWorkers) {
  CompareRunOptions o = Threads(2);
  o.Progress = [](int) -> bool { throw std::runtime_error("progress failed"); };
  // An exception thrown from the callback must leave RunCompare rather than be swallowed,
  // whichever way file 1 is read.
  for (const LoadedFile* f1 : {&mem1, &seek1}) EXPECT_THROW(RunCompare(Input(*f1, seek2), o), std::runtime_error);
}

TEST_F(CompareRunFiles, RefusesInconsistentInput) {
  CompareRunInput in = Input(mem1, mem2);
  // File 2 holds only 202 records, so asking for 203 is rejected.
  in.N = kCompared + 1;  // longer than file 2
  EXPECT_THROW(RunCompare(in), std::invalid_argument);
  in.N = 0;
  EXPECT_THROW(RunCompare(in), std::invalid_argument);

  ListMaps bad = maps;
  // 999 lies outside file 2's parameters, so this map is rejected.
  bad.ListPar2[3] = 999;
  in = Input(mem1, seek2);
  in.Maps = &bad;
  EXPECT_THROW(RunCompare(in), std::invalid_argument);
  in.File2 = nullptr;
  EXPECT_THROW(RunCompare(in), std::invalid_argument);

  ListMaps empty;
  in = Input(mem1, mem2);
  in.Maps = &empty;
  // An empty list is not an error: it simply selects nothing.
  EXPECT_EQ(RunCompare(in).LogLine, ">> 0 FFT keys selected.");
}

TEST_F(CompareRunFiles, FileGoneAfterLoadingIsReported) {
  // The on-demand load reads the file again during the compare, so removing it surfaces as a
  // FileError that names this path.
  std::filesystem::remove(path2);
  try {
    RunCompare(Input(seek1, seek2), Threads(2));
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path2);
  }
}

}  // namespace
}  // namespace trendix
