/*
 * Fits, zooms and exports a detached plot window. The active series' finite limits set the padded
 * axes. DataText and WriteDataFile lay out the same two-column table; the file form uses code page
 * 1251 and CR LF and reports progress. AxesTo and AxesFrom carry the axes to and from the shared
 * axis dialog.
 */
#include "core/session/DetachedPlot.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>

#include "core/output/TextFileOut.h"
#include "core/session/ViewModel.h"
#include "core/util/CodePage.h"

namespace trendix {

namespace {

// Smallest and largest finite value; false when there is none.
bool Limits(const std::vector<double>& v, double& lo, double& hi) {
  bool any = false;
  // NaN and infinities are skipped, so a single bad value cannot stretch the axes.
  for (double x : v) {
    if (!std::isfinite(x)) continue;
    if (!any || x < lo) lo = x;
    if (!any || x > hi) hi = x;
    any = true;
  }
  return any;
}

// x as printf's "%18.10E" writes it (at least two exponent digits, right
// aligned in 18), appended to `out`; to_chars is several times faster.
void AppendSci(std::string& out, double x) {
  char buf[40];
  // Ten digits after the point: 1.0 gives "1.0000000000e+00", 16 characters, so it gets two blanks
  // of padding and a negative value gets one.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 10);
  char* end = r.ptr;
  if (r.ec != std::errc()) {
    // Reached only when to_chars reports an error; printf then writes the same form.
    end = buf + std::snprintf(buf, sizeof buf, "%.10E", x);
  } else {
    for (char* c = buf; c != end; ++c)
      if (*c == 'e') *c = 'E';
    // "inf" and "nan" stay as to_chars writes them, as printf's "%E" would
    // in upper case.
    for (char* c = buf; c != end; ++c)
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  const size_t len = static_cast<size_t>(end - buf);
  if (len < 18) out.append(18 - len, ' ');
  out.append(buf, len);
}

std::string Sci(double x) {
  std::string s;
  AppendSci(s, x);
  return s;
}

}  // namespace

void DetachedPlot::UndoZoom() {
  double xl = 0, xh = 0, yl = 0, yh = 0;
  // Without a finite point on either axis the ranges stay as they were.
  if (!Limits(ActiveX(), xl, xh) || !Limits(ActiveY(), yl, yh)) return;
  // Example: X points from 0 to 100 give cx 2.5 and an axis from -2.5 to 102.5.
  const double cx = (xh - xl) * 2.5 / 100;
  const double cy = (yh - yl) * 2.5 / 100;
  xAxis = SetAxisRange(xh + cx, xl - cx, axisDivisions);
  yAxis = SetAxisRange(yh + cy, yl - cy, axisDivisions);
  yLabelSize = 0;
}

void DetachedPlot::Zoom(double xMin, double xMax, double yMin, double yMax) {
  // No padding is added here, unlike UndoZoom.
  xAxis = SetAxisRange(xMax, xMin, axisDivisions);
  yAxis = SetAxisRange(yMax, yMin, axisDivisions);
}

std::string DetachedPlot::DataText() const {
  std::string name2 = varn2;
  if (name2.size() < 17) name2.resize(17, ' ');
  std::string out = "  " + name2 + "   " + varn1 + "\n";
  const std::vector<double>& x = ActiveX();
  const std::vector<double>& y = ActiveY();
  const size_t n = std::min(x.size(), y.size());
  out.reserve(out.size() + n * 40);
  for (size_t k = 0; k < n; ++k) out += " " + Sci(x[k]) + "  " + Sci(y[k]) + "\n";
  return out;
}

void DetachedPlot::AxesTo(AxisState& a) const {
  a.timeMin = xAxis.min;
  a.timeMax = xAxis.max;
  a.timeIncrement = xAxis.increment;
  a.timePicture = xAxis.format;
  a.timeTitle = xTitle;
  a.timeLook = xLook;
  a.timeLabelSize = xLabelSize;
  a.valueVisible = true;
  a.valueMin = yAxis.min;
  a.valueMax = yAxis.max;
  a.valueIncrement = yAxis.increment;
  a.valuePicture = yAxis.format;
  a.valueTitle = yTitle;
  a.valueLook = yLook;
  a.valueLabelSize = yLabelSize;
  a.ViewFixed = false;
}

void DetachedPlot::AxesFrom(const AxisState& a, int divisions) {
  xAxis.min = a.timeMin;
  xAxis.max = a.timeMax;
  xAxis.increment = a.timeIncrement;
  xTitle = a.timeTitle;
  xLook = a.timeLook;
  xLabelSize = a.timeLabelSize;
  yAxis.min = a.valueMin;
  yAxis.max = a.valueMax;
  yAxis.increment = a.valueIncrement;
  yTitle = a.valueTitle;
  yLook = a.valueLook;
  yLabelSize = a.valueLabelSize;
  axisDivisions = divisions;
}

bool WriteDataFile(const DetachedPlot& plot, const std::string& path, const std::function<bool(int)>& progress) {
  TextFileOut out(path);
  std::string& b = out.Buffer();
  // Converting before padding makes the pad count characters, since code page 1251 takes one byte
  // per character.
  std::string name2 = Utf8ToCp1251(plot.varn2);
  if (name2.size() < 17) name2.resize(17, ' ');
  b += "  " + name2 + "   " + Utf8ToCp1251(plot.varn1) + "\r\n";
  const std::vector<double>& x = plot.ActiveX();
  const std::vector<double>& y = plot.ActiveY();
  const size_t n = std::min(x.size(), y.size());
  for (size_t k = 0; k < n; ++k) {
    b += ' ';
    AppendSci(b, x[k]);
    b += "  ";
    AppendSci(b, y[k]);
    b += "\r\n";
    // The buffer may be flushed and progress reported every 65536 rows; at k 65535 of 131072 rows
    // that is 49 %.
    if ((k & 0xFFFF) == 0xFFFF) {
      out.MaybeFlush();
      if (progress && !progress(static_cast<int>(k * 100 / n))) return false;
    }
  }
  out.Close();
  return true;
}

DetachedPlot ExpressionPlot(int n, const std::vector<double>& time, const std::vector<double>& values) {
  DetachedPlot p;
  p.varn1 = p.vart1 = "Expression" + std::to_string(n);
  p.varn2 = p.vart2 = "Tau";
  p.yTitle = p.varn1;
  // Only series 1 is filled, so x0 stays empty and series 1 is the active one UndoZoom fits.
  p.x1 = time;
  p.y1 = values;
  p.UndoZoom();
  return p;
}

}  // namespace trendix
