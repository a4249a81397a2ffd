// Expression benchmarks: a bracketed expression over 1 000 000 time points,
// evaluated as the console does (every answer read back from its text).
//   build/bin/bench_expr
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/analysis/ExpressionEvaluator.h"
#include "core/analysis/LoadedParameters.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/SelvarWriter.h"

using namespace trendix;

namespace {

// Every series has this many points, and SetItemsProcessed multiplies the iteration count by it,
// so the reported rate is points per second.
constexpr int64_t kPoints = 1000000;
const char* const kText = "TW(1,2) * 2 + sin( P1 ) / 3 - P10 ^ 2";

// Column c is a sine of 0.001·r + c scaled by c + 1 and raised by 0.5·c; for r = 0, c = 1 that is
// 2·sin(1) + 0.5.
double Signal(int64_t r, int c) { return std::sin(0.001 * static_cast<double>(r) + c) * (c + 1) + 0.5 * c; }

// Columns P1, P10, TW(1,2) held in memory.
class MemoryParameters : public TParameterSource {
 public:
  // Values are stored point-major: column c of point k sits at k·3 + c, giving 3 000 000 doubles
  // built once.
  MemoryParameters() : values_(static_cast<size_t>(kPoints) * 3) {
    for (int64_t r = 0; r < kPoints; ++r)
      for (int c = 0; c < 3; ++c) values_[static_cast<size_t>(r * 3 + c)] = Signal(r, c);
  }
  int32_t ListCount() const override { return 3; }
  // The identity order fits because the names are already alphabetical: "P1" < "P10" < "TW(1,2)".
  int32_t SortOrder(int32_t k) const override { return k; }
  std::string_view ParName(int32_t c) const override { return names_[static_cast<size_t>(c)]; }
  int64_t TimeCount() const override { return kPoints; }
  double Value(int32_t c, int64_t k) override { return values_[static_cast<size_t>(k * 3 + c)]; }

 private:
  std::vector<std::string> names_ = {"P1", "P10", "TW(1,2)"};
  std::vector<double> values_;
};

// A function-local static, so the columns are built on first call, before either timed loop, and
// shared by both in-memory benchmarks.
MemoryParameters& Memory() {
  static MemoryParameters p;
  return p;
}

void SeriesFromOneTokenization(benchmark::State& state) {
  TExpressionEvaluator ev(&Memory());
  for (auto _ : state) {
    ReArray v = ev.EvaluateSeries(kText);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void SeriesTokenizingEveryPoint(benchmark::State& state) {
  TExpressionEvaluator ev(&Memory());
  for (auto _ : state) {
    ReArray v = ev.EvaluateSeriesRetokenizing(kText);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// A file of 1 000 000 records with the same columns plus others, read in
// seek mode: each named column is read from the file once per series.
struct SeekFile {
  std::filesystem::path dir;
  std::string path;
  // Each record holds the time and then 18 values, since the keys give 1 + 1 + 4·4 columns.
  SeekFile() {
    dir = std::filesystem::temp_directory_path() / "trendix-bench-expr";
    std::filesystem::create_directories(dir);
    path = (dir / "series.res").string();
    SelvarContent c;
    c.keys = {{"P1", 1, 1, 1, 1}, {"P10", 1, 1, 1, 1}, {"TW(I,K)", 1, 4, 1, 4}};
    c.records = kPoints;
    c.fill = [](int64_t r, double* rec) {
      rec[0] = 0.01 * static_cast<double>(r);
      for (int col = 0; col < 18; ++col) rec[1 + col] = Signal(r, col);
    };
    WriteSelvar(path, c);
  }
  ~SeekFile() {
    std::error_code ec;
    // Removal errors go into ec, so teardown never throws.
    std::filesystem::remove_all(dir, ec);
  }
};

void SeriesSeekMode(benchmark::State& state) {
  // Static, so the file is written once for all runs and removed at exit.
  static SeekFile file;
  LoadedFile f;
  LoadLog log;
  LoadConfig config;
  config.path = file.path;
  config.seekMode = true;
  const LoadResult r = LoadResultFile(config, f, log);
  StoreHeader(r.header, f);
  // Names and alphabetical order of this file's columns.
  std::vector<std::string> names = {"P1", "P10"};
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= 4; ++i) names.push_back("TW(" + std::to_string(i) + "," + std::to_string(k) + ")");
  IntArray order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  // order lists column indices by name, so P1 and P10 come before every TW(I,K).
  std::sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
  TextList nameList;
  for (const std::string& n : names) nameList.push_back(n);
  for (auto _ : state) {
    // The source is rebuilt every iteration, so each pass reads its named columns from the file
    // anew.
    TLoadedParameters params(f, nameList, order, static_cast<int32_t>(names.size()));
    TExpressionEvaluator ev(&params);
    ReArray v = ev.EvaluateSeries(kText);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(SeriesFromOneTokenization)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SeriesTokenizingEveryPoint)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(SeriesSeekMode)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
