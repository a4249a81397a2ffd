#include <gtest/gtest.h>

#include "core/session/DetachedPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace trendix {
namespace {

TEST(DetachedPlot, UndoZoomPadsTheActiveSeries) {
  DetachedPlot p;
  p.x0 = {0, 50, 100};
  p.y0 = {10, 20, 15};
  p.x1 = {0, 1000};  // the line is not the active series while points exist
  p.y1 = {-5, 500};
  p.UndoZoom();
  EXPECT_DOUBLE_EQ(p.xAxis.min, -2.5);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 102.5);
  EXPECT_DOUBLE_EQ(p.yAxis.min, 9.75);
  EXPECT_DOUBLE_EQ(p.yAxis.max, 20.25);
  p.x0.clear();
  p.y0.clear();
  p.UndoZoom();
  EXPECT_DOUBLE_EQ(p.xAxis.min, -25);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 1025);
}

TEST(DetachedPlot, DataTextHeaderAndColumns) {
  DetachedPlot p = ExpressionPlot(3, {0, 0.5}, {1.25, -2});
  EXPECT_EQ(p.SaveName(), "Expression3_vs_Tau");
  EXPECT_EQ(p.yTitle, "Expression3");
  const std::string text = p.DataText();
  EXPECT_EQ(text.substr(0, text.find('\n')), "  Tau" + std::string(14, ' ') + "   Expression3");
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "   0.0000000000E+00    1.2500000000E+00\n"
            "   5.0000000000E-01   -2.0000000000E+00\n");
  // A long X name is not cut.
  p.varn2 = "A_VERY_LONG_NAME_OF_X";
  EXPECT_EQ(p.DataText().substr(0, 26), "  A_VERY_LONG_NAME_OF_X   ");
}

TEST(DetachedPlot, DrawOrderIsAscendingXTiesInPointOrderNaNLast) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  DetachedPlot p;
  p.x0 = {3, -1, nan, 2, -1, -inf, 0.0, -0.0, inf, 2};
  p.y0.assign(p.x0.size(), 1);
  p.SortForDrawing();
  EXPECT_EQ(p.drawOrder, (std::vector<uint32_t>{5, 1, 4, 6, 7, 3, 9, 0, 8, 2}));
  EXPECT_EQ(p.PointOfDrawn(1), 1u);
  // Ascending already (a time plot): the point order, nothing stored.
  p.x0 = {0, 0, 1, 2.5};
  p.y0 = {4, 3, 2, 1};
  p.SortForDrawing();
  EXPECT_TRUE(p.drawOrder.empty());
  EXPECT_EQ(p.PointOfDrawn(3), 3u);
  // Many values with repeats, every digit of the keys in use: a stable sort's order.
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> pick(0, 4000);
  p.x0.clear();
  for (int k = 0; k < 20000; ++k) p.x0.push_back(std::ldexp(pick(rng) - 2000.0, pick(rng) % 200 - 100) / 7.0);
  p.y0.assign(p.x0.size(), 0);
  std::vector<uint32_t> want(p.x0.size());
  std::iota(want.begin(), want.end(), 0u);
  std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) { return p.x0[a] < p.x0[b]; });
  p.SortForDrawing();
  EXPECT_EQ(p.drawOrder, want);
}

}  // namespace
}  // namespace trendix
