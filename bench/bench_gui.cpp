// Main window speed: start to a filled parameter list for a 1 GB file,
// ticking one parameter of a 10 000 000-record file, chart redraws while
// panning 10 curves of 1 000 000 points, a marker move over ten curves of a
// 10 000 000-record file in seek mode, wheel zoom and pan frames through the
// view model, and "FFT and RMS..." on two runs of 2000 parameters x 100 000
// records (the files of bench_criteria), and a cross plot of two columns of
// the 10 000 000-record file. Runs on Qt's offscreen platform.
//
//   build/bin/bench_gui [--benchmark_filter=...]
//   TRENDIX_BENCH_DIR   directory for the generated files (default /tmp)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <QDialog>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CriteriaRuns.h"
#include "GuiBench.h"
#include "app/main/AppContext.h"
#include "app/main/FileCommands.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"
#include "app/main/TSelvarForm.h"
#include "app/plot/ChartCommands.h"
#include "app/plot/ChartView.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/TPlotForm.h"
#include "core/session/CrossPlot.h"
#include "app/plot/TValForm.h"
#include "core/results/SelvarWriter.h"

using namespace trendix;

namespace {

std::unique_ptr<Prompts> Silent() { return std::make_unique<SilentPrompts>(); }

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

void BM_StartToFilledList(benchmark::State& state) {
  // 1 GB: 134 000 records of 1000 parameters.
  const std::string path = EnsureFile("trendix_gui_1gb.res", 134000, 1000);
  const auto mode = static_cast<ReadModeOption>(state.range(0));
  for (auto _ : state) {
    TSelvarForm form(Silent());
    form.Context().Options().readMode.mode = mode;
    form.Files().StartWithArguments({QString::fromStdString(path)});
    if (!WaitForLoad(form) || form.Context().Model().RowCount() != 1000) state.SkipWithError("load failed");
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

// The list of a file of 1 000 000 parameters (one array key, two records,
// 16 MB): window created, file named on the command line, list filled.
void BM_MillionParameterList(benchmark::State& state) {
  const std::string path = EnsureFile("trendix_gui_1m_params.res", 2, 1000000);
  for (auto _ : state) {
    TSelvarForm form(Silent());
    form.Context().Options().readMode.mode = ReadModeOption::Seek;
    form.Files().StartWithArguments({QString::fromStdString(path)});
    if (!WaitForLoad(form) || form.Context().Model().RowCount() != 1000000) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_MillionParameterList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_TickParameter(benchmark::State& state) {
  // 10 000 000 records of 4 parameters (400 MB).
  const std::string path = EnsureFile("trendix_gui_10m.res", 10000000, 4);
  TSelvarForm form(Silent());
  form.resize(1230, 800);
  AppContext& c = form.Context();
  c.Options().readMode.mode = static_cast<ReadModeOption>(state.range(0));
  form.Files().StartWithArguments({QString::fromStdString(path)});
  if (!WaitForLoad(form)) {
    state.SkipWithError("load failed");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    c.Publish(c.Model().TickRow(row, true));
    state.PauseTiming();
    c.Publish(c.Model().UncheckAll());
    row = (row + 1) % 4;
    state.ResumeTiming();
  }
}
void BM_CrossPlot(benchmark::State& state) {
  // X(1) against X(2) of the 10 000 000-record file in seek mode: a
  // Lissajous figure, so the points are sorted for the chart. Arg 0: the
  // plot's data alone (both columns in one pass, limits, sort); 1: also the
  // window "Plot" + n opened and drawn once.
  const std::string path = EnsureFile("trendix_gui_10m.res", 10000000, 4);
  TSelvarForm form(Silent());
  form.resize(1230, 800);
  AppContext& c = form.Context();
  c.Options().readMode.mode = ReadModeOption::Seek;
  form.Files().StartWithArguments({QString::fromStdString(path)});
  if (!WaitForLoad(form)) {
    state.SkipWithError("load failed");
    return;
  }
  const SessionData& s = *c.Model().Session();
  const int y = c.Model().ColumnOfRow(c.Model().RowOfName("X(1)"));
  const int x = 2;  // the chooser row of "X(2)", second in list order
  for (auto _ : state) {
    DetachedPlot plot = CrossPlot(s, y, x, 10);
    if (state.range(0) == 0) continue;
    TPlotForm* window = c.Windows()->Open(DetachedKind::Plot, std::move(plot));
    window->Chart()->Plot()->replot(QCustomPlot::rpImmediateRefresh);
    state.PauseTiming();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrossPlot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_TickParameter)
    ->Arg(static_cast<int>(ReadModeOption::Seek))
    ->Arg(static_cast<int>(ReadModeOption::Total))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);

void BM_PanTenCurves(benchmark::State& state) {
  const int points = 1000000;
  ChartView view;
  view.resize(1000, 700);
  QCustomPlot& chart = *view.Plot();
  for (int s = 1; s <= 10; ++s) {
    QVector<QCPGraphData> data(points);
    for (int i = 0; i < points; ++i)
      data[i] = QCPGraphData(0.001 * i, s * 10.0 + std::sin(0.0007 * i * s) + 0.2 * std::sin(0.31 * i));
    QCPGraph* g = chart.addGraph();
    g->setAdaptiveSampling(true);
    g->data()->set(data, true);
    g->setPen(QPen(ChartView::ToQColor(0x000000u + 0x101010u * static_cast<uint32_t>(s)), 2));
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

// A window with the first `curves` parameters of `path` drawn.
bool OpenWithCurves(TSelvarForm& form, const std::string& path, ReadModeOption mode, int curves) {
  AppContext& c = form.Context();
  c.Options().readMode.mode = mode;
  form.Files().StartWithArguments({QString::fromStdString(path)});
  if (!WaitForLoad(form)) return false;
  for (int row = 0; row < curves; ++row) c.Publish(c.Model().TickRow(row, true));
  return c.Model().curves.CurveCount == curves;
}

void BM_MarkerMoveSeek(benchmark::State& state) {
  // 10 000 000 records of 10 parameters (880 MB), read on demand.
  const std::string path = EnsureFile("trendix_gui_10m_10.res", 10000000, 10);
  TSelvarForm form(Silent());
  form.resize(1230, 800);
  if (!OpenWithCurves(form, path, ReadModeOption::Seek, 10)) {
    state.SkipWithError("load failed");
    return;
  }
  AppContext& c = form.Context();
  ViewModel& m = c.Model();
  const double last = m.TimeOf(1).back();
  double t = 0;
  for (auto _ : state) {
    // As a double click does: the marker line, the value list refilled.
    t = std::fmod(t + last / 97, last);
    ViewChange change = m.ClearMarker();
    change |= m.MarkerMove(t, 0, true);
    c.Publish(change);
  }
  if (form.ChartCmds().ValueList()->findChild<QWidget*>("ValueGrid") == nullptr) state.SkipWithError("no list");
}
BENCHMARK(BM_MarkerMoveSeek)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WheelTenCurves(benchmark::State& state) {
  // 1 000 000 records of 10 parameters held in memory, all ten drawn.
  const std::string path = EnsureFile("trendix_gui_1m_10.res", 1000000, 10);
  TSelvarForm form(Silent());
  form.resize(1230, 800);
  if (!OpenWithCurves(form, path, ReadModeOption::Total, 10)) {
    state.SkipWithError("load failed");
    return;
  }
  AppContext& c = form.Context();
  ViewModel& m = c.Model();
  QCustomPlot* plot = form.Chart()->Plot();
  const bool zoom = state.range(0) == 1;
  int k = 0;
  for (auto _ : state) {
    // Zoom in and out again (Ctrl), or scroll the value axis up and down:
    // the whole time axis stays in view.
    const int delta = (k++ % 2 == 0) ? 120 : -120;
    c.Publish(m.Wheel(delta, {zoom, false, false}));
    plot->replot(QCustomPlot::rpImmediateRefresh);
  }
}
BENCHMARK(BM_WheelTenCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The two runs of bench_criteria (same content, same names: either
// benchmark writes them once and both reuse them).
std::string EnsureCriteriaRun(int run) {
  const char* p = std::getenv("TRENDIX_BENCH_PARAMS");
  const char* n = std::getenv("TRENDIX_BENCH_RECORDS");
  const int params = p && *p ? std::atoi(p) : 2000;
  const int64_t records = n && *n ? std::atoll(n) : 100000;
  const char* d = std::getenv("TRENDIX_BENCH_DIR");
  const std::filesystem::path dir = d ? d : "/tmp/trendix-bench";
  std::filesystem::create_directories(dir);
  const std::string path =
      (dir / ("criteria-" + std::to_string(params) + "x" + std::to_string(records) + "-" + std::to_string(run) + ".res"))
          .string();
  return WriteCriteriaRun(path, params, records, run);
}

// "FFT and RMS..." from the click to the coloured list and the log line:
// the dialog accepted with its defaults, the grading on the worker (files
// read on demand, as the window's default read mode does), the results
// taken over on the window's thread.
void BM_GradeFromWindow(benchmark::State& state) {
  const std::string a = EnsureCriteriaRun(1), b = EnsureCriteriaRun(2);
  TSelvarForm form(Silent());
  AppContext& c = form.Context();
  c.Options().readMode.mode = ReadModeOption::Seek;
  form.Files().StartWithArguments({QString::fromStdString(a), QString::fromStdString(b)});
  if (!WaitForLoad(form)) {
    state.SkipWithError("load failed");
    return;
  }
  QAction* fft = c.Action("FFTButton1");
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&c.Tasks(), &TaskRunner::finished, &loop, &QEventLoop::quit);
    fft->trigger();
    if (c.Working()) loop.exec();
  }
  const auto& crit = c.Model().Session()->Criteria;
  if (!crit) {
    state.SkipWithError("no grades");
    return;
  }
  state.counters["failed"] = crit->FailureCount;
  state.counters["params"] = static_cast<double>(crit->Grades.size());
}
BENCHMARK(BM_GradeFromWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
