#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/util/ColumnLimits.h"

namespace trendix {
namespace {

TEST(ColumnLimits, PaddedMaximumTable) {
  struct Case {
    std::vector<double> values;
    double min, top;
  };
  const Case cases[] = {
      {{0.0, 10.0}, 0.0, 10.5},
      {{-10.0, 10.0}, -10.0, 11.0},
      {{5.0}, 5.0, 5.0},
      {{-3.0, -1.0}, -3.0, -0.9},
      // Values past the seeds keep the seeds: the minimum stays 1e12 for a
      // series above it, the maximum -1e20 for one below it.
      {{2e12, 3e12}, 1e12, 1.05 * 3e12 - 0.05 * 1e12},
      {{-5e20}, -5e20, 1.05 * -1e20 + 0.05 * 5e20},
      {{}, 1e12, 1.05 * -1e20 - 0.05 * 1e12},
      {{1.0, std::nan(""), 3.0}, 1.0, 3.1},
  };
  for (const Case& c : cases) {
    RunningLimits l;
    l.Add(c.values);
    EXPECT_DOUBLE_EQ(l.min, c.min);
    EXPECT_DOUBLE_EQ(l.Top(), c.top);
    if (!c.values.empty() && c.min < 1e12) {
      EXPECT_DOUBLE_EQ(UnpaddedMax(l.Top(), l.min), l.max);
    }
  }
}

TEST(ColumnLimits, MergedHalvesEqualOnePass) {
  RunningLimits a, b, all;
  const double v[] = {3.0, -7.0, 12.0, 0.5, 9.0, -2.0};
  for (int i = 0; i < 6; ++i) (i < 3 ? a : b).Add(v[i]), all.Add(v[i]);
  a.Merge(b);
  EXPECT_EQ(a.min, all.min);
  EXPECT_EQ(a.Top(), all.Top());
}

}  // namespace
}  // namespace trendix
