// Profile movie speed: one frame of playback (the next time point filled,
// the points set, the main window's marker moved and both charts drawn)
// for profiles of 1 000 and 10 000 cells; a whole playback through the
// window's timer at delay 0; and the floor, a bare QCustomPlot drawing the
// same number of points. Runs on Qt's offscreen platform.
//
//   build/bin/bench_gui_movie [--benchmark_filter=...]
//   TRENDIX_BENCH_DIR   directory for the generated files (default /tmp)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <qcustomplot.h>

#include "GuiBench.h"
#include "app/analysis/TMovieForm.h"
#include "app/main/AppContext.h"
#include "app/plot/ChartView.h"
#include "app/main/FileCommands.h"
#include "app/main/Prompts.h"
#include "app/main/TSelvarForm.h"
#include "core/results/SelvarWriter.h"

using namespace trendix;

namespace {

std::string BenchDir() {
  const char* d = std::getenv("TRENDIX_BENCH_DIR");
  return d ? d : "/tmp";
}

constexpr int kRecords = 200;

// One array key "T(I)" of `cells` cells over 200 time points: a travelling wave.
std::string EnsureProfileFile(int cells) {
  const std::string path = BenchDir() + "/trendix_movie_" + std::to_string(cells) + ".res";
  if (std::filesystem::exists(path) &&
      std::filesystem::file_size(path) >= static_cast<uintmax_t>(kRecords) * (cells + 1) * 8)
    return path;
  SelvarContent c;
  c.title = "Movie benchmark";
  c.keys = {{"T", 1, cells, 1, 1}};
  c.records = kRecords;
  c.fill = [cells](int64_t r, double* rec) {
    rec[0] = 0.01 * static_cast<double>(r);
    for (int i = 0; i < cells; ++i) rec[i + 1] = 300.0 + 50.0 * std::sin(0.002 * i - 0.05 * static_cast<double>(r));
  };
  WriteSelvar(path, c);
  return path;
}

// The main window with the profile file loaded and the movie shown.
struct MovieSetup {
  TSelvarForm form{std::make_unique<SilentPrompts>()};
  TMovieForm* movie = nullptr;
  explicit MovieSetup(int cells) {
    form.resize(1230, 800);
    form.show();
    form.Context().Options().readMode.mode = ReadModeOption::Total;  // the movie plays held values
    form.Files().StartWithArguments({QString::fromStdString(EnsureProfileFile(cells))});
    if (!WaitForLoad(form)) return;
    form.Context().Action("Movie1")->trigger();
    movie = form.findChild<TMovieForm*>("MovieForm");
    if (movie && !movie->isVisible()) movie = nullptr;
    QCoreApplication::processEvents();
  }
};

// One frame as playback draws it, painted: the timer is held at 250 ms so
// that only the frames the loop asks for are drawn.
void BM_MovieFrame(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  MovieSetup s(cells);
  if (!s.movie) {
    state.SkipWithError("movie did not open");
    return;
  }
  s.movie->findChild<QSpinBox*>("Delay")->setValue(250);
  for (auto _ : state) {
    if (!s.movie->Movie().Playing) {
      state.PauseTiming();
      s.movie->StopBtnClick();
      s.movie->PlayBtnClick();
      state.ResumeTiming();
    }
    s.movie->PlayFrame();
    // The queued replots of the movie chart and the main window's chart
    // (the marker), as the event loop runs them between frames.
    QCoreApplication::processEvents();
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_MovieFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole playback of 200 time points through the window's timer at delay 0.
void BM_MoviePlayThrough(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  MovieSetup s(cells);
  if (!s.movie) {
    state.SkipWithError("movie did not open");
    return;
  }
  s.movie->findChild<QSpinBox*>("Delay")->setValue(0);
  for (auto _ : state) {
    s.movie->StopBtnClick();
    s.movie->PlayBtnClick();
    while (s.movie->Movie().Playing) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kRecords - 1) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoviePlayThrough)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor: a bare QCustomPlot of the same size drawing the same number of
// red points in the same style, new values every frame.
void BM_FloorScatterReplot(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  QCustomPlot plot;
  plot.resize(780, 560);
  plot.show();
  QCPGraph* g = plot.addGraph();
  g->setLineStyle(QCPGraph::lsNone);
  g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QPen(Qt::red), QBrush(Qt::red), 5));
  g->setAntialiasedScatters(false);  // as the movie draws them
  plot.xAxis->setRange(0, cells);
  plot.yAxis->setRange(240, 360);
  int frame = 0;
  for (auto _ : state) {
    QVector<QCPGraphData> data(cells);
    for (int i = 0; i < cells; ++i) data[i] = QCPGraphData(i + 1, 300.0 + 50.0 * std::sin(0.002 * i - 0.05 * frame));
    g->data()->set(data, true);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    ++frame;
  }
}
BENCHMARK(BM_FloorScatterReplot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
