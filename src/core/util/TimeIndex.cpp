/*
 * Locates a time value on an ascending sample axis by bisection clamped to its ends, returning a
 * sample index, or 0 for an empty axis.
 */
#include "core/util/TimeIndex.h"

#include <cmath>

#include "core/util/Rounding.h"

namespace trendix {

int TimeIndex(std::span<const double> axis, double t) {
  if (axis.empty()) return 0;
  const int last = static_cast<int>(axis.size()) - 1;
  if (t >= axis[last]) return last;
  if (t <= axis[0]) return 0;
  int lo = 0, hi = last, mid = 0;
  while (hi >= lo) {
    mid = static_cast<int>(RoundToInt((lo + hi) * 0.5));
    if (std::fabs(axis[mid] - t) <= 1e-6) break;
    if (t > axis[mid])
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  // Without a hit within 1e-6, mid is simply the last probe made.
  return mid;
}

}  // namespace trendix
