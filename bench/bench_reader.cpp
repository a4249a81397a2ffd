// Reader benchmarks on large generated files (bench/make_reader_files.sh).
//   build/bin/bench_reader --benchmark_min_time=... (files in $TRENDIX_BENCH_DIR)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/results/BlockFile.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

using namespace trendix;

namespace {

// Uses TRENDIX_BENCH_DIR, or /tmp/trendix-bench when it is unset, and appends the name after a
// slash.
std::string BenchFile(const char* name) {
  const char* dir = std::getenv("TRENDIX_BENCH_DIR");
  return std::string(dir ? dir : "/tmp/trendix-bench") + "/" + name;
}

// Loads the whole file once per iteration with only the path set; a missing file skips the
// benchmark instead of failing the run.
void LoadTotal(benchmark::State& state, const char* name) {
  const std::string path = BenchFile(name);
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("run bench/make_reader_files.sh first");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    LoadedFile f;
    LoadLog log;
    LoadConfig c;
    c.path = path;
    LoadResultFile(c, f, log);
    benchmark::DoNotOptimize(f.ParMax.data());
    // Throughput counts the loaded table, rows times stride times 8 bytes, summed over iterations,
    // not the file's size on disk.
    bytes += static_cast<int64_t>(f.Values.Rows() * f.Values.Stride() * 8);
  }
  state.SetBytesProcessed(bytes);
}

// Opens the file in seek mode once and stores its header; each iteration then reads one column
// into a buffer sized to the time points.
void SeekColumn(benchmark::State& state, const char* name) {
  const std::string path = BenchFile(name);
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("run bench/make_reader_files.sh first");
    return;
  }
  LoadedFile f;
  LoadLog log;
  LoadConfig c;
  c.path = path;
  c.seekMode = true;
  const LoadResult r = LoadResultFile(c, f, log);
  StoreHeader(r.header, f);
  std::vector<double> col(f.Time.size());
  int column = 0;
  for (auto _ : state) {
    ReadColumnOf(f, column, col);
    // Stepping by 97 modulo the column count spreads the reads: with 1000 columns it goes 0, 97,
    // 194 up to 970, then wraps to 67.
    column = (column + 97) % f.ParCount;
    benchmark::DoNotOptimize(col.data());
  }
  state.counters["records"] = static_cast<double>(col.size());
}

}  // namespace

// Each registration passes the file name under the bench directory, reports in milliseconds and
// fixes its iteration count.
BENCHMARK_CAPTURE(LoadTotal, binary_1g, "wide1g.res")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(LoadTotal, unformatted_1g, "wide1g-unf.res")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(LoadTotal, oldlayout_1g, "wide1g-old.res")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SeekColumn, binary_2g_1000cols, "wide2g.res")->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
