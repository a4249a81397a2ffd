#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Fixtures.h"
#include "ViewLoad.h"
#include "core/results/ErrorCodes.h"
#include "core/session/CrossPlot.h"
#include "core/session/ViewModel.h"

namespace trendix {
namespace {

using test::Near;
using test::TempDir;

// X: 10 - r (falling), Y: r * r, Z: 3 for 11 records at 0.5 s steps.
std::string MakeRun(const TempDir& dir, int64_t records = 11) {
  SelvarContent c;
  for (const char* k : {"Y", "X", "Z"}) c.keys.push_back({k, 1, 1, 1, 1});
  c.title = "cross";
  c.records = records;
  c.fill = [](int64_t r, double* rec) {
    const double x = static_cast<double>(r);
    rec[0] = 0.5 * x;
    rec[1] = x * x;
    rec[2] = 10 - x;
    rec[3] = 3;
  };
  WriteSelvar(dir.Path("run.res"), c);
  return dir.Path("run.res");
}

bool Load(ViewModel& m, const std::string& path, ReadModeOption mode) {
  return test::LoadView(m, path, {}, mode);
}

// The list position ("ParList" row) of a name: "Tau" is 0.
int Choice(const SessionData& s, const std::string& name) {
  for (int i = 0; i < s.ListCount(); ++i)
    if (s.Cat1.ParName[static_cast<size_t>(s.Maps.ListPar1[static_cast<size_t>(i)])] == name) return i + 1;
  return -1;
}

class CrossPlotTest : public ::testing::TestWithParam<ReadModeOption> {
 protected:
  void SetUp() override { ASSERT_TRUE(Load(m_, MakeRun(dir_), GetParam())); }
  const SessionData& S() const { return *m_.Session(); }
  int Col(const std::string& name) const { return m_.ColumnOfRow(m_.RowOfName(name)); }
  DetachedPlot Plot(const std::string& y, const std::string& x) const {
    return CrossPlot(S(), Col(y), x == "Tau" ? 0 : Choice(S(), x), 10);
  }

  TempDir dir_;
  ViewModel m_;
};

TEST_P(CrossPlotTest, AgainstTimeIsTheTimeHistory) {
  const DetachedPlot p = Plot("Y", "Tau");
  EXPECT_EQ(p.xTitle, "Время, с");
  EXPECT_EQ(p.yTitle, "Y");
  EXPECT_EQ(p.SaveName(), "Y_vs_Tau");
  EXPECT_EQ(p.varn2, "Tau");
  EXPECT_EQ(p.x0, S().File1.Time);
  EXPECT_EQ(p.tt, S().File1.Time);
  ASSERT_EQ(p.y0.size(), 11u);
  for (size_t k = 0; k < 11; ++k) EXPECT_EQ(p.y0[k], double(k * k));
  EXPECT_TRUE(p.drawOrder.empty());
  // The window's undo zoom ends the opening: the points with a 2.5 % pad.
  EXPECT_DOUBLE_EQ(p.xAxis.min, -0.125);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 5.125);
  EXPECT_DOUBLE_EQ(p.yAxis.min, -2.5);
  EXPECT_DOUBLE_EQ(p.yAxis.max, 102.5);
}

TEST_P(CrossPlotTest, AgainstAParameterOnePointPerTimeIndex) {
  const DetachedPlot p = Plot("Y", "X");
  EXPECT_EQ(p.xTitle, "X");
  EXPECT_EQ(p.varn2, "X");
  EXPECT_EQ(p.SaveName(), "Y_vs_X");
  ASSERT_EQ(p.x0.size(), 11u);
  for (size_t k = 0; k < 11; ++k) {
    EXPECT_EQ(p.x0[k], 10.0 - double(k));
    EXPECT_EQ(p.y0[k], double(k * k));
  }
  EXPECT_DOUBLE_EQ(p.xAxis.min, -0.25);
  EXPECT_DOUBLE_EQ(p.xAxis.max, 10.25);
  // X falls with time: the chart draws by ascending X and the drawn point
  // leads back to the time both values were taken at.
  ASSERT_EQ(p.drawOrder.size(), 11u);
  EXPECT_EQ(p.PointOfDrawn(0), 10u);
  EXPECT_EQ(p.tt[p.PointOfDrawn(0)], 5.0);
  // The table keeps time order.
  EXPECT_EQ(p.DataText().substr(p.DataText().find('\n') + 1, 40), "   1.0000000000E+01    0.0000000000E+00\n");

  // The same parameter on both axes: the diagonal.
  const DetachedPlot d = Plot("Y", "Y");
  EXPECT_EQ(d.x0, d.y0);
  EXPECT_TRUE(d.drawOrder.empty());
  // A constant stays drawable: its range is widened, not inverted.
  const DetachedPlot z = Plot("Z", "Tau");
  EXPECT_LT(z.yAxis.min, 3.0);
  EXPECT_GT(z.yAxis.max, 3.0);
}

TEST_P(CrossPlotTest, ARescaledParameterStaysInStoredUnits) {
  double lo0 = 0, hi0 = 0;
  m_.TickRow(m_.RowOfName("Y"), true);  // drawn first: seek mode reads its limits now
  RawLimits(S(), Col("Y"), lo0, hi0);
  const DetachedPlot before = Plot("Y", "X");
  for (const auto& [amp, base] : {std::pair{2.0, 5.0}, std::pair{-3.0, 1.0}}) {
    m_.SetScale(m_.RowOfName("Y"), amp, base);
    double lo = 0, hi = 0;
    RawLimits(S(), Col("Y"), lo, hi);
    EXPECT_TRUE(Near(lo0, lo)) << amp;
    EXPECT_TRUE(Near(hi0, hi)) << amp;
    const DetachedPlot p = Plot("Y", "X");
    EXPECT_EQ(p.y0, before.y0) << amp;
    EXPECT_DOUBLE_EQ(p.yAxis.min, before.yAxis.min) << amp;
    EXPECT_DOUBLE_EQ(p.yAxis.max, before.yAxis.max) << amp;
  }
}

INSTANTIATE_TEST_SUITE_P(ReadModes, CrossPlotTest, ::testing::Values(ReadModeOption::Total, ReadModeOption::Seek),
                         [](const auto& info) { return info.param == ReadModeOption::Total ? "Total" : "Seek"; });

TEST(CrossPlot, SeekModeFileCutShorterIsAnErrorNamingTheFile) {
  TempDir dir;
  const std::string path = MakeRun(dir);
  ViewModel m;
  ASSERT_TRUE(Load(m, path, ReadModeOption::Seek));
  const int y = m.ColumnOfRow(m.RowOfName("Y"));
  const std::string bytes = test::ReadBytes(path);
  std::filesystem::remove(path);
  test::WriteBytes(path, bytes.substr(0, bytes.size() / 2));
  try {
    CrossPlot(*m.Session(), y, 0, 10);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_THROW(CrossPlot(*m.Session(), y, m.Session()->ListCount() + 1, 10), std::out_of_range);
}

}  // namespace
}  // namespace trendix
