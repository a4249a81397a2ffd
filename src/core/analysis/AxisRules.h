#pragma once
#include <string>

namespace trendix {

// Limits an axis is opened to while it is re-ranged, and the limits of an
// axis without data.
constexpr double kOpenAxisMax = 1e12;
constexpr double kOpenAxisMin = -1e20;

// Label pictures: plain with no-break-space digit groups, or exponent form.
extern const char* const kPlainAxisFormat;     // "# ### ##0.#####" (U+00A0 separators, UTF-8)
extern const char* const kExponentAxisFormat;  // "#.###E+00"
extern const char* const kInitialAxisFormat;   // "#,###,##0.#####"

struct AxisRange {
  double max = kOpenAxisMax;
  double min = kOpenAxisMin;
  std::string format;      // label picture
  double increment = 0;    // 0 leaves the tick spacing to the chart
  bool applied = false;    // false: inverted range, the axis keeps the open limits
};

// The range, label picture and increment SetAxisRange puts on an axis.
AxisRange SetAxisRange(double hi, double lo, int axisDivisions);
// A rounded tick increment for about n intervals between lo and hi.
double NiceIncrement(int n, double hi, double lo);
// What ResetValueAxis puts on an axis: hidden, no title, the open limits.
struct ValueAxisReset {
  bool visible = false;
  std::string title;
  double max = kOpenAxisMax;
  double min = kOpenAxisMin;
};
ValueAxisReset ResetValueAxis();
// Renders a value in a label picture ("# ### ##0.#####", "#.###E+00", ...).
std::string FormatPicture(double value, const std::string& picture);

}  // namespace trendix
