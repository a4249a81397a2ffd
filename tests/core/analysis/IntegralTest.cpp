#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/analysis/Integrals.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

namespace trendix {
namespace {

TEST(Integral, IntervalRuleTable) {
  const std::vector<double> t = {0, 1, 2, 3, 4};
  struct Case {
    double ax, bx;
    int start, end;
  } cases[] = {
      {-1, 10, 0, 4},  // covers all the data
      {0, 4, 0, 4},
      {-1, 2, 0, 2},   // starts before the first sample
      {1, 3, 1, 3},
      {0.9999995, 3.0000004, 1, 3},  // within 1e-6 of a sample
      {1.4, 1.6, 1, 1},              // between two samples: one sample, nothing to sum
      {-5, -1, 0, 0},                // left of the data
      {5, 6, 5, 4},                  // right of the data: empty, not the whole series
      {4, 9, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ax=" << c.ax << " bx=" << c.bx);
    const SampleInterval iv = IntervalOnAxis(t, c.ax, c.bx);
    EXPECT_EQ(iv.start, c.start);
    EXPECT_EQ(iv.end, c.end);
  }
  EXPECT_TRUE(IntervalOnAxis({}, 0, 1).Empty());
}

TEST(Integral, TrapezoidAndRangeTable) {
  const std::vector<double> t = {0, 1, 3, 4};
  const std::vector<double> v = {1, 3, 3, -1};
  EXPECT_EQ(TrapezoidIntegral(t, v), 2 + 6 + 1);
  EXPECT_EQ(TrapezoidIntegral(std::span(t).first(1), std::span(v).first(1)), 0);
  EXPECT_EQ(TrapezoidIntegral({}, {}), 0);
  struct Case {
    double ax, bx, expected;
  } cases[] = {
      {-10, 10, 9}, {1, 3, 6}, {0, 1, 2}, {-3, -2, 0}, {7, 9, 0}, {1.5, 1.6, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntegralOver(t, v, c.ax, c.bx), c.expected) << "ax=" << c.ax << " bx=" << c.bx;
}

TEST(Integral, MessagesOfBothModes) {
  EXPECT_EQ(IntegralMessage(0, 1.25, {{"TEMP", 12.5}, {"P.CH6(2)", 1234567}}),
            "ax = 0.0  bx = 1.25\n\rIntegrals : \n\rTEMP : 12.5\n\rP.CH6(2) : 1.23457E+06\n\r");
  EXPECT_EQ(IntegralMessage(-0.5, 2, {}, "\n"), "ax = -0.5  bx = 2\nIntegrals : \n");
  EXPECT_EQ(CompareIntegralMessage(0.25, 12345.6789, "FLOW", 3.25, 3.25),
            "ax = 0.25  bx = 12345.679\n\rIntegrals : FLOW\n\rPath1 : 3.25\n\rPath2 : 3.25\n\r");
}

using test::Load;

// A column integral reads raw values from memory or, in seek mode, only the
// interval's records from the file; both agree with the integral of the
// fixture's values.
TEST(Integral, ColumnIntegralInMemoryAndSeekMode) {
  test::TempDir dir;
  const std::string path = test::MakeFile(dir, "c", SelvarLayout::Binary, 0, 9);
  const LoadedFile mem = Load(path, false);
  const LoadedFile seek = Load(path, true);
  ASSERT_FALSE(seek.InMemory());
  const double ranges[][2] = {{-1, 100}, {0.5, 1.5}, {0.3, 0.3}, {-2, -1}, {50, 60}};
  for (int col : {0, 3, 8}) {
    std::vector<double> values;
    for (int64_t r = 0; r < mem.Records(); ++r) values.push_back(test::CellValue(r, col));
    for (const auto& rg : ranges) {
      SCOPED_TRACE(testing::Message() << "col=" << col << " ax=" << rg[0] << " bx=" << rg[1]);
      const double expected = IntegralOver(mem.Time, values, rg[0], rg[1]);
      EXPECT_EQ(ColumnIntegral(mem, col, rg[0], rg[1]), expected);
      EXPECT_EQ(ColumnIntegral(seek, col, rg[0], rg[1]), expected);
    }
  }
  EXPECT_THROW(ColumnIntegral(mem, 9, 0, 1), std::out_of_range);
  // The whole file: a linear column integrates to its mean times the span.
  const double span = mem.Time.back() - mem.Time.front();
  EXPECT_TRUE(test::Near(0.5 * (test::CellValue(0, 3) + test::CellValue(8, 3)) * span,
                         ColumnIntegral(seek, 3, mem.Time.front(), mem.Time.back())));
}

}  // namespace
}  // namespace trendix
