// Main window speed: start to a filled parameter list for a 1 GB file,
// ticking one parameter of a 10 000 000-record file, and chart redraws while
// panning 10 curves of 1 000 000 points. Runs on Qt's offscreen platform.
//
//   build/bin/bench_gui [--benchmark_filter=...]
//   TRENDIX_BENCH_DIR   directory for the generated files (default /tmp)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main/TSelvarForm.h"
#include "app/plot/ChartView.h"
#include "app/plot/ListController.h"
#include "app/plot/ParameterPanel.h"
#include "core/results/SelvarWriter.h"

using namespace trendix;

namespace {

std::string BenchDir() {
  const char* d = std::getenv("TRENDIX_BENCH_DIR");
  return d ? d : "/tmp";
}

// A file of one array key "X(I)" with `columns` columns, written once.
std::string EnsureFile(const std::string& name, int64_t records, int columns) {
  const std::string path = BenchDir() + "/" + name;
  SelvarContent c;
  c.title = "GUI benchmark";
  c.keys = {{"X(I)", 1, columns, 1, 1}};
  c.records = records;
  if (std::filesystem::exists(path) &&
      std::filesystem::file_size(path) >= static_cast<uintmax_t>(records) * (columns + 1) * 8)
    return path;
  c.fill = [columns](int64_t r, double* rec) {
    rec[0] = 0.001 * static_cast<double>(r);
    for (int i = 0; i < columns; ++i) rec[i + 1] = 100.0 + i + std::sin(0.001 * static_cast<double>(r) * (i + 1));
  };
  WriteSelvar(path, c);
  return path;
}

bool WaitForLoad(TSelvarForm& form) {
  if (!form.IsLoading()) return form.Session() != nullptr;
  bool ok = false;
  QEventLoop loop;
  QObject::connect(&form, &TSelvarForm::loadFinished, &loop, [&](bool r) {
    ok = r;
    loop.quit();
  });
  loop.exec();
  return ok;
}

void BM_StartToFilledList(benchmark::State& state) {
  // 1 GB: 134 000 records of 1000 parameters.
  const std::string path = EnsureFile("trendix_gui_1gb.res", 134000, 1000);
  const auto mode = static_cast<ReadModeOption>(state.range(0));
  for (auto _ : state) {
    TSelvarForm form;
    form.showMessage = [](const QString&) {};
    form.Options().readMode.mode = mode;
    form.StartWithArguments({QString::fromStdString(path)});
    if (!WaitForLoad(form) || form.CheckListBox1()->count() != 1000) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_StartToFilledList)
    ->Arg(static_cast<int>(ReadModeOption::Seek))
    ->Arg(static_cast<int>(ReadModeOption::Total))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_TickParameter(benchmark::State& state) {
  // 10 000 000 records of 4 parameters (400 MB).
  const std::string path = EnsureFile("trendix_gui_10m.res", 10000000, 4);
  TSelvarForm form;
  form.resize(1230, 800);
  form.showMessage = [](const QString&) {};
  form.Options().readMode.mode = static_cast<ReadModeOption>(state.range(0));
  form.StartWithArguments({QString::fromStdString(path)});
  if (!WaitForLoad(form)) {
    state.SkipWithError("load failed");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    form.Panel()->SetRowTicked(row, true);
    form.ListCtl()->TickHandler(row, true);
    state.PauseTiming();
    form.ListCtl()->UncheckAll();
    row = (row + 1) % 4;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TickParameter)
    ->Arg(static_cast<int>(ReadModeOption::Seek))
    ->Arg(static_cast<int>(ReadModeOption::Total))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);

void BM_PanTenCurves(benchmark::State& state) {
  const int points = 1000000;
  ChartView chart;
  chart.resize(1000, 700);
  std::vector<double> x(points), y(points);
  for (int i = 0; i < points; ++i) x[size_t(i)] = 0.001 * i;
  for (int s = 1; s <= 10; ++s) {
    for (int i = 0; i < points; ++i) y[size_t(i)] = s * 10.0 + std::sin(0.0007 * i * s) + 0.2 * std::sin(0.31 * i);
    chart.SetSeriesPoints(s, x, y);
    chart.SetSeriesColor(s, 0x000000u + 0x101010u * static_cast<uint32_t>(s));
  }
  chart.yAxis->setVisible(true);
  chart.yAxis->setRange(0, 120);
  // Second argument 1: drawn as during a mouse drag, without antialiasing.
  if (state.range(1)) chart.setNotAntialiasedElements(QCP::aeAll);
  const double width = state.range(0) * 0.001 * points / 100.0;  // shown part of the time axis, per cent
  chart.xAxis->setRange(0, width);
  chart.replot(QCustomPlot::rpImmediateRefresh);
  double offset = 0;
  for (auto _ : state) {
    offset += width / 50;
    if (offset + width > 1000) offset = 0;
    chart.xAxis->setRange(offset, offset + width);
    chart.replot(QCustomPlot::rpImmediateRefresh);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PanTenCurves)
    ->Args({100, 0})
    ->Args({10, 0})
    ->Args({1, 0})
    ->Args({100, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
