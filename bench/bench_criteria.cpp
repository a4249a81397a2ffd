// Grading two runs of P parameters x R records (default 2000 x 100 000, two
// 1.6 GB files) with the comparison criteria, values held in memory and read
// on demand. The files are written on first use into $TRENDIX_BENCH_DIR
// (default /tmp/trendix-bench) and kept; bench/numpy_criteria.py grades the
// same files with numpy.
//   TRENDIX_BENCH_PARAMS=2000 TRENDIX_BENCH_RECORDS=100000 build/bin/bench_criteria
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CriteriaRuns.h"
#include "core/analysis/CompareRun.h"
#include "core/results/Catalogue.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/SelvarWriter.h"

using namespace trendix;

namespace {

int64_t EnvInt(const char* name, int64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

LoadedFile Load(const std::string& path, bool seek) {
  LoadConfig config;
  config.path = path;
  config.seekMode = seek;
  LoadedFile f;
  LoadLog log;
  const LoadResult r = LoadResultFile(config, f, log);
  if (r.code != 0) throw std::runtime_error("cannot load " + path);
  StoreHeader(r.header, f);
  return f;
}

struct Pair {
  LoadedFile mem1, mem2, seek1, seek2;
  Catalogue cat1, cat2;
  ListMaps maps;
};

// The pair of files of the configured size, written when missing.
std::pair<std::string, std::string> WritePair() {
  const int params = static_cast<int>(EnvInt("TRENDIX_BENCH_PARAMS", 2000));
  const int64_t records = EnvInt("TRENDIX_BENCH_RECORDS", 100000);
  const char* dirEnv = std::getenv("TRENDIX_BENCH_DIR");
  const std::filesystem::path dir = dirEnv ? dirEnv : "/tmp/trendix-bench";
  std::filesystem::create_directories(dir);
  const std::string stem = "criteria-" + std::to_string(params) + "x" + std::to_string(records);
  return {WriteCriteriaRun((dir / (stem + "-1.res")).string(), params, records, 1),
          WriteCriteriaRun((dir / (stem + "-2.res")).string(), params, records, 2)};
}

// Written and loaded once, on first use.
Pair& Files() {
  static std::unique_ptr<Pair> pair = [] {
    const auto [p1, p2] = WritePair();
    auto p = std::make_unique<Pair>();
    p->mem1 = Load(p1, false);
    p->mem2 = Load(p2, false);
    p->seek1 = Load(p1, true);
    p->seek2 = Load(p2, true);
    p->cat1 = BuildCatalogue(true, p->mem1);
    p->cat2 = BuildCatalogue(true, p->mem2);
    p->maps = MatchCatalogues(p->cat1, p->cat2);
    return p;
  }();
  return *pair;
}

void Report(benchmark::State& state, const CompareRunResult& r) {
  double rms = 0, fft = 0;
  for (const SeriesGrade& g : r.Grades) {
    rms += g.rms;
    fft += g.fft;
  }
  state.counters["params"] = static_cast<double>(r.Grades.size());
  state.counters["failed"] = r.FailureCount;
  state.counters["sum_rms"] = rms;
  state.counters["sum_fft"] = fft;
}

void RunAll(benchmark::State& state, bool seek) {
  Pair& p = Files();
  CompareRunInput in;
  in.File1 = seek ? &p.seek1 : &p.mem1;
  in.File2 = seek ? &p.seek2 : &p.mem2;
  in.Maps = &p.maps;
  in.ParCount1 = p.cat1.ParCount;
  in.N = p.mem1.Time.size();
  CompareRunOptions o;
  o.Threads = static_cast<int>(state.range(0));
  if (seek) o.BlockBytes = static_cast<size_t>(state.range(1)) << 20;
  CompareRunResult r;
  for (auto _ : state) {
    r = RunCompare(in, o);
    benchmark::DoNotOptimize(r.Grades.data());
  }
  Report(state, r);
}

void BM_GradeHeld(benchmark::State& state) { RunAll(state, false); }
void BM_GradeSeek(benchmark::State& state) { RunAll(state, true); }

// One parameter pair, for the cost per parameter.
void BM_CompareSeries(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<double> a(n), b(n);
  for (size_t k = 0; k < n; ++k) {
    a[k] = CriteriaReference(static_cast<int64_t>(k), 3);
    b[k] = CriteriaOther(static_cast<int64_t>(k), 3, static_cast<int64_t>(n));
  }
  FftWorkspace ws;
  for (auto _ : state) benchmark::DoNotOptimize(CompareSeries(a, b, n, CriteriaConfig{}, ws));
}

}  // namespace

BENCHMARK(BM_CompareSeries)->Arg(100000)->Arg(99999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeHeld)->ArgName("threads")->Arg(1)->Arg(2)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GradeSeek)
    ->ArgNames({"threads", "block_mb"})
    ->Args({1, 512})
    ->Args({2, 512})
    ->Args({2, 2048})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// "bench_criteria --write-files" only writes the pair (for the whole-process
// comparisons of BENCHMARKS.md) and prints the two paths.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--write-files") {
    const auto [p1, p2] = WritePair();
    std::printf("%s\n%s\n", p1.c_str(), p2.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
