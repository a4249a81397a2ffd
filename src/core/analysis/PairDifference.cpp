/*
 * Computes run 2 minus run 1 at each of run 1's times that lies inside the interval both runs
 * cover. Run 2 is interpolated linearly at those times, and the largest absolute difference is
 * kept.
 */
#include "core/analysis/PairDifference.h"

#include <algorithm>
#include <cmath>

namespace trendix {

PairDifferenceResult PairDifference(std::span<const double> t1, std::span<const double> v1,
                                    std::span<const double> t2, std::span<const double> v2) {
  PairDifferenceResult r;
  const size_t n1 = std::min(t1.size(), v1.size());
  const size_t n2 = std::min(t2.size(), v2.size());
  if (n1 == 0 || n2 == 0) return r;
  const double lo = std::max(t1[0], t2[0]);
  const double hi = std::min(t1[n1 - 1], t2[n2 - 1]);
  // Runs that do not overlap, or NaN bounds, give an empty result.
  if (!(lo <= hi)) return r;
  r.time.reserve(n1);
  r.diff.reserve(n1);
  size_t j = 0;  // t2[j] <= t < t2[j + 1], walking forward with t
  for (size_t i = 0; i < n1; ++i) {
    const double t = t1[i];
    if (t < lo || t > hi) continue;
    while (j + 1 < n2 && t2[j + 1] <= t) ++j;
    double y2 = v2[j];
    // Between records, t2 = {0, 2}, v2 = {10, 20} and t = 0.5 give w = 0.25 and y2 = 12.5; at an
    // exact or repeated time, v2[j] is used as is.
    if (t2[j] != t && j + 1 < n2 && t2[j + 1] > t2[j]) {
      const double w = (t - t2[j]) / (t2[j + 1] - t2[j]);
      y2 = v2[j] + w * (v2[j + 1] - v2[j]);
    }
    const double d = y2 - v1[i];
    r.time.push_back(t);
    r.diff.push_back(d);
    if (std::fabs(d) > r.maxAbs) r.maxAbs = std::fabs(d);
  }
  return r;
}

}  // namespace trendix
