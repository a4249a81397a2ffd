#include "core/output/PrintLayout.h"

#include <cstdint>

namespace trendix {

namespace {

// num / den rounded to the nearest integer, halves to even (den > 0, num >= 0).
int64_t RoundDiv(int64_t num, int64_t den) {
  const int64_t q = num / den, r = num % den;
  if (2 * r > den || (2 * r == den && (q % 2) != 0)) return q + 1;
  return q;
}

}  // namespace

PrintChartSize PrintSizeOf(PrintOrientation orientation) {
  return orientation == PrintOrientation::Album ? PrintChartSize{800, 600} : PrintChartSize{640, 480};
}

const char* PrintSizeLabel(PrintOrientation orientation) {
  return orientation == PrintOrientation::Album ? "800x600" : "640x480";
}

PrintRect PrintRectangle(int pageWidth, int pageHeight, int chartWidth, int chartHeight) {
  if (pageWidth <= 0 || pageHeight <= 0 || chartWidth <= 0 || chartHeight <= 0) return {};
  const int64_t W = pageWidth, H = pageHeight;
  // The chart's height at the page's width, in whole pixels.
  const int64_t scaled = RoundDiv(int64_t{chartHeight} * W, chartWidth);
  PrintRect r;
  r.left = static_cast<int>(RoundDiv(5 * W, 100));
  r.top = static_cast<int>(RoundDiv(2 * H, 100));
  r.width = static_cast<int>(RoundDiv(9 * W, 10));
  r.height = static_cast<int>(RoundDiv(9 * scaled, 10));
  return r;
}

}  // namespace trendix
