/*
 * Tests DetachedPlot, the data behind a standalone plot window: its zoom reset, its text export
 * and file writing, and the exchange of axis settings with a ViewModel's axes. A plot holds a
 * point series x0/y0 and a line series x1/y1. The tests fill these directly or through
 * ExpressionPlot and read back the axis ranges, DataText and the written bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "Fixtures.h"
#include "core/session/DetachedPlot.h"
#include "core/session/ViewModel.h"

namespace trendix {
namespace {

TEST(DetachedPlot, UndoZoomPadsTheActiveSeries) {
  DetachedPlot p;
  p.x0 = {0, 50, 100};
  p.y0 = {10, 20, 15};
  p.x1 = {0, 1000};  // the line is not the active series while points exist
  p.y1 = {-5, 500};
  // UndoZoom pads the active series' range by 2.5 % on each side: x 0 .. 100 becomes -2.5 .. 102.5
  // and y 10 .. 20 becomes 9.75 .. 20.25.
  p.UndoZoom();
  EXPECT_DOUBLE_EQ(p.xAxis.min, -2.5);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 102.5);
  EXPECT_DOUBLE_EQ(p.yAxis.min, 9.75);
  EXPECT_DOUBLE_EQ(p.yAxis.max, 20.25);
  p.x0.clear();
  p.y0.clear();
  // With the points cleared the line becomes active: 0 .. 1000 padded by 25 gives -25 .. 1025.
  p.UndoZoom();
  EXPECT_DOUBLE_EQ(p.xAxis.min, -25);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 1025);
}

TEST(DetachedPlot, DataTextHeaderAndColumns) {
  // ExpressionPlot(n, x, y) names the Y series Expression<n> against Tau.
  DetachedPlot p = ExpressionPlot(3, {0, 0.5}, {1.25, -2});
  EXPECT_EQ(p.SaveName(), "Expression3_vs_Tau");
  EXPECT_EQ(p.yTitle, "Expression3");
  const std::string text = p.DataText();
  // Header: the X name after two spaces, padded to a 17-character field (Tau plus 14 spaces), then
  // three spaces and the Y name; rows end in '\n'.
  EXPECT_EQ(text.substr(0, text.find('\n')), "  Tau" + std::string(14, ' ') + "   Expression3");
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "   0.0000000000E+00    1.2500000000E+00\n"
            "   5.0000000000E-01   -2.0000000000E+00\n");
  // A long X name is not cut.
  p.varn2 = "A_VERY_LONG_NAME_OF_X";
  EXPECT_EQ(p.DataText().substr(0, 26), "  A_VERY_LONG_NAME_OF_X   ");
}

TEST(DetachedPlot, NumbersAsPrintfWritesThem) {
  const double values[] = {0.0, -0.0, 1.25, -2, 1e-300, 4.9e-324, 1.7976931348623157e308, -123456789.123456789,
                           0.1, 9.99999999995, 1e100, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // Each value, including signed zero, a subnormal, the largest double, the infinities and NaN,
  // must match snprintf with the same format, so DataText writes numbers exactly as printf does.
  for (double v : values) {
    DetachedPlot p;
    p.x1 = {v};
    p.y1 = {v};
    char want[64];
    std::snprintf(want, sizeof want, " %18.10E  %18.10E\n", v, v);
    const std::string text = p.DataText();
    EXPECT_EQ(text.substr(text.find('\n') + 1), want) << v;
  }
}

TEST(DetachedPlot, AxisDialogWorksOnTheWindowsOwnAxes) {
  // x 0 .. 10 gives the padded X axis -0.25 .. 10.25 that is checked at the end.
  DetachedPlot p = ExpressionPlot(1, {0, 10}, {2, 4});
  p.yLabelSize = 7;
  ViewModel m;  // the window's own model, never the main window's
  // AxesTo copies the plot's axis ranges and label size into the model's axes, so the dialog can
  // run on this model alone.
  p.AxesTo(m.axes);
  EXPECT_DOUBLE_EQ(m.TimeRange().lo, p.xAxis.min);
  EXPECT_DOUBLE_EQ(m.ValueRange().hi, p.yAxis.max);
  EXPECT_EQ(m.axes.valueLabelSize, 7);
  AxisDialogInput y;
  y.title = "Pressure";
  y.look.titleFont = "Arial";
  y.count = 4;
  y.limitsTyped = true;
  y.minText = "1";
  y.maxText = "5";
  // An empty result from ApplyAxisDialog means the input was accepted.
  ASSERT_EQ(m.ApplyAxisDialog(y), "");
  // AxesFrom copies the Y title, font, typed limits and division count back into the plot, with
  // the increment derived from them, and leaves the X axis as it was.
  p.AxesFrom(m.axes, m.options.AxisDivisions);
  EXPECT_DOUBLE_EQ(p.yAxis.min, 1);
  EXPECT_DOUBLE_EQ(p.yAxis.max, 5);
  EXPECT_DOUBLE_EQ(p.yAxis.increment, NiceIncrement(4, 5, 1));
  EXPECT_EQ(p.yTitle, "Pressure");
  EXPECT_EQ(p.yLook.titleFont, "Arial");
  EXPECT_EQ(p.axisDivisions, 4);
  // The X axis kept what it had.
  EXPECT_DOUBLE_EQ(p.xAxis.min, -0.25);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 10.25);
  EXPECT_EQ(p.xTitle, "Время, с");
}

TEST(DetachedPlot, DataFileIsCodePage1251WithCrLf) {
  test::TempDir dir;
  DetachedPlot p = ExpressionPlot(1, {0, 1}, {3, 4});
  p.varn2 = "Давление";  // 8 letters, 16 bytes of UTF-8: padded by letters
  p.varn1 = "T";
  const std::string path = dir.Path("p.dat");
  WriteDataFile(p, path);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string cp = "\xC4\xE0\xE2\xEB\xE5\xED\xE8\xE5";
  // The name field is 17 letters wide, so the 8-letter name takes 9 spaces; the bytes are in code
  // page 1251 and lines end in CRLF.
  EXPECT_EQ(bytes.str(), "  " + cp + std::string(9, ' ') + "   T\r\n" +
                             "   0.0000000000E+00    3.0000000000E+00\r\n"
                             "   1.0000000000E+00    4.0000000000E+00\r\n");
  // Stopped on the way: the file keeps what it had.
  DetachedPlot big = ExpressionPlot(2, std::vector<double>(200000, 1.0), std::vector<double>(200000, 2.0));
  int calls = 0;
  // The progress callback returns false on its second call, which stops the write; WriteDataFile
  // then returns false and the file keeps the bytes of the earlier write.
  EXPECT_FALSE(WriteDataFile(big, path, [&](int) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  std::ifstream again(path, std::ios::binary);
  std::stringstream kept;
  kept << again.rdbuf();
  EXPECT_EQ(kept.str(), bytes.str());
  // A folder that is not there: an error naming the file.
  try {
    // A path that cannot be created throws, with the path in the message.
    WriteDataFile(p, dir.Path("missing/p.dat"));
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("missing/p.dat"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace trendix
