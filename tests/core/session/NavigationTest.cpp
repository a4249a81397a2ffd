/*
 * Tests the chart navigation of ViewModel. The first part covers free rules: zoom, arrow and shift
 * ranges, wheel mapping, value texts and copying, dialog field checks, and marker stepping over
 * two time axes. The second part writes small result files with MakeRun, loads them through Load,
 * and drives the model by ticking curves, zooming and undoing, pressing keys and the wheel, moving
 * the marker, and using seek mode, solo view, the axis and legend dialogs, line styles and compare
 * mode. The NavigationTest fixture loads one 11-record file with keys A, B and C before each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Fixtures.h"
#include "ViewLoad.h"
#include "core/session/ViewModel.h"
#include "core/util/NumberFormat.h"

namespace trendix {
namespace {

using test::TempDir;

// Writes a file in which every key has the spec {k, 1, 1, 1, 1}. Slot 0 of each record is time t0
// + step r and slot k + 1 holds value(r, k). Returns the file's path.
std::string MakeRun(const TempDir& dir, const std::string& name, const std::vector<std::string>& keys,
                    std::function<double(int64_t, int)> value, int64_t records, double step, double t0 = 0) {
  SelvarContent c;
  for (const std::string& k : keys) c.keys.push_back({k, 1, 1, 1, 1});
  c.title = "Run " + name;
  c.records = records;
  const int n = static_cast<int>(keys.size());
  // The lambda captures copies of n, t0, step and value.
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = t0 + step * static_cast<double>(r);
    for (int k = 0; k < n; ++k) rec[k + 1] = value(r, k);
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

// An empty second path loads a single file; two paths load the pair in compare mode.
bool Load(ViewModel& m, const std::string& a, const std::string& b = {}, ReadModeOption mode = ReadModeOption::Total) {
  return test::LoadView(m, a, b, mode);
}

// A: 100 r (0..1000 over 11 records at 0.1 s), B: 3 + r.
double Signal(int64_t r, int k) { return k == 0 ? 100.0 * static_cast<double>(r) : 3.0 + static_cast<double>(r); }

TEST(NavigationRules, ZoomArrowAndShiftRanges) {
  struct Case {
    ViewRange got, want;
  };
  const ViewRange r{0, 100};
  const Case cases[] = {
      {ZoomRange(r, 110), {10, 90}},         // zoom in by "Zoom step" 10
      {ZoomRange(r, 90), {-10, 110}},        // zoom out
      {ArrowRange(r, 10, true), {10, 90}},   // "XUnZoom" narrows
      {ArrowRange(r, 10, false), {-10, 110}},  // "XZoom" widens
      {ShiftRange(r, 120 * 100 / 1000.0), {12, 112}},  // one wheel notch
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.got.lo, c.want.lo);
    EXPECT_DOUBLE_EQ(c.got.hi, c.want.hi);
  }
}

TEST(NavigationRules, WheelModifiersMeanThatKeyAlone) {
  struct Case {
    KeyMods mods;
    int delta;
    WheelAction want;
  };
  const Case cases[] = {
      {{true, false, false}, 120, WheelAction::ZoomIn},   {{true, false, false}, -120, WheelAction::ZoomOut},
      {{false, false, false}, -120, WheelAction::ScrollValue}, {{false, true, false}, 120, WheelAction::ScrollTime},
      {{true, true, false}, 120, WheelAction::None},      {{false, true, true}, 120, WheelAction::None},
      {{false, false, false}, 0, WheelAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(WheelActionFor(c.mods, c.delta), c.want) << c.delta;
}

TEST(NavigationRules, ValueTextsAndCopy) {
  // Names are padded to 22 characters before "* ". A longer name is neither padded nor cut, and
  // zero prints as "0.0".
  EXPECT_EQ(ValueLine("T.CH6(1,2)", 1), "T.CH6(1,2)" + std::string(12, ' ') + "* 1");
  EXPECT_EQ(ValueLine(std::string(25, 'N'), 0), std::string(25, 'N') + "* 0.0");
  // True gives exponent form with eleven decimals; false gives fixed form with three decimals.
  EXPECT_EQ(ValueText(1234.5, true), "1.23450000000E+03");
  EXPECT_EQ(ValueText(12345.6789, false), "12345.679");
  const std::vector<std::string> r1 = {"*", "A", "1"}, r2 = {"", "B", "2.5"};
  const std::span<const std::string> rows[] = {r1, r2};
  // Cells are joined with tabs and rows end in CR LF; an empty cell stays empty.
  EXPECT_EQ(CopyCells(rows), "*\tA\t1\r\n\tB\t2.5\r\n");
}

TEST(NavigationRules, DialogChecks) {
  struct Case {
    const char *mn, *mx, *msg;
  };
  // Equal limits pass, and only a maximum strictly below the minimum is refused. A comma decimal
  // and an empty text fail the format check.
  const Case cases[] = {{"5", "5", ""},
                        {"1.5e2", "200", ""},
                        {"1,5", "2", "Check Minimum value format."},
                        {"1", "x", "Check Maximum value format."},
                        {"", "2", "Check Minimum value format."},
                        {"3", "2", "Maximum value <= Minimum value"}};
  for (const Case& c : cases) {
    double lo = -1, hi = -1;
    EXPECT_EQ(CheckAxisLimits(c.mn, c.mx, lo, hi), c.msg) << c.mn << " " << c.mx;
  }
  int l = 0, t = 0, every = 0;
  // A leading space is accepted, but a fraction or an empty field fails.
  EXPECT_EQ(CheckLegendPosition("60", " 30", l, t), "");
  EXPECT_EQ(l, 60);
  EXPECT_EQ(t, 30);
  EXPECT_EQ(CheckLegendPosition("6.5", "30", l, t), "Check Left or Top position format.");
  EXPECT_EQ(CheckLegendPosition("60", "", l, t), "Check Left or Top position format.");
  EXPECT_EQ(CheckEvery("4", every), "");
  EXPECT_EQ(every, 4);
  EXPECT_EQ(CheckEvery("four", every), "Check DrawEvery Marks format.");
  // A font not in the list falls back to index 7.
  EXPECT_EQ(ItemOrLast(DialogFonts(), "Comic Sans"), 7);  // "Verdana"
  EXPECT_EQ(ItemOrLast(DialogFonts(), "Tahoma"), 5);
}

// Compare on different axes: file 1 at 0, 1, 2 and file 2 at 0, 0.5, 1.
TEST(MarkerRules, StepsOverTheMergedTimePoints) {
  const std::vector<double> t1 = {0, 1, 2}, t2 = {0, 0.5, 1};
  MarkPos p;  // both at 0
  // From 0 the next merged time is 0.5, which only file 2 has, so only file 2 is valid and moves
  // to index 1.
  p = StepPair(t1, t2, p, true);
  EXPECT_FALSE(p.valid1);
  EXPECT_TRUE(p.valid2);
  EXPECT_DOUBLE_EQ(p.time, 0.5);
  EXPECT_EQ(p.idx2, 1);
  p = StepPair(t1, t2, p, true);
  EXPECT_TRUE(p.valid1 && p.valid2);
  EXPECT_DOUBLE_EQ(p.time, 1);
  p = StepPair(t1, t2, p, true);  // file 2 at its end yields
  EXPECT_TRUE(p.valid1);
  EXPECT_FALSE(p.valid2);
  EXPECT_DOUBLE_EQ(p.time, 2);
  // Once both files are at their ends, the step leaves both valid at their last points.
  p = StepPair(t1, t2, p, true);  // both at the end: both
  EXPECT_TRUE(p.valid1 && p.valid2);
  EXPECT_EQ(p.idx1, 2);
  // Stepping back from 2, the previous times are 1 (file 1) and 0.5 (file 2). The later one, 1,
  // wins, so only file 1 is valid.
  p = StepPair(t1, t2, p, false);  // back: 1 and 0.5, the later moves
  EXPECT_TRUE(p.valid1);
  EXPECT_FALSE(p.valid2);
  EXPECT_DOUBLE_EQ(p.time, 1);

  struct Near {
    double t;
    bool v1, v2;
    double shown;
  };
  // TimeIndex gives one of the two samples around t, not the nearest.
  const Near cases[] = {{0.9, false, true, 1.0}, {1.9, true, false, 2.0}, {0.25, true, true, 0.0}, {1.0, true, true, 1.0}};
  // For each time the test checks which file is valid and which time is shown; at 0.25 both are
  // valid at 0.0.
  for (const Near& c : cases) {
    const MarkPos q = NearestPair(t1, t2, c.t);
    EXPECT_EQ(q.valid1, c.v1) << c.t;
    EXPECT_EQ(q.valid2, c.v2) << c.t;
    EXPECT_DOUBLE_EQ(q.time, c.shown) << c.t;
  }
}

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = MakeRun(dir_, "a.res", {"A", "B", "C"}, Signal, 11, 0.1);
    ASSERT_TRUE(Load(m_, file_));
  }
  // Looks up the list row of a key by name and ticks or unticks it.
  void Tick(const std::string& name, bool on = true) { m_.TickRow(m_.RowOfName(name), on); }
  TempDir dir_;
  std::string file_;
  ViewModel m_;
};

TEST_F(NavigationTest, ZoomThenUndoGivesTheCurveRangesBack) {
  Tick("A");
  const ViewRange y0 = m_.ValueRange();
  const ViewChange c = m_.ZoomPercent(110);
  EXPECT_TRUE(c.view);
  EXPECT_TRUE(m_.axes.ViewFixed);
  // Zooming 110% on the time range 0..1 gives 0.1..0.9, fixes the view and recomputes the time
  // increment for 10 divisions.
  EXPECT_NEAR(m_.TimeRange().lo, 0.1, 1e-12);
  EXPECT_NEAR(m_.TimeRange().hi, 0.9, 1e-12);
  EXPECT_DOUBLE_EQ(m_.axes.timeIncrement, NiceIncrement(10, 0.9, 0.1));
  // A new curve keeps the zoomed Y range.
  Tick("B");
  // With the view fixed, a new curve keeps the zoomed Y range instead of ranging Y afresh.
  EXPECT_DOUBLE_EQ(m_.ValueRange().hi, ZoomRange(y0, 110).hi);
  m_.UndoZoom();
  EXPECT_FALSE(m_.axes.ViewFixed);
  EXPECT_DOUBLE_EQ(m_.TimeRange().lo, 0);
  EXPECT_DOUBLE_EQ(m_.TimeRange().hi, 1);
  double lo = 0, hi = 0;
  // After undo, Y comes from the plotted limits of the two slots through SetAxisRange with 10
  // divisions; note the high end is passed first.
  PlottedLimits(m_.Session()->List.SlotPar, 2, m_.Session()->File1.ParMin, m_.Session()->File1.ParMax, lo, hi);
  const AxisRange want = SetAxisRange(hi, lo, 10);
  EXPECT_DOUBLE_EQ(m_.ValueRange().lo, want.min);
  EXPECT_DOUBLE_EQ(m_.ValueRange().hi, want.max);
}

TEST_F(NavigationTest, ArrowsWheelAndCtrlKeys) {
  // Without curves the wheel and the arrows do nothing.
  EXPECT_FALSE(m_.Wheel(120, {}).view);
  Tick("A");
  m_.axes.timeMin = 0;
  m_.axes.timeMax = 100;
  // The arrow zoom narrows 0..100 by 10% at each end.
  m_.ArrowZoom(true, true);
  EXPECT_DOUBLE_EQ(m_.TimeRange().lo, 10);
  EXPECT_DOUBLE_EQ(m_.TimeRange().hi, 90);
  m_.axes.timeMin = 0;
  m_.axes.timeMax = 100;
  ViewChange c;
  // Right with the first modifier shifts the time range by 10, from 0..100 to 10..110.
  ASSERT_TRUE(m_.ChartKeyPress(ChartKey::Right, {true, false, false}, c));
  EXPECT_DOUBLE_EQ(m_.TimeRange().lo, 10);
  EXPECT_DOUBLE_EQ(m_.TimeRange().hi, 110);
  EXPECT_TRUE(c.view);
  // Ctrl+Shift+Left leaves the view and moves the marker one point.
  m_.axes.timeMin = 0;
  m_.axes.timeMax = 1;
  m_.marker.pos.idx1 = 5;
  // Left with both modifiers leaves the view alone and moves the marker back one point, from 5 to
  // 4.
  m_.ChartKeyPress(ChartKey::Left, {true, true, false}, c);
  EXPECT_DOUBLE_EQ(m_.TimeRange().lo, 0);
  EXPECT_EQ(m_.marker.pos.idx1, 4);
  m_.axes.valueMin = 0;
  m_.axes.valueMax = 100;
  // Without modifiers the wheel scrolls values by 12 on the range 0..100.
  m_.Wheel(120, {});
  EXPECT_DOUBLE_EQ(m_.ValueRange().lo, 12);
  EXPECT_DOUBLE_EQ(m_.ValueRange().hi, 112);
  // The second modifier scrolls time: a width of 1 with -120 shifts by -0.12.
  m_.Wheel(-120, {false, true, false});
  EXPECT_DOUBLE_EQ(m_.TimeRange().lo, -0.12);
}

TEST_F(NavigationTest, MarkerKeysAndTimeField) {
  Tick("A");
  Tick("B");
  // Time 0.33 snaps to point 3, at 0.3. The marker series holds two equal x values, one vertical
  // line at that time.
  ViewChange c = m_.MarkerMove(0.33, 0, true);
  EXPECT_EQ(m_.marker.pos.idx1, 3);
  EXPECT_TRUE(c.showValues);
  EXPECT_EQ(m_.Points(0).x, (std::vector<double>{m_.TimeOf(1)[3], m_.TimeOf(1)[3]}));
  std::vector<ValueRow> rows = m_.ValueRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "A");
  EXPECT_EQ(rows[0].value, "300");
  EXPECT_EQ(rows[1].value, "6");
  // The star marks B's row here; once a line is hidden its star becomes a space.
  EXPECT_EQ(rows[1].star, "*");

  // Shift alone steps ten points; the view follows past its edge.
  m_.axes.timeMin = 0;
  m_.axes.timeMax = 0.5;
  c = {};
  m_.ChartKeyPress(ChartKey::Right, {false, true, false}, c);
  // Shift steps ten points, but 3 + 10 passes the last index 10, so the marker stays at 3.
  EXPECT_EQ(m_.marker.pos.idx1, 3);  // 13 is past the end
  m_.ChartKeyPress(ChartKey::Right, {}, c);
  m_.ChartKeyPress(ChartKey::Right, {}, c);
  m_.ChartKeyPress(ChartKey::Right, {}, c);
  EXPECT_EQ(m_.marker.pos.idx1, 6);
  EXPECT_TRUE(m_.axes.ViewFixed);
  // Point 6 at 0.6 lies past the view end 0.5, so the view is fixed and moved to end at 0.6 plus a
  // margin of 0.05.
  EXPECT_NEAR(m_.TimeRange().hi, 0.6 + 0.05, 1e-12);
  EXPECT_TRUE(m_.marker.lineShown);
  m_.ChartKeyPress(ChartKey::End, {}, c);
  EXPECT_EQ(m_.marker.pos.idx1, 10);
  EXPECT_FALSE(m_.marker.lineShown);  // End does not draw the line
  // End jumps to the last point, 10, and moves the view to end at 1.0 without drawing the line.
  EXPECT_NEAR(m_.TimeRange().hi, 1.0, 1e-12);

  ViewChange t;
  EXPECT_EQ(m_.MarkerAtText("1,5", t), "Tau point: format error.");
  // A time past the end is accepted and leaves the marker on the last point.
  EXPECT_EQ(m_.MarkerAtText("1e9", t), "");
  EXPECT_EQ(m_.marker.pos.idx1, 10);

  // UnCheckAll takes the marker back to the first point.
  m_.UncheckAll();
  // Unchecking every curve clears the marker series and takes the marker back to point 0.
  EXPECT_EQ(m_.marker.pos.idx1, 0);
  EXPECT_TRUE(m_.Points(0).y.empty());
}

TEST_F(NavigationTest, SeekModeReadsTheSameValuesAsMemory) {
  ViewModel seek;
  ASSERT_TRUE(Load(seek, file_, {}, ReadModeOption::Seek));
  ASSERT_TRUE(seek.Session()->File1.SeekMode);
  for (ViewModel* m : {&m_, &seek}) {
    m->TickRow(m->RowOfName("B"), true);
    m->TickRow(m->RowOfName("A"), true);
    // A is shown as 2 x + 1. B was ticked first, so slot 1 is B and slot 2 is A.
    m->Session()->List.ParScale[static_cast<size_t>(m->ColumnOfRow(m->RowOfName("A")))] = {2, 1};
    m->MarkerMove(0.7, 0, true);
  }
  const std::vector<double> a = seek.MarkerValues(), b = m_.MarkerValues();
  ASSERT_EQ(a.size(), b.size());
  for (size_t s = 1; s <= 2; ++s) EXPECT_EQ(a[s], b[s]) << s;
  // At 0.7 A is 700, shown as 2 * 700 + 1 = 1401, and B is 3 + 7 = 10. Seek mode must read the
  // same values as the in-memory file.
  EXPECT_DOUBLE_EQ(a[2], 2 * 700 + 1);
  EXPECT_DOUBLE_EQ(a[1], 10);
}

TEST_F(NavigationTest, SoloViewAndToggle) {
  Tick("A");
  Tick("B");
  Tick("C");
  // SoloView hides every other line, and calling it again for the same slot shows them all.
  m_.SoloView(2);
  EXPECT_FALSE(m_.Style(1).lineVisible);
  EXPECT_TRUE(m_.Style(2).lineVisible);
  EXPECT_FALSE(m_.Style(3).lineVisible);
  m_.SoloView(2);
  for (int s : {1, 2, 3}) EXPECT_TRUE(m_.Style(s).lineVisible) << s;
  m_.ToggleLine(3);
  EXPECT_FALSE(m_.Style(3).lineVisible);
  // Hiding slot 3's line turns its value-row star into a space.
  EXPECT_EQ(m_.ValueRows()[2].star, " ");
  m_.ToggleLine(3);
  EXPECT_TRUE(m_.Style(3).lineVisible);
  EXPECT_EQ(m_.ListRowOfGridRow(2), m_.RowOfName("B"));
}

TEST_F(NavigationTest, AxisDialogLimits) {
  Tick("A");
  AxisDialogInput y;
  y.title = "Power";
  y.limitsTyped = true;
  y.minText = "5";
  y.maxText = "5";
  // Equal typed limits are accepted and fix the view, so ticking B below keeps 5..5.
  EXPECT_EQ(m_.ApplyAxisDialog(y), "");
  EXPECT_DOUBLE_EQ(m_.ValueRange().lo, 5);
  EXPECT_DOUBLE_EQ(m_.ValueRange().hi, 5);
  EXPECT_TRUE(m_.axes.ViewFixed);  // a new curve keeps the typed range
  EXPECT_EQ(m_.axes.valueTitle, "Power");
  Tick("B");
  EXPECT_DOUBLE_EQ(m_.ValueRange().hi, 5);

  AxisDialogInput x;
  x.time = true;
  x.title = "t";
  x.limitsTyped = true;
  x.minText = "0.2";
  x.maxText = "0.4";
  x.count = 4;
  EXPECT_EQ(m_.ApplyAxisDialog(x), "");
  // Applying the time-axis dialog unfixes the view and recomputes the increment for the typed
  // count.
  EXPECT_FALSE(m_.axes.ViewFixed);
  EXPECT_DOUBLE_EQ(m_.axes.timeIncrement, NiceIncrement(4, 0.4, 0.2));
  x.maxText = "0.1";
  EXPECT_EQ(m_.ApplyAxisDialog(x), "Maximum value <= Minimum value");
  // A refused range leaves the previous time range in place.
  EXPECT_DOUBLE_EQ(m_.TimeRange().hi, 0.4);  // unchanged
}

TEST_F(NavigationTest, LegendTextsRenameUntilPlottedAgain) {
  Tick("A");
  Tick("B");
  LegendDialogInput in = m_.LegendDialogState();
  EXPECT_EQ(in.texts, (std::vector<std::string>{"A", "B"}));
  in.texts[1] = "Bee";
  in.leftText = "x";
  EXPECT_EQ(m_.ApplyLegendDialog(in), "Check Left or Top position format.");
  // A dialog refused for its position applies none of its texts either.
  EXPECT_EQ(m_.SeriesName(2), "B");
  in.leftText = "100";
  EXPECT_EQ(m_.ApplyLegendDialog(in), "");
  EXPECT_EQ(m_.SeriesName(2), "Bee");
  EXPECT_EQ(m_.legend.left, 100);
  Tick("B", false);
  Tick("B");
  // A rename lasts only until the curve is plotted again.
  EXPECT_EQ(m_.SeriesName(2), "B");
}

TEST_F(NavigationTest, LineStyleKeepsEveryPointAndTheSlotColour) {
  Tick("A");
  m_.curves.MouseRow = m_.RowOfName("A");
  ASSERT_EQ(m_.LineTargetSlot(), 1);
  CurveStyle st = m_.Style(1);
  st.color = 0x123456;
  st.lineVisible = false;
  st.pointsVisible = true;
  st.pointStep = 2;
  m_.ApplyLineStyle(1, st);
  // The point step changes only the style: the series still holds all 11 points.
  EXPECT_EQ(m_.Points(1).y.size(), 11u);
  EXPECT_EQ(m_.Style(1).pointStep, 2);
  EXPECT_EQ(m_.curves.CurveColors[0], 0x123456u);
  Tick("A", false);
  Tick("A");
  // The colour is stored per slot in CurveColors, so re-ticking A picks it up again.
  EXPECT_EQ(m_.Style(1).color, 0x123456u);
}

// Compare on one axis with file 2 shorter: past its end file 2 has no sample.
TEST(CompareMarker, HomeAndSnapOnDifferentAxes) {
  TempDir dir;
  // File 1 has times 0.2, 1.2 and 2.2; file 2 has 0, 0.5 and 1.0.
  const std::string a = MakeRun(dir, "a.res", {"A"}, Signal, 3, 1.0, 0.2);
  const std::string b = MakeRun(dir, "b.res", {"A"}, Signal, 3, 0.5, 0.0);
  ViewModel m;
  ASSERT_TRUE(Load(m, a, b));
  m.TickRow(0, true);
  ASSERT_EQ(m.curves.CurveCount, 2);
  ViewChange c;
  // Home goes to the earliest time, 0, where only file 2 has a sample, so file 1's value row shows
  // stars.
  m.ChartKeyPress(ChartKey::Home, {}, c);
  EXPECT_FALSE(m.marker.pos.valid1);
  EXPECT_TRUE(m.marker.pos.valid2);
  EXPECT_DOUBLE_EQ(m.TimeRange().lo, 0.0);
  const std::vector<ValueRow> rows = m.ValueRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].value, "********");
  EXPECT_EQ(rows[1].value, "0.0");
  // At 1.2 file 1 is at record 1 (A = 100), and file 2 has passed its last time, 1.0.
  m.MarkerMove(1.2, 0, true);
  EXPECT_TRUE(m.marker.pos.valid1);
  EXPECT_FALSE(m.marker.pos.valid2);
  EXPECT_EQ(m.ValueRows()[0].value, "100");
}

// Compare on one time axis: Shift steps ten points of both files together.
TEST(CompareMarker, SameAxisStepsBothFiles) {
  TempDir dir;
  const std::string a = MakeRun(dir, "a.res", {"A"}, Signal, 21, 0.5);
  const std::string b = MakeRun(dir, "b.res", {"A"}, Signal, 21, 0.5);
  ViewModel m;
  ASSERT_TRUE(Load(m, a, b));
  ASSERT_TRUE(m.Session()->SameTime);
  m.TickRow(0, true);
  ViewChange c;
  // Both files have 21 points at 0.5 s, so one Shift step moves both to index 10, time 5.0, where
  // A = 1000.
  m.ChartKeyPress(ChartKey::Right, {false, true, false}, c);
  EXPECT_EQ(m.marker.pos.idx1, 10);
  EXPECT_EQ(m.marker.pos.idx2, 10);
  EXPECT_TRUE(m.marker.pos.valid1 && m.marker.pos.valid2);
  EXPECT_DOUBLE_EQ(m.marker.pos.time, 5.0);
  EXPECT_TRUE(c.showValues);
  const std::vector<ValueRow> rows = m.ValueRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].value, "1000");
  EXPECT_EQ(rows[1].value, "1000");
  m.ChartKeyPress(ChartKey::Right, {false, true, false}, c);
  // From 20 another ten points would pass the end, so the marker stays at 20.
  m.ChartKeyPress(ChartKey::Right, {false, true, false}, c);  // past the end: stays
  EXPECT_EQ(m.marker.pos.idx1, 20);
  // Undo zoom on a pair ranges Y on the pair again.
  m.ZoomPercent(150);
  // Undo after a zoom unfixes the view and restores the full time range 0..10.
  m.UndoZoom();
  EXPECT_FALSE(m.axes.ViewFixed);
  EXPECT_DOUBLE_EQ(m.TimeRange().hi, 10.0);
}

}  // namespace
}  // namespace trendix
