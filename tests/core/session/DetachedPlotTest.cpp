#include <gtest/gtest.h>

#include "core/session/DetachedPlot.h"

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

}  // namespace
}  // namespace trendix
