// Text tables: export of a Selvar file as the single-file table (values in
// memory, and seek mode streaming the file), ReadTextData of that table, and
// the Grapher data files of every parameter ("Prepare GRF...", seek mode).
//
//   bench_tables [--benchmark_filter=...]
//
// The table is about TRENDIX_BENCH_TABLE_MB megabytes (500 by default): 100
// parameters, one line of 1814 bytes per record. The Selvar file and the
// table are written once into the system temporary directory and removed at
// the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/output/FileExport.h"
#include "core/output/GrapherScript.h"
#include "core/results/Catalogue.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/SelvarWriter.h"
#include "core/results/TextDataReader.h"

using namespace trendix;

namespace {

constexpr int kColumns = 100;
constexpr int64_t kLineBytes = 12 + 18 * kColumns + 2;

struct Files {
  std::filesystem::path dir;
  std::string selvar, table;
  int64_t records = 0;

  Files() {
    const char* mb = std::getenv("TRENDIX_BENCH_TABLE_MB");
    const int64_t bytes = (mb ? std::atoll(mb) : 500) * 1'000'000;
    records = std::max<int64_t>(2, bytes / kLineBytes);
    dir = std::filesystem::temp_directory_path() / ("trendix-bench-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    selvar = (dir / "model.sv").string();
    table = (dir / "model.dat").string();
    SelvarContent c;
    c.keys = {{"T.CH(I,K)", 1, 10, 1, 10}};
    c.title = "Table benchmark";
    c.records = records;
    c.fill = [](int64_t r, double* rec) {
      const double t = 0.01 * static_cast<double>(r);
      rec[0] = t;
      for (int col = 0; col < kColumns; ++col)
        rec[col + 1] = (300.0 + col) * std::sin(0.001 * static_cast<double>(r) + col) * std::pow(10.0, col % 7 - 3);
    };
    WriteSelvar(selvar, c);
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

struct Opened {
  LoadedFile file;
  FileTableRequest request;
};

Opened Open(bool seek) {
  Opened o;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = TheFiles().selvar;
  cfg.seekMode = seek;
  const LoadResult r = LoadResultFile(cfg, o.file, log);
  StoreHeader(r.header, o.file);
  const Catalogue cat = BuildCatalogue(false, o.file);
  for (int c = 0; c < cat.ParCount; ++c) {
    o.request.columns.push_back(c);
    o.request.spec.names.emplace_back(cat.ParName[static_cast<size_t>(c)]);
  }
  return o;
}

// CPU time of the whole process (both formatting threads), per iteration.
double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void Export(benchmark::State& state, bool seek) {
  const Opened o = Open(seek);
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) ExportSingleTable(TheFiles().table, o.file, o.request);
  state.counters["process_cpu_s"] = (ProcessCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  const int64_t size = static_cast<int64_t>(std::filesystem::file_size(TheFiles().table));
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["table_MB"] = static_cast<double>(size) / 1e6;
  state.counters["records"] = static_cast<double>(o.file.Records());
}

void BM_ExportFromMemory(benchmark::State& state) { Export(state, false); }
void BM_ExportSeekMode(benchmark::State& state) { Export(state, true); }

void BM_ReadTextData(benchmark::State& state) {
  if (!std::filesystem::exists(TheFiles().table)) Export(state, false);
  const int64_t size = static_cast<int64_t>(std::filesystem::file_size(TheFiles().table));
  for (auto _ : state) {
    LoadedFile f;
    const int code = ReadTextData(TheFiles().table, f);
    if (code != 0) state.SkipWithError("table not read");
    benchmark::DoNotOptimize(f.Values.Raw());
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["table_MB"] = static_cast<double>(size) / 1e6;
}

// "Prepare GRF..." with every parameter drawn, in seek mode: one data file
// per column, all filled from one streamed pass over the file.
void BM_GrapherSeekMode(benchmark::State& state) {
  const Opened o = Open(true);
  std::vector<GrapherCurve> curves;
  for (size_t c = 0; c < o.request.columns.size(); ++c) {
    const std::string path = (TheFiles().dir / ("grf_" + std::to_string(c) + ".dat")).string();
    curves.push_back({o.request.spec.names[c], path, o.request.spec.names[c]});
  }
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state)
    WriteGrapherDataFiles(curves, o.file.Time, FileColumnSource(o.file, o.request.columns), {});
  state.counters["process_cpu_s"] = (ProcessCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  int64_t size = 0;
  for (const GrapherCurve& c : curves) size += static_cast<int64_t>(std::filesystem::file_size(c.dataPath));
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["files_MB"] = static_cast<double>(size) / 1e6;
}

}  // namespace

BENCHMARK(BM_ExportFromMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExportSeekMode)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ReadTextData)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_GrapherSeekMode)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

BENCHMARK_MAIN();
