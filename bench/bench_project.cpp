// Project and settings files: writing a view into the ordered INI store and
// reading it back, for a typical view (a handful of curves) and a large one.
#include <benchmark/benchmark.h>

#include "core/output/IniStore.h"
#include "core/output/ProjectDocument.h"
#include "core/output/SettingsDocument.h"

using namespace trendix;

namespace {

// Names cycle through ten first indices, and the second index grows every ten curves, so curve 23
// is "T.CH6(4,3)". Each name is also added as a legend caption, so the legend grows with the
// curves.
ProjectFile MakeProject(int curves) {
  ProjectFile p;
  p.FilePath[1] = "/data/runs/loss of feedwater/";
  p.FileDir[1] = "";
  p.FileName[1] = "run.res";
  for (int i = 0; i < curves; ++i) {
    ViewSnapshot::Curve c;
    c.slot = i + 1;
    c.column = i * 3;
    c.name = "T.CH6(" + std::to_string(i % 10 + 1) + "," + std::to_string(i / 10 + 1) + ")";
    // The product wraps modulo 2^32 in unsigned arithmetic, and the mask keeps its low 24 bits as
    // the colour.
    c.color = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    c.scale = {1.0 + i / 7.0, -i / 3.0};
    p.view.curves.push_back(c);
    p.view.legend.captions.push_back(c.name);
  }
  return p;
}

// A fresh store each iteration times writing into an empty store plus serialising it.
void BM_ProjectWrite(benchmark::State& state) {
  const ProjectFile p = MakeProject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    IniStore ini;
    WriteProject(p, ini);
    benchmark::DoNotOptimize(ini.Serialize());
  }
}
BENCHMARK(BM_ProjectWrite)->Arg(8)->Arg(1000);

void BM_ProjectRead(benchmark::State& state) {
  IniStore ini;
  WriteProject(MakeProject(static_cast<int>(state.range(0))), ini);
  // The text is built once outside the loop, so only parsing and reading are timed.
  const std::string text = ini.Serialize();
  state.SetBytesProcessed(0);
  for (auto _ : state) {
    const ProjectFile p = ReadProject(IniStore::Parse(text, "p.tdx"), "p.tdx", {});
    benchmark::DoNotOptimize(p.view.curves.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ProjectRead)->Arg(8)->Arg(1000);

// Each iteration parses the default settings text, reads it, changes FormTop by one so the write
// carries a changed value, and writes back into the same store.
void BM_SettingsReadWrite(benchmark::State& state) {
  IniStore seed;
  WriteSettings(AppSettings{}, seed);
  const std::string text = seed.Serialize();
  for (auto _ : state) {
    IniStore ini = IniStore::Parse(text, "trendix.ini");
    AppSettings s = ReadSettings(ini);
    s.FormTop += 1;
    WriteSettings(s, ini);
    benchmark::DoNotOptimize(ini.Serialize());
  }
}
BENCHMARK(BM_SettingsReadWrite);

}  // namespace

// Supplies main, which parses the benchmark flags and runs the registered benchmarks.
BENCHMARK_MAIN();
