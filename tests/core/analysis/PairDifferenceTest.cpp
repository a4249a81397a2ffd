/*
 * Tests PairDifference, which compares two runs only over their common time interval, at run 1's
 * times that fall inside it. Run 2 is interpolated onto those times, and the result holds v2 - v1
 * and the largest absolute difference. A NaN expected difference is checked with isnan, because
 * NaN never compares equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/analysis/PairDifference.h"

namespace trendix {
namespace {

struct DiffCase {
  const char* what;
  std::vector<double> t1, v1, t2, v2;
  std::vector<double> time, diff;
  double maxAbs;
};

TEST(PairDifference, OverTheCommonTimes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the NaN case maxAbs is 2, taken from the finite difference -2 alone; disjoint runs give
  // empty series and 0.
  const DiffCase cases[] = {
      {"same times", {0, 1, 2}, {1, 2, 3}, {0, 1, 2}, {1, 2.5, 2}, {0, 1, 2}, {0, 0.5, -1}, 1},
      {"run 2 on a finer step is interpolated",
       {0, 1, 2}, {0, 0, 0}, {0, 0.5, 1, 1.5, 2}, {0, 1, 2, 3, 4}, {0, 1, 2}, {0, 2, 4}, 4},
      {"run 1 on a finer step: midpoints interpolate run 2",
       {0, 0.5, 1}, {0, 0, 0}, {0, 1}, {0, 10}, {0, 0.5, 1}, {0, 5, 10}, 10},
      {"only the overlap", {0, 1, 2, 3}, {0, 0, 0, 0}, {1.5, 2.5, 3.5}, {1, 1, 1}, {2, 3}, {1, 1}, 1},
      {"no overlap", {0, 1}, {0, 0}, {2, 3}, {1, 1}, {}, {}, 0},
      {"a NaN does not decide the maximum", {0, 1}, {nan, 0}, {0, 1}, {5, -2}, {0, 1}, {nan, -2}, 2},
  };
  for (const DiffCase& c : cases) {
    const PairDifferenceResult r = PairDifference(c.t1, c.v1, c.t2, c.v2);
    EXPECT_EQ(r.time, c.time) << c.what;
    ASSERT_EQ(r.diff.size(), c.diff.size()) << c.what;
    for (size_t i = 0; i < c.diff.size(); ++i) {
      if (std::isnan(c.diff[i]))
        EXPECT_TRUE(std::isnan(r.diff[i])) << c.what;
      else
        EXPECT_DOUBLE_EQ(r.diff[i], c.diff[i]) << c.what << " at " << i;
    }
    EXPECT_DOUBLE_EQ(r.maxAbs, c.maxAbs) << c.what;
  }
}

}  // namespace
}  // namespace trendix
