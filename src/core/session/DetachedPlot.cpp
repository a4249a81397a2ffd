#include "core/session/DetachedPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trendix {

namespace {

// Smallest and largest finite value; false when there is none.
bool Limits(const std::vector<double>& v, double& lo, double& hi) {
  bool any = false;
  for (double x : v) {
    if (!std::isfinite(x)) continue;
    if (!any || x < lo) lo = x;
    if (!any || x > hi) hi = x;
    any = true;
  }
  return any;
}

std::string Sci(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%18.10E", x);
  return buf;
}

}  // namespace

void DetachedPlot::UndoZoom() {
  double xl = 0, xh = 0, yl = 0, yh = 0;
  if (!Limits(ActiveX(), xl, xh) || !Limits(ActiveY(), yl, yh)) return;
  const double cx = (xh - xl) * 2.5 / 100;
  const double cy = (yh - yl) * 2.5 / 100;
  xAxis = SetAxisRange(xh + cx, xl - cx, axisDivisions);
  yAxis = SetAxisRange(yh + cy, yl - cy, axisDivisions);
}

void DetachedPlot::SortForDrawing() {
  drawOrder.clear();
  const size_t n = std::min(x0.size(), y0.size());
  // NaN sorts last, so the order stays a strict weak one.
  auto before = [this](size_t a, size_t b) {
    if (std::isnan(x0[a])) return false;
    return std::isnan(x0[b]) || x0[a] < x0[b];
  };
  bool sorted = true;
  for (size_t k = 1; k < n && sorted; ++k) sorted = !before(k, k - 1);
  if (sorted) return;
  drawOrder.resize(n);
  for (size_t k = 0; k < n; ++k) drawOrder[k] = k;
  std::stable_sort(drawOrder.begin(), drawOrder.end(), before);
}

void DetachedPlot::Zoom(double xMin, double xMax, double yMin, double yMax) {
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

DetachedPlot ExpressionPlot(int n, const std::vector<double>& time, const std::vector<double>& values) {
  DetachedPlot p;
  p.varn1 = p.vart1 = "Expression" + std::to_string(n);
  p.varn2 = p.vart2 = "Tau";
  p.yTitle = p.varn1;
  p.x1 = time;
  p.y1 = values;
  p.UndoZoom();
  return p;
}

}  // namespace trendix
