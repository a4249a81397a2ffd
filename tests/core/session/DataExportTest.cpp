/*
 * Tests the export helpers that turn a loaded ViewModel into table requests, integral summaries
 * and clipboard text. Each test writes small Selvar runs with known linear values and loads them
 * in seek mode through test::LoadView. It then ticks rows to plot them and checks what is built
 * from the model's slots, scales and time axis.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "ViewLoad.h"
#include "core/session/DataExport.h"

namespace trendix {
namespace {

using test::TempDir;

// Two runs of keys P (r) and Q (10 + r), 11 records at times 0 .. 5.
std::string MakeRun(const TempDir& dir, const std::string& name, double factor) {
  SelvarContent c;
  c.keys = {{"P", 1, 1, 1, 1}, {"Q", 1, 1, 1, 1}};
  c.title = name;
  c.records = 11;
  // Record layout: rec[0] is the time, 0.5 s per record, then one value per key in key order; P is
  // multiplied by factor so that a second run differs from the first.
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = 0.5 * static_cast<double>(r);
    rec[1] = factor * static_cast<double>(r);
    rec[2] = 10.0 + static_cast<double>(r);
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

bool Load(ViewModel& m, const std::string& a, const std::string& b = {}) {
  return test::LoadView(m, a, b, ReadModeOption::Seek);
}

TEST(DataExport, DrawnCurvesInSlotOrderWithScalesAndSettings) {
  TempDir dir;
  ViewModel m;
  ASSERT_TRUE(Load(m, MakeRun(dir, "a.res", 1.0)));
  // Q is ticked first, so it takes the first slot and leads the exported names.
  m.TickRow(m.RowOfName("Q"), true);
  m.TickRow(m.RowOfName("P"), true);
  const int q = m.ColumnOfRow(m.RowOfName("Q"));
  m.Session()->List.ParScale[static_cast<size_t>(q)] = {2.0, 1.0};
  m.axes.timeMin = 1.0;
  m.axes.timeMax = 2.0;
  SaveDataSettings s;
  s.ScaleRadio = 1;
  s.CheckTauShift = true;
  s.EditTauShift = "0.25";
  s.CheckGRF = true;
  // The request carries each curve's scale, the tau shift, the grapher flag and a clip to the
  // shown time window 1 .. 2.
  const FileTableRequest r = PlottedTableRequest(m, s);
  EXPECT_EQ(r.spec.names, (std::vector<std::string>{"Q", "P"}));
  ASSERT_EQ(r.spec.scales.size(), 2u);
  EXPECT_EQ(r.spec.scales[0].amp, 2.0);
  EXPECT_TRUE(r.clip && r.spec.grapher && r.spec.tauShiftOn);
  EXPECT_EQ(r.spec.tauShift, 0.25);
  EXPECT_EQ(r.lo, 1.0);
  EXPECT_EQ(r.hi, 2.0);

  // Integrals take the stored values, not the rescale: Q = 10 + 2t over 1 .. 2 is 13 (27 rescaled).
  EXPECT_EQ(IntegralText(m, "\n"), "ax = 1  bx = 2\nIntegrals : \nQ : 13\nP : 3\n");
  m.axes.timeMin = 7;  // right of the data: nothing to integrate
  m.axes.timeMax = 9;
  EXPECT_EQ(IntegralText(m, "\n"), "ax = 7  bx = 9\nIntegrals : \nQ : 0.0\nP : 0.0\n");
}

TEST(DataExport, ClipboardColumnsAndComparePair) {
  TempDir dir;
  ViewModel m;
  const std::string a = MakeRun(dir, "a.res", 1.0);
  ASSERT_TRUE(Load(m, a));
  // One value per CRLF line: the true flag copies the row's values, while false at row 0 copies
  // the time column, and row -1 gives empty text. Zero is written as 0.0 and whole numbers without
  // decimals.
  EXPECT_EQ(CopyColumnText(m, m.RowOfName("P"), true).substr(0, 11), "0.0\r\n1\r\n2\r\n");
  EXPECT_EQ(CopyColumnText(m, 0, false).substr(0, 13), "0.0\r\n0.5\r\n1\r\n");
  EXPECT_EQ(CopyColumnText(m, -1, true), "");

  ViewModel c;
  // P in b is 2r, so curve2[3] is 6. Over 0 .. 5 the integral of P = 2t is 25 and of 4t is 50.
  ASSERT_TRUE(Load(c, a, MakeRun(dir, "b.res", 2.0)));
  c.TickRow(c.RowOfName("P"), true);
  const PairTableData d = ShownPairTable(c, true);
  EXPECT_EQ(d.spec.name1, "a.res");
  EXPECT_EQ(d.spec.name2, "b.res");
  EXPECT_TRUE(d.spec.grapher);
  EXPECT_FALSE(d.spec.criteriaReady);
  ASSERT_EQ(d.curve2.size(), 11u);
  EXPECT_EQ(d.curve2[3], 6.0);
  c.axes.timeMin = 0;
  c.axes.timeMax = 5;
  EXPECT_EQ(IntegralText(c, "\n"), "ax = 0.0  bx = 5\nIntegrals : P\nPath1 : 25\nPath2 : 50\n");
}

}  // namespace
}  // namespace trendix
