// Printing and the detached windows' table: a chart of 1 000 000 points
// printed on an A4 page as PDF (a line, drawn from its min/max envelope,
// and points, every one a mark), and "Save data..." of a 1 000 000-point
// window beside its floors (the same bytes written unformatted, and
// printf's formatting alone).
// Runs on Qt's offscreen platform.
//
//   build/bin/bench_gui_print [--benchmark_filter=...]
//   TRENDIX_BENCH_DIR   directory for the written table (default /tmp)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/output/PrintCommands.h"
#include "app/plot/ChartView.h"
#include "core/session/DetachedPlot.h"
#include "core/util/CheckedFile.h"

using namespace trendix;

namespace {

std::string BenchDir() {
  const char* d = std::getenv("TRENDIX_BENCH_DIR");
  return d ? d : "/tmp";
}

// An expression plot (a line) or a time plot (points) of n points.
DetachedPlot Plot(int64_t n, bool points) {
  std::vector<double> t(static_cast<size_t>(n)), v(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    t[static_cast<size_t>(k)] = 0.001 * double(k);
    v[static_cast<size_t>(k)] = std::sin(0.0005 * double(k)) + 0.1 * std::sin(0.37 * double(k));
  }
  DetachedPlot p = ExpressionPlot(1, t, v);
  if (points) {
    p.tt = t;
    p.x0 = std::move(t);
    p.y0 = std::move(v);
    p.x1.clear();
    p.y1.clear();
    p.UndoZoom();
  }
  return p;
}

void BM_PrintPdfA4(benchmark::State& state) {
  const bool points = state.range(1) != 0;
  const DetachedPlot plot = Plot(state.range(0), points);
  ChartView chart;
  chart.resize(760, 560);
  chart.RenderPlot(plot);
  chart.Plot()->replot(QCustomPlot::rpImmediateRefresh);
  int64_t bytes = 0;
  for (auto _ : state) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(96);
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setPageOrientation(QPageLayout::Landscape);
      DrawChartOnPage(*chart.Plot(), writer, QSize(800, 600));
    }
    bytes = pdf.size();
  }
  state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_PrintPdfA4)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveDataTable(benchmark::State& state) {
  const DetachedPlot plot = Plot(state.range(0), false);
  const std::string path = BenchDir() + "/trendix-bench-plot.dat";
  for (auto _ : state) WriteDataFile(plot, path);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDataTable)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floors: the same bytes written through the checked writer, already
// formatted (the I/O alone); and the numbers formatted by printf into memory
// (the first version's formatting).
void BM_SaveDataFloor(benchmark::State& state) {
  const DetachedPlot plot = Plot(state.range(0), false);
  const std::string path = BenchDir() + "/trendix-bench-plot.dat";
  WriteDataFile(plot, path);
  const std::string bytes(std::filesystem::file_size(path), 'x');
  for (auto _ : state) WriteFileChecked(path, bytes);
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDataFloor)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintfFormatting(benchmark::State& state) {
  const DetachedPlot plot = Plot(state.range(0), false);
  for (auto _ : state) {
    std::string out;
    out.reserve(size_t(state.range(0)) * 41);
    char line[64];
    for (size_t k = 0; k < plot.x1.size(); ++k) {
      const int len = std::snprintf(line, sizeof line, " %18.10E  %18.10E\r\n", plot.x1[k], plot.y1[k]);
      out.append(line, size_t(len));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PrintfFormatting)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
