/*
 * Checks SameTimeAxes and CompareTimeAxes on pairs of time columns: whether the axes match within
 * 1e-5, which axis becomes the common one, and error code 113 when a file has fewer than two
 * records.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/analysis/TimeAxes.h"

namespace trendix {
namespace {

// In the cases, the axis ending earlier becomes CommonTime: "file 1 ends later" makes file 2
// common, while an end only 0.9e-5 later still counts as the same time, so file 1 stays common.
TEST(TimeAxes, SameTimeAndCommonAxis) {
  const struct Case {
    const char* name;
    ReArray t1, t2;
    int code;
    bool same;
    bool commonIsFirst;
  } cases[] = {
      {"identical", {0, 1, 2}, {0, 1, 2}, 0, true, true},
      {"within 1e-5 everywhere", {0, 1, 2}, {1e-5, 1 - 1e-5, 2 + 0.9e-5}, 0, true, true},
      {"start differs", {0, 1, 2}, {2e-5, 1, 2}, 0, false, true},
      {"one middle time differs", {0, 1, 2, 3}, {0, 1.5, 2, 3}, 0, false, true},
      {"different counts, same span", {0, 1, 2}, {0, 0.5, 1, 1.5, 2}, 0, false, true},
      {"file 1 ends later", {0, 1, 2, 3}, {0, 1, 2}, 0, false, false},
      {"file 1 ends within 1e-5 after", {0, 1, 2 + 0.9e-5}, {0, 1, 2}, 0, true, true},
      {"file 2 ends later", {0, 1}, {0, 1, 2}, 0, false, true},
      {"one record in file 2", {0, 1}, {0}, 113, false, true},
      {"no records in file 1", {}, {0, 1}, 113, false, true},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that SameTimeAxes writes the code even when it returns true.
    int code = -1;
    EXPECT_EQ(SameTimeAxes(c.t1, c.t2, code), c.same) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    const TimeAxes t = CompareTimeAxes(c.t1, c.t2);
    EXPECT_EQ(t.code, c.code) << c.name;
    EXPECT_EQ(t.SameTime, c.same) << c.name;
    // With an error code the axes are not compared, so CommonTime and OtherTime are left
    // unchecked.
    if (c.code != 0) continue;
    EXPECT_EQ(t.CommonTime, c.commonIsFirst ? c.t1 : c.t2) << c.name;
    EXPECT_EQ(t.OtherTime, c.commonIsFirst ? c.t2 : c.t1) << c.name;
  }
  // Pins the exact text shown when the time axes differ.
  EXPECT_STREQ(kTimeAxesDifferLine, ">> <dt_out> not equal. FFT switched off.");
}

}  // namespace
}  // namespace trendix
