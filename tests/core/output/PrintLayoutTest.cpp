#include <gtest/gtest.h>

#include "core/output/PrintLayout.h"

namespace trendix {
namespace {

TEST(PrintLayout, SizesAndLabelsPerOrientation) {
  EXPECT_EQ(PrintSizeOf(PrintOrientation::Book).width, 640);
  EXPECT_EQ(PrintSizeOf(PrintOrientation::Book).height, 480);
  EXPECT_EQ(PrintSizeOf(PrintOrientation::Album).width, 800);
  EXPECT_EQ(PrintSizeOf(PrintOrientation::Album).height, 600);
  EXPECT_STREQ(PrintSizeLabel(PrintOrientation::Book), "640x480");
  EXPECT_STREQ(PrintSizeLabel(PrintOrientation::Album), "800x600");
}

TEST(PrintLayout, RectangleOnThePage) {
  struct Case {
    int W, H, w, h;
    PrintRect want;
  };
  const Case cases[] = {
      // Album on a landscape page: 0.9 W wide and 0.675 W high, 5 % of W
      // from the left and 2 % of H from the top.
      {1000, 700, 800, 600, {50, 14, 900, 675}},
      // A4 portrait at 96 dpi: 480 x 794 / 640 = 595.5 becomes 596 (even),
      // 0.9 x 596 = 536.4 becomes 536; 0.05 x 794 = 39.7 -> 40.
      {794, 1123, 640, 480, {40, 22, 715, 536}},
      // Halves go to the even neighbour: 0.05 x 30 = 1.5 -> 2, 0.05 x 50 =
      // 2.5 -> 2, 0.02 x 75 = 1.5 -> 2, 0.9 x 5 = 4.5 -> 4.
      {30, 75, 30, 5, {2, 2, 27, 4}},
      {50, 125, 50, 5, {2, 2, 45, 4}},
      // A chart of another shape keeps its proportions at the page's width.
      {1200, 1600, 640, 640, {60, 32, 1080, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " chart " << c.w << "x" << c.h);
    const PrintRect r = PrintRectangle(c.W, c.H, c.w, c.h);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.width, c.want.width);
    EXPECT_EQ(r.height, c.want.height);
  }
}

TEST(PrintLayout, EmptyPageOrChartGivesNothing) {
  EXPECT_EQ(PrintRectangle(0, 700, 800, 600), PrintRect{});
  EXPECT_EQ(PrintRectangle(1000, 700, 0, 600), PrintRect{});
  EXPECT_EQ(PrintRectangle(1000, -1, 800, 600), PrintRect{});
}

}  // namespace
}  // namespace trendix
