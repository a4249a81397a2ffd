#pragma once
#include <span>
#include <vector>

namespace trendix {

// Run 2 minus run 1 of a compare pair over the times both runs cover: at
// each time of run 1 inside the common interval, run 2 is interpolated
// linearly between its neighbouring records (exact where the times agree).
struct PairDifferenceResult {
  std::vector<double> time;
  std::vector<double> diff;
  double maxAbs = 0;  // largest |run 2 - run 1|; NaN values are skipped
};

PairDifferenceResult PairDifference(std::span<const double> t1, std::span<const double> v1,
                                    std::span<const double> t2, std::span<const double> v2);

}  // namespace trendix
