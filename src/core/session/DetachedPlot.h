#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/analysis/AxisRules.h"
#include "core/session/Appearance.h"

namespace trendix {

struct AxisState;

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
  // What the axis dialog sets beside the limits.
  AxisLook xLook, yLook;
  int xLabelSize = 0, yLabelSize = 0;
  // "Line Properties...": the active series' colour and value marks, and
  // the shape and size of the points of series 0.
  PointMarks marks;

  int ActiveSeries() const { return x0.empty() ? 1 : 0; }
  const std::vector<double>& ActiveX() const { return ActiveSeries() == 0 ? x0 : x1; }
  const std::vector<double>& ActiveY() const { return ActiveSeries() == 0 ? y0 : y1; }

  // Both axes over the active series' points, widened by 2.5 % of their
  // span on each side; the Y labels get the room they need.
  void UndoZoom();
  // A zoom to the given limits (the label formats and increments follow).
  void Zoom(double xMin, double xMax, double yMin, double yMax);

  // "Save data...": a header line (two blanks, varn2 padded to 17, three
  // blanks, varn1), then per point of the active series one blank and the
  // X and Y values right-aligned in 18 characters in scientific notation,
  // two blanks apart.
  std::string DataText() const;
  // The file name the save dialogs start with: vart1 + "_vs_" + vart2.
  std::string SaveName() const { return vart1 + "_vs_" + vart2; }

  // The shared axis dialog works on a view model's axes: the window's axes
  // as such (limits, increments, titles, fonts, label room), and back
  // after an accepted dialog.
  void AxesTo(AxisState& axes) const;
  void AxesFrom(const AxisState& axes, int divisions);
};

// "Save data..." writes the table of DataText as a text file of the
// program: code page 1251, CR LF line ends, the header padded by
// characters. Throws FileError naming the path; an existing file is
// replaced only by a complete one. `progress` (0..100, may be empty) returns
// false to stop: the target is then left as it was and the result is false.
bool WriteDataFile(const DetachedPlot& plot, const std::string& path,
                   const std::function<bool(int)>& progress = {});

// An expression plot of the console: "Expression" + n over time.
DetachedPlot ExpressionPlot(int n, const std::vector<double>& time, const std::vector<double>& values);

}  // namespace trendix
