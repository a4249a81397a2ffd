#pragma once
#include <span>

namespace trendix {

// The limits of a curve: its smallest value and a padded maximum
// 1.05*max - 0.05*min that leaves a twentieth of the span above the curve.
// The running minimum starts at 1e12 and the running maximum at -1e20, so a
// series whose values all lie outside those seeds keeps the seed (and an
// empty series gives 1e12 and 1.05*(-1e20) - 0.05*1e12).
constexpr double kLimitMinSeed = 1e12;
constexpr double kLimitMaxSeed = -1e20;

inline double PaddedMax(double max, double min) { return 1.05 * max - 0.05 * min; }

// The true maximum behind a padded one.
inline double UnpaddedMax(double top, double min) { return (top + 0.05 * min) / 1.05; }

// A running minimum and maximum from the seeds above. NaN values leave both
// as they are.
struct RunningLimits {
  double min = kLimitMinSeed;
  double max = kLimitMaxSeed;

  void Add(double v) {
    min = v < min ? v : min;
    max = v > max ? v : max;
  }
  void Add(std::span<const double> values) {
    for (double v : values) Add(v);
  }
  void Merge(const RunningLimits& o) {
    min = o.min < min ? o.min : min;
    max = o.max > max ? o.max : max;
  }
  double Top() const { return PaddedMax(max, min); }
};

}  // namespace trendix
