/*
 * Drives the view model through the calls the window makes and checks slots, colours, axis limits,
 * legend texts and enabled commands after each step. Those calls are loading files, ticking and
 * unticking rows, pressing Enter, rescaling, switching log and relative scales, and taking and
 * restoring snapshots. The fixture writes one file of four scalar keys with known values and loads
 * it before every test. Tests that need a clean state reload it, which drops every drawn curve.
 * Curves live in numbered slots from 1, and a ticked row keeps its slot until untick, so the order
 * of ticks decides each curve's slot and style.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Fixtures.h"
#include "ViewLoad.h"
#include "core/analysis/AxisRules.h"
#include "core/session/ViewModel.h"

namespace trendix {
namespace {

using test::TempDir;

// A file of scalar keys, one signal per key.
std::string MakeSignals(const TempDir& dir, const std::string& name, const std::vector<std::string>& keys,
                        std::function<double(int64_t, int)> value, int64_t records = 11) {
  SelvarContent c;
  for (const std::string& k : keys) c.keys.push_back({k, 1, 1, 1, 1});
  c.title = "Signals " + name;
  c.records = records;
  const int n = static_cast<int>(keys.size());
  // Time is 0.5·r, and key k at record r takes value(r, k); with the default 11 records, r runs
  // from 0 to 10.
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = 0.5 * static_cast<double>(r);
    for (int k = 0; k < n; ++k) rec[k + 1] = value(r, k);
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

// P: 10 + r (positive), Z: r (minimum 0), N: r - 5 (negative), K: 5.
double Signal(int64_t r, int k) {
  const double x = static_cast<double>(r);
  // Over 11 records the ranges are P 10..20, Z 0..10, N −5..5 and K constant 5; these minima drive
  // the log checks below.
  switch (k) {
    case 0: return 10 + x;
    case 1: return x;
    case 2: return x - 5;
    default: return 5;
  }
}

// Loads files into a model as the window does: name, load, take over.
bool Load(ViewModel& m, const std::string& a, const std::string& b = {},
          ReadModeOption mode = ReadModeOption::Total) {
  return test::LoadView(m, a, b, mode);
}

// Each test starts with sig.res loaded in Total read mode and nothing drawn; the helpers look rows
// and columns up by key name rather than by position.
class ViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = MakeSignals(dir_, "sig.res", {"P", "Z", "N", "K"}, Signal);
    ASSERT_TRUE(Load(m_, file_));
  }
  int Row(const std::string& name) const { return m_.RowOfName(name); }
  ViewChange Tick(const std::string& name, bool on = true) { return m_.TickRow(Row(name), on); }
  int Col(const std::string& name) const { return m_.ColumnOfRow(Row(name)); }

  TempDir dir_;
  std::string file_;
  ViewModel m_;
};

TEST_F(ViewModelTest, FreedSlotIsTakenWithItsColourAndTheCountColoursTheNextSeries) {
  // P, Z and N take slots 1, 2 and 3. Unticking P frees slot 1, and K, ticked next, takes it
  // instead of a new slot 4.
  Tick("P");
  Tick("Z");
  Tick("N");
  Tick("P", false);
  const ViewChange c = Tick("K");
  EXPECT_EQ(m_.SlotOfColumn(Col("K")), 1);
  // Only slot 1 needs new points; the other curves are untouched.
  EXPECT_EQ(c.points, std::vector<int>{1});
  EXPECT_EQ(c.selectRow, Row("K"));
  // Each curve carries its slot's style colour, and its row in the list shows the same colour.
  const std::pair<const char*, uint32_t> colours[] = {{"K", 0x000000}, {"Z", 0x0000FF}, {"N", 0x009900}};
  for (const auto& [name, colour] : colours) {
    EXPECT_EQ(m_.Style(m_.SlotOfColumn(Col(name))).color, colour) << name;
    EXPECT_EQ(m_.RowColor(Row(name)), colour) << name;
    EXPECT_TRUE(m_.RowTicked(Row(name))) << name;
  }
  EXPECT_FALSE(m_.RowTicked(Row("P")));
  // An unticked row reports colour 0.
  EXPECT_EQ(m_.RowColor(Row("P")), 0u);
  EXPECT_EQ(m_.curves.CurveCount, 3);
  EXPECT_EQ(m_.SeriesName(1), "K");
  // K is constant at 5.
  EXPECT_EQ(m_.Points(1).y.back(), 5.0);
}

TEST_F(ViewModelTest, TickingADrawnRowAgainChangesNothing) {
  Tick("P");
  // A second tick on a drawn row returns no points to redraw and adds no curve. Unticking a row
  // that was never drawn is likewise a no-op.
  const ViewChange again = Tick("P");
  EXPECT_TRUE(again.points.empty());
  EXPECT_EQ(m_.curves.CurveCount, 1);
  EXPECT_TRUE(Tick("Z", false).points.empty());
}

// The rescale stored in ParMin/ParMax leaves with the curve, for a negative
// factor with the two limits swapped back.
TEST_F(ViewModelTest, UntickUndoesARescaleOfTheStoredLimits) {
  struct Case {
    double amp, base;
    bool byUncheckAll;
  };
  // Pairs of amp and base; the last two cases are undone by UncheckAll instead of a single untick.
  const Case cases[] = {{2, 1, false}, {-2, 1, false}, {-0.5, 3, true}, {3, -4, true}};
  for (const Case& k : cases) {
    ASSERT_TRUE(Load(m_, file_));
    SessionData& s = *m_.Session();
    const size_t col = static_cast<size_t>(Col("P"));
    const double mn = s.File1.ParMin[col], mx = s.File1.ParMax[col];
    Tick("P");
    // What the rescale leaves in the limits: both mapped, swapped for A < 0.
    s.List.ParScale[col] = {k.amp, k.base};
    // Example for amp −2, base 1 on P (10..20): the mapped limits are −19 and −39, swapped to min
    // −39 and max −19, and the untick must bring back 10 and 20.
    double a = k.amp * mn + k.base, b = k.amp * mx + k.base;
    if (k.amp < 0) std::swap(a, b);
    s.File1.ParMin[col] = a;
    s.File1.ParMax[col] = b;
    if (k.byUncheckAll)
      m_.UncheckAll();
    else
      Tick("P", false);
    EXPECT_TRUE(test::Near(mn, s.File1.ParMin[col])) << k.amp;
    EXPECT_TRUE(test::Near(mx, s.File1.ParMax[col])) << k.amp;
    // The scale itself returns to the identity.
    EXPECT_EQ(s.List.ParScale[col].amp, 1.0);
    EXPECT_EQ(s.List.ParScale[col].base, 0.0);
  }
}

// "Log/Dec" is offered while every drawn curve is above zero.
TEST_F(ViewModelTest, LogAllowedFollowsTheDrawnMinima) {
  struct Step {
    const char* name;
    bool tick;
    bool allowed;
  };
  // Each run starts from a fresh load. Z's minimum is 0, so zero counts as not above zero. In the
  // second run N blocks log until removed, even with P drawn. In the third, no curve at all also
  // forbids log.
  const std::vector<std::vector<Step>> runs = {
      {{"P", true, true}, {"K", true, true}, {"Z", true, false}, {"Z", false, true}},
      {{"N", true, false}, {"P", true, false}, {"N", false, true}},
      {{"P", true, true}, {"P", false, false}},
  };
  for (const auto& run : runs) {
    ASSERT_TRUE(Load(m_, file_));
    for (const Step& s : run) {
      Tick(s.name, s.tick);
      EXPECT_EQ(m_.axes.LogDecAllowed, s.allowed) << s.name << (s.tick ? " ticked" : " unticked");
      EXPECT_EQ(m_.Commands(false).LogDec, s.allowed) << s.name;
    }
  }
}

TEST_F(ViewModelTest, LogScaleEndsWhenANonPositiveCurveIsDrawn) {
  Tick("P");
  // Log is allowed because P's minimum is 10; while log is on, RelAbs is not offered.
  m_.SetLog(true);
  EXPECT_TRUE(m_.axes.valueLog);
  EXPECT_FALSE(m_.Commands(false).RelAbs);
  // N goes down to −5, which switches log off and offers RelAbs again.
  Tick("N");
  EXPECT_FALSE(m_.axes.valueLog);
  EXPECT_FALSE(m_.axes.LogScale);
  EXPECT_TRUE(m_.Commands(false).RelAbs);
}

TEST_F(ViewModelTest, ValueAxisTakesTheDrawnLimitsAndResetsWithoutCurves) {
  EXPECT_FALSE(m_.axes.valueVisible);
  Tick("P");
  Tick("N");
  // The expected range uses the larger padded top and N's minimum −5. P's top is 1.05·20 − 0.05·10
  // = 20.5, while N's is only 5.5.
  const AxisRange r = SetAxisRange(1.05 * 20 - 0.05 * 10, -5, 10);
  EXPECT_TRUE(m_.axes.valueVisible);
  EXPECT_EQ(m_.axes.valueMin, r.min);
  EXPECT_EQ(m_.axes.valueMax, r.max);
  EXPECT_EQ(m_.axes.valuePicture, r.format);
  m_.UncheckAll();
  EXPECT_FALSE(m_.axes.valueVisible);
  // With no curve the maximum goes back to the open value and the legend is hidden.
  EXPECT_EQ(m_.axes.valueMax, kOpenAxisMax);
  EXPECT_EQ(m_.axes.valuePicture, r.format);  // the picture stays
  EXPECT_FALSE(m_.legend.visible);
}

TEST_F(ViewModelTest, RelativeScaleRefillsEveryCurveAndBack) {
  Tick("N");
  // The relative scale maps N's −5..5 onto 0..1, so the padded top becomes 1.05 with minimum 0.
  m_.SetRelative(true);
  EXPECT_EQ(m_.Points(1).y.front(), 0.0);
  EXPECT_EQ(m_.Points(1).y.back(), 1.0);
  EXPECT_EQ(m_.axes.valueMax, SetAxisRange(1.05, 0, 10).max);
  m_.SetRelative(false);
  EXPECT_EQ(m_.Points(1).y.back(), 5.0);
  // Back in absolute values N's minimum is −5 again, so log stays forbidden.
  EXPECT_FALSE(m_.axes.LogDecAllowed);
}

TEST_F(ViewModelTest, FailedColumnReadChangesNothingAndSaysWhy) {
  // Seek mode reads a column only when its row is ticked, so truncating the file after the load
  // makes that read fail.
  ASSERT_TRUE(Load(m_, file_, {}, ReadModeOption::Seek));
  std::filesystem::resize_file(file_, 200);
  const ViewChange c = Tick("P");
  // The error names the file, and the model is left as if nothing had been ticked.
  EXPECT_NE(c.error.find("sig.res"), std::string::npos) << c.error;
  EXPECT_EQ(m_.curves.CurveCount, 0);
  EXPECT_FALSE(m_.RowTicked(Row("P")));
  EXPECT_FALSE(m_.axes.valueVisible);
  EXPECT_FALSE(m_.legend.visible);
  EXPECT_FALSE(m_.Commands(false).PlotCommands);
}

TEST_F(ViewModelTest, SnapshotRestoresSlotsStylesScalesAndSwitchesAfterAReload) {
  // After the untick, slot 1 is free while Z keeps slot 2 and K slot 3; the snapshot must keep
  // those slot numbers rather than compact them.
  Tick("P");
  Tick("Z");
  Tick("K");
  Tick("P", false);  // slot 1 free
  m_.SetSortAbc(false);
  const size_t colK = static_cast<size_t>(Col("K"));
  // The scale is set directly in the stored list so the restored points show it: K's 5 becomes 2·5
  // + 1 = 11.
  m_.Session()->List.ParScale[colK] = {2, 1};
  const ViewSnapshot snap = m_.TakeSnapshot();
  ASSERT_EQ(snap.curves.size(), 2u);
  EXPECT_EQ(snap.curves[1].slot, 3);

  // The reload drops every curve, so only the snapshot carries the state back.
  ASSERT_TRUE(Load(m_, file_));
  EXPECT_EQ(m_.curves.CurveCount, 0);
  const ViewChange c = m_.RestoreSnapshot(snap);
  EXPECT_TRUE(c.error.empty());
  EXPECT_FALSE(m_.SortAbc);
  EXPECT_EQ(m_.RowText(0), "P");  // file order again
  EXPECT_EQ(m_.SlotOfColumn(Col("Z")), 2);
  EXPECT_EQ(m_.SlotOfColumn(Col("K")), 3);
  EXPECT_EQ(m_.SlotOfColumn(Col("P")), -1);
  // Slot 3's stored colour is the one N had in the first test, and the curve table's second entry
  // follows it.
  EXPECT_EQ(m_.Style(3).color, 0x009900u);
  EXPECT_EQ(m_.curves.CurveColors[1], 0x009900u);  // the table follows the second curve's stored colour
  EXPECT_EQ(m_.Points(3).y.front(), 2 * 5.0 + 1);
  // A restored view snapshots to the same two curves.
  EXPECT_EQ(m_.TakeSnapshot().curves.size(), 2u);
}

TEST_F(ViewModelTest, SnapshotCarriesTheLegendsFontsTitleAndCaptions) {
  Tick("P");
  Tick("Z");
  m_.legend.fontName = "Arial";
  m_.legend.fontSize = 14;
  m_.legend.bold = true;
  m_.legend.titleVisible = true;
  m_.legend.titleText = "Runs";
  // Titles are indexed by slot, so titles[2] names Z's curve; P in slot 1 keeps an empty title and
  // its default name.
  m_.legend.titles.resize(3);
  m_.legend.titles[2] = "Pressure";
  const ViewSnapshot snap = m_.TakeSnapshot();
  // Captions hold the text shown for each curve, either its default name or its title.
  EXPECT_EQ(snap.legend.captions, (std::vector<std::string>{"P", "Pressure"}));
  ASSERT_TRUE(Load(m_, file_));
  EXPECT_TRUE(m_.RestoreSnapshot(snap).error.empty());
  EXPECT_EQ(m_.legend.fontName, "Arial");
  EXPECT_EQ(m_.legend.fontSize, 14);
  EXPECT_TRUE(m_.legend.bold && m_.legend.titleVisible);
  EXPECT_EQ(m_.legend.titleText, "Runs");
  EXPECT_EQ(m_.SeriesName(1), "P");  // its own name stays a default
  EXPECT_EQ(m_.SeriesName(2), "Pressure");
}

TEST(ViewModelCompare, OnePairAtATimeWithItsCriteriaLine) {
  TempDir dir;
  // In a.res A = r + 1 and B = r + 2. b.res has the keys in the other order, with B = 2(r + 2) and
  // A = 2(r + 1). Columns must therefore match by name, not position: A at r = 10 is 11 in a.res
  // and 22 in b.res.
  const std::string a = MakeSignals(dir, "a.res", {"A", "B"}, [](int64_t r, int k) { return r + k + 1.0; });
  const std::string b = MakeSignals(dir, "b.res", {"B", "A"}, [](int64_t r, int k) { return 2.0 * (r + 2 - k); });
  ViewModel m;
  ASSERT_TRUE(Load(m, a, b));
  EXPECT_EQ(m.files.Caption, " Compare " + a + " .VS. " + b);
  const int rowA = m.RowOfName("A"), rowB = m.RowOfName("B");
  CompareRunResult grades;
  // The first entries of each result show for row A, the second for row B.
  grades.RmsResult = {1.23456, std::nan("")};
  grades.FftResult = {0.5, 1e306};
  m.Session()->Criteria = grades;

  // Ticking A draws one curve per file and disables every other row, so only one pair is shown at
  // a time.
  m.TickRow(rowA, true);
  EXPECT_EQ(m.curves.CurveCount, 2);
  EXPECT_TRUE(m.RowEnabled(rowA));
  EXPECT_FALSE(m.RowEnabled(rowB));
  // Series are named by file, and the value-axis title takes the key name.
  EXPECT_EQ(m.SeriesName(1), "a.res");
  EXPECT_EQ(m.SeriesName(2), "b.res");
  EXPECT_EQ(m.Points(2).file, 2);
  EXPECT_EQ(m.Points(2).y.back(), 2.0 * (10 + 1));
  EXPECT_EQ(m.axes.valueTitle, "A");
  // Values print with three decimals and trailing zeros dropped: 1.23456 becomes 1.235.
  EXPECT_EQ(m.CriteriaLine, "RMS=1.235%   FFT=0.5");

  // Enter on another row shows that pair instead; a value past the
  // scaling range and a NaN print as they are.
  m.EnterRow(rowB);
  EXPECT_TRUE(m.RowTicked(rowB));
  EXPECT_FALSE(m.RowTicked(rowA));
  EXPECT_EQ(m.CriteriaLine, "RMS=NaN%   FFT=1E306");
  m.TickRow(rowB, false);
  EXPECT_EQ(m.curves.CurveCount, 0);
  EXPECT_TRUE(m.RowEnabled(rowA));
  // Removing the last curve of the pair re-enables the rows, clears the criteria line and hides
  // the value axis.
  EXPECT_TRUE(m.CriteriaLine.empty());
  EXPECT_FALSE(m.axes.valueVisible);
}

TEST(ViewModelFiles, FileChoicesNameCaptionsAndLabels) {
  ViewModel m;
  m.files.StartDir = "/data/runs";
  // A relative name is joined to StartDir; an absolute one is kept as given.
  EXPECT_EQ(m.files.Resolve("a.res"), "/data/runs/a.res");
  EXPECT_EQ(m.files.Resolve("/x/b.res"), "/x/b.res");

  // In a compare with only slot 1 opened, the caption shows that file's full path until the second
  // file arrives.
  m.files.Purpose = OpenPurpose::Compare;
  m.files.OpenSlot = 1;
  m.AcceptFile("/d/one.res");
  EXPECT_EQ(m.files.FileName[1], "one.res");
  EXPECT_EQ(m.files.FileDir[1], "/d/");
  EXPECT_EQ(m.files.OutDir, "/d/");
  EXPECT_EQ(m.files.Caption, " /d/one.res");
  EXPECT_TRUE(m.files.Named);
  m.files.OpenSlot = 2;
  // The upper-case .DAT extension is taken as a text table.
  m.AcceptFile("/e/two.DAT");
  EXPECT_EQ(m.files.FileKind[2], FileType::TextTable);
  EXPECT_EQ(m.files.Caption, " Compare one.res .VS. two.DAT");
  EXPECT_EQ(m.files.PathLabel[2], "Path2 = /e/two.DAT");
  EXPECT_TRUE(m.files.PathLabel2Shown);
  EXPECT_EQ(m.Style(0).color, 0x7F7F7Fu);  // the marker is grey in a compare

  // A failed load clears the name, caption and second path label and turns off Refresh.
  m.FailLoad();
  EXPECT_FALSE(m.files.Named);
  EXPECT_TRUE(m.files.Caption.empty());
  EXPECT_FALSE(m.files.PathLabel2Shown);
  EXPECT_FALSE(m.Commands(false).Refresh);
}

}  // namespace
}  // namespace trendix
