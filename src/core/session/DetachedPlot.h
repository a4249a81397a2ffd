#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis/AxisRules.h"

namespace trendix {

// What a detached plot window shows: a copy of its data (the main window's
// files may be reloaded or released while it is open), the names of its two
// quantities and its axis ranges. Series 0 holds points (a parameter against
// time or against another parameter), series 1 a line (an expression over
// time); the active series is the one with points.
struct DetachedPlot {
  std::string varn1, vart1;  // Y quantity: display name, file-name stem
  std::string varn2, vart2;  // X quantity, or "Tau"
  std::string xTitle = "Время, с";
  std::string yTitle;
  std::vector<double> tt;  // the time of every point of series 0
  std::vector<double> x0, y0;
  std::vector<double> x1, y1;
  AxisRange xAxis, yAxis;
  int axisDivisions = 10;
  // The order series 0 is drawn in when its X values are not ascending (a
  // parameter against another): ascending X, ties in point order, as the
  // chart wants its keys. Empty: the point order.
  std::vector<uint32_t> drawOrder;

  int ActiveSeries() const { return x0.empty() ? 1 : 0; }
  const std::vector<double>& ActiveX() const { return ActiveSeries() == 0 ? x0 : x1; }
  const std::vector<double>& ActiveY() const { return ActiveSeries() == 0 ? y0 : y1; }

  // Both axes over the active series' points, widened by 2.5 % of their
  // span on each side.
  void UndoZoom();
  // Fills drawOrder for points whose X values are not ascending (up to
  // 2^32 points, more than memory holds as a plot).
  void SortForDrawing();
  // The point that drawn point `i` of series 0 stands for.
  size_t PointOfDrawn(size_t i) const { return i < drawOrder.size() ? drawOrder[i] : i; }
  // A zoom to the given limits (the label formats and increments follow).
  void Zoom(double xMin, double xMax, double yMin, double yMax);

  // "Save data...": a header line (two blanks, varn2 padded to 17, three
  // blanks, varn1), then per point of the active series one blank and the
  // X and Y values right-aligned in 18 characters in scientific notation,
  // two blanks apart.
  std::string DataText() const;
  // The file name the save dialogs start with: vart1 + "_vs_" + vart2.
  std::string SaveName() const { return vart1 + "_vs_" + vart2; }
};

// An expression plot of the console: "Expression" + n over time.
DetachedPlot ExpressionPlot(int n, const std::vector<double>& time, const std::vector<double>& values);

}  // namespace trendix
