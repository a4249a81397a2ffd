#pragma once
#include <QString>

#include <random>

#include "core/session/CurveState.h"
#include "core/session/Options.h"
#include "core/session/SessionData.h"

class ChartView;
class ParameterPanel;
class QLabel;

// What the plot controllers work on: the loaded session (null while nothing
// is loaded), the curve bookkeeping and the widgets they drive.
struct PlotContext {
  trendix::SessionData* session = nullptr;
  trendix::CurveState curves;
  trendix::SessionOptions* options = nullptr;
  ChartView* chart = nullptr;
  ParameterPanel* panel = nullptr;
  QLabel* panel3 = nullptr;  // the RMS/FFT line above the chart
  QString fileName1, fileName2;
  std::mt19937 rng{std::random_device{}()};
};
