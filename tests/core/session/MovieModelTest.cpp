/*
 * Tests the movie model, which steps the cell values of one profile through the time points of a
 * loaded file. It also tests the free helpers the movie uses: time captions, save names, the value
 * table, field checks and key-to-button mapping. MovieData builds a SessionData with a
 * four-record, five-column file and two profiles. PreparedMovie attaches a MovieModel to that data
 * and calls Prepare, so each fixture test starts stopped at frame zero. The tests then drive
 * Play/Tick, Pause, Stop, Next/Previous, the slider, the dialogs and zoom, and check the frame,
 * values, button flags and axes. Attach must come before Prepare, and Tick only draws after Play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/session/MovieModel.h"
#include "core/session/SessionData.h"
#include "core/util/NumberFormat.h"

namespace trendix {
namespace {

using test::Near;

// Four time points 0, 0.5, 1, 1.5; column c at record r holds 10 r + c.
// Profile 0 "T.CH" is cells 1..3 (columns 1, 2, 3), profile 1 "P" is column 4.
struct MovieData {
  // The model keeps a pointer to this SessionData, so the data must stay alive as long as the
  // model is attached to it.
  SessionData s;
  // A record count of 0 gives a file with no time points, which the refusal test uses.
  explicit MovieData(int records = 4) {
    LoadedFile& f = s.File1;
    // Record r sits at time 0.5 r, so four records end at 1.5, which becomes the TauFin text
    // "1.5".
    for (int r = 0; r < records; ++r) f.Time.push_back(0.5 * r);
    f.Values.Resize(static_cast<size_t>(records), 5);
    for (int r = 0; r < records; ++r)
      for (int c = 0; c < 5; ++c) f.Values.At(static_cast<size_t>(r), static_cast<size_t>(c)) = 10.0 * r + c;
    f.ParMin.resize(5);
    f.ParMax.resize(5);
    for (size_t c = 0; c < 5; ++c) {
      const ReArray col = f.Values.Column(c);
      // The per-column limits come from BufferLimits over each column. The expected range top of
      // 1.05 * 33 - 0.05 * 3 = 34.5 is 33 plus 5% of the span 3..33.
      BufferLimits(col, f.ParMin[c], f.ParMax[c]);
    }
    s.Cat1.ProfileNames = {"T.CH", "P"};
    s.Cat1.ProfileStems = {"T_CH", "P"};
    // Profile 0 has three columns, so it has three cells and an X axis running 0..3; profile 1 has
    // one column.
    s.Cat1.ProfileCols = {{1, 2, 3}, {4}};
    s.Cat1.ProfileCount = 2;
    // Every column starts with a default scale; one test replaces column 3 with {100, 7}.
    s.List.ParScale.assign(5, ScaleStruct{});
  }
};

struct PreparedMovie : ::testing::Test {
  // Declared before m, so the data is built before the model and destroyed after it.
  MovieData data;
  MovieModel m;
  void SetUp() override {
    m.Attach(&data.s);
    MovieChange c;
    // Prepare returns its error messages, and an empty list means it accepted the profile. The
    // change flag zero reports that the frame-zero profile is shown.
    ASSERT_TRUE(m.Prepare(0, c).empty());
    EXPECT_TRUE(c.zero);
  }
  // Plays to the end and returns the frames drawn.
  std::vector<int> PlayOut() {
    std::vector<int> drawn;
    m.Play(0);
    // The guard caps the run at 100 ticks, so a model that never stops playing fails the test
    // instead of hanging; only ticks that report draw add a frame.
    for (int guard = 0; m.Playing && guard < 100; ++guard)
      if (m.Tick().draw) drawn.push_back(m.MovieFrame);
    return drawn;
  }
};

// Zero prints as "0.0" and whole numbers print without a point. A value that rounds to a whole
// number at six decimals also drops its fraction: 1.0000004 gives "1", while 1.2345675 rounds up
// to 1.234568.
TEST(MovieTexts, TimeTextPadsTheFractionToSixDigits) {
  const struct {
    double t;
    const char* text;
  } cases[] = {{0, "0.0"},           {0.5, "0.500000"}, {0.25, "0.250000"}, {12, "12"},
               {1.0000004, "1"}, {-2.5, "-2.500000"}, {1.2345675, "1.234568"},
               // An exponent stays as it is: no zeros after it.
               {3.4e-6, "3E-6"}};
  for (const auto& c : cases) EXPECT_EQ(MovieTimeText(c.t), c.text) << c.t;
  EXPECT_EQ(MovieTauCaption(0), "Tau = 0.0 sec");
  EXPECT_EQ(MovieTauCaption(0.25), "Tau = 0.250000 sec");
}

// The name rounds to six decimals but keeps no trailing zeros, so 0.5 gives "0.5", unlike the
// padded caption.
TEST(MovieTexts, SaveNameIsStemAndTimeRoundedToSixDecimals) {
  EXPECT_EQ(MovieSaveName("T_CH6", 0.5), "T_CH6_0.5sec");
  EXPECT_EQ(MovieSaveName("T_CH6", 1.23456789), "T_CH6_1.234568sec");
  EXPECT_EQ(MovieSaveName("X", 0), "X_0sec");
}

TEST(MovieTexts, TableOfTenCellsWithIntegerAndRealCellSteps) {
  std::vector<double> v;
  // The ten values run from -2 to 11.5 in steps of 1.5.
  for (int i = 0; i < 10; ++i) v.push_back(1.5 * i - 2);
  const std::string unit = MovieTableText(0.5, v, "1.0");
  std::vector<std::string> lines;
  // Splits on CR LF and drops any text after the last break, so twelve lines means a tau line, a
  // header and ten rows.
  for (size_t b = 0, e; (e = unit.find("\r\n", b)) != std::string::npos; b = e + 2) lines.push_back(unit.substr(b, e - b));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "  Tau =     0.500000");
  EXPECT_EQ(lines[1], "# Cell         Par");
  // With the integer step "1.0", cells are numbered 1 to 10, right-aligned in four places.
  EXPECT_EQ(lines[2], "   1  " + FormatE(-2.0));
  EXPECT_EQ(lines[11], "  10  " + FormatE(11.5));
  // Only the first line break is checked: its LF must come right after its CR.
  EXPECT_EQ(unit.find('\n', 0), unit.find("\r\n") + 1);  // CR LF only

  // A real step of 0.5 places cell i at 0.5 i, so the first row shows 0.50000 and the tenth shows
  // 5.00000, with five decimals.
  const std::string half = MovieTableText(0.5, v, "0.5");
  EXPECT_NE(half.find("\r\n  0.50000  " + FormatE(-2.0) + "\r\n"), std::string::npos);
  EXPECT_NE(half.find("\r\n  5.00000  " + FormatE(11.5) + "\r\n"), std::string::npos);
  // An unreadable step counts as 1.
  EXPECT_EQ(MovieTableText(0.5, v, "abc"), unit);
}

TEST(MovieTexts, ChecksNameEveryUnreadableField) {
  MovieFields ok;
  ok.NCells = "3";
  ok.ParMin = "0.0";
  ok.ParMax = "1.5";
  ok.TauStart = "0.0";
  // The count check uses the second argument, not the NCells text, so "3" with a count of 0 still
  // fails.
  EXPECT_TRUE(MovieCheck(ok, 3).empty());
  EXPECT_EQ(MovieCheck(ok, 0), std::vector<std::string>{"Num Cells <= 0"});

  MovieFields bad = ok;
  bad.NCells = "3.5";
  // Non-finite texts are refused, both "nan" here and "inf" below.
  bad.ParMax = "nan";  // a diverged run
  bad.ParMin = "";
  bad.TauStart = "x";
  const std::vector<std::string> all = {"Number of cells format error.", "Max. value format error",
                                        "Min. value format error.", "Tau Start format error."};
  // The messages come in the order NCells, ParMax, ParMin, TauStart.
  EXPECT_EQ(MovieCheck(bad, 0), all);  // no "Num Cells" line while a field failed
  bad = ok;
  bad.ParMax = "inf";
  EXPECT_EQ(MovieCheck(bad, 3), std::vector<std::string>{"Max. value format error"});
}

TEST(MovieTexts, KeysClickOnlyEnabledButtons) {
  // The key cases show that the first, second, third and fifth flags enable previous, play, pause
  // and next.
  const MovieButtons stopped{false, true, false, false, true}, playing{false, false, true, true, false};
  EXPECT_EQ(MovieKeyButton(MovieKey::Space, stopped, false, false), MovieButton::Play);
  EXPECT_EQ(MovieKeyButton(MovieKey::Space, playing, false, false), MovieButton::Pause);
  EXPECT_EQ(MovieKeyButton(MovieKey::Left, stopped, false, false), MovieButton::None);  // Previous is off
  EXPECT_EQ(MovieKeyButton(MovieKey::Right, stopped, false, false), MovieButton::Next);
  // The third argument, typing in a field, blocks the arrow; the fourth, focus on the list, lets
  // it through.
  EXPECT_EQ(MovieKeyButton(MovieKey::Right, stopped, true, false), MovieButton::None);  // typing in a field
  EXPECT_EQ(MovieKeyButton(MovieKey::Right, stopped, false, true), MovieButton::Next);  // the list steps frames
  EXPECT_EQ(MovieKeyButton(MovieKey::Right, playing, false, false), MovieButton::None);
}

TEST(MovieRange, RawRangeOverTheProfileEvenWhenAColumnIsShownRescaled) {
  MovieData d;
  double lo = 0, hi = 0;
  // The low end, 1, is column 1's minimum. The high end is the 34.5 computed in the fixture, which
  // comes from column 3.
  MovieRawRange(d.s, {1, 2, 3}, lo, hi);
  EXPECT_EQ(lo, 1.0);
  EXPECT_TRUE(Near(1.05 * 33 - 0.05 * 3, hi));
  // Column 3 drawn as 100 * x + 7: its stored range is in the shown units.
  d.s.List.ParScale[3] = {100, 7};
  d.s.File1.ParMin[3] = 100 * 3 + 7;
  d.s.File1.ParMax[3] = 100 * d.s.File1.ParMax[3] + 7;
  double lo2 = 0, hi2 = 0;
  MovieRawRange(d.s, {1, 2, 3}, lo2, hi2);
  EXPECT_EQ(lo2, lo);
  EXPECT_TRUE(Near(hi, hi2));
}

TEST_F(PreparedMovie, PrepareStopsAtFrameZeroWithTheProfileRange) {
  EXPECT_EQ(m.MovieCells, 3);
  EXPECT_EQ(m.MovieCols, (IntArray{1, 2, 3}));
  EXPECT_EQ(m.YAxis.title, "T.CH");
  EXPECT_EQ(m.MovieMin, 1.0);
  EXPECT_TRUE(Near(1.05 * 33 - 0.05 * 3, m.MovieMax, 1e-6));
  EXPECT_EQ(m.fields.NCells, "3");
  EXPECT_EQ(m.fields.TauStart, "0");
  EXPECT_EQ(m.fields.TauFin, "1.5");
  // The X axis spans cell numbers 0 to MovieCells.
  EXPECT_EQ(m.XAxis.min, 0);
  EXPECT_EQ(m.XAxis.max, 3);
  EXPECT_EQ(m.MovieFrame, 0);
  EXPECT_TRUE(m.BarShown && m.SaveEnabled && m.StepEnabled && m.SliderEnabled);
  EXPECT_EQ(m.Buttons, (MovieButtons{false, true, false, false, true}));
  // The save name uses the stem "T_CH", not the display name "T.CH".
  EXPECT_EQ(m.SaveName(), "T_CH_0sec");
}

TEST_F(PreparedMovie, PlayDrawsEveryLaterFrameThenStandsInTheEndState) {
  // Playing from frame 0 draws frames 1 to 3; frame 0 is already on screen and is not redrawn.
  EXPECT_EQ(PlayOut(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(m.Playing);
  EXPECT_TRUE(m.MovieAtEnd);
  EXPECT_EQ(m.MovieFrame, 3);
  EXPECT_EQ(m.Slider, 3);
  EXPECT_EQ(m.MovieValues, (ReArray{31, 32, 33}));
  EXPECT_EQ(m.Buttons, (MovieButtons{true, false, false, true, false}));
  EXPECT_EQ(m.Caption, "Tau = 1.500000 sec");
  // Play at the last frame ends at once, the frame unchanged.
  m.Buttons.play = true;
  EXPECT_TRUE(PlayOut().empty());
  EXPECT_EQ(m.MovieFrame, 3);
  EXPECT_EQ(m.Buttons, (MovieButtons{true, false, false, true, false}));
}

TEST_F(PreparedMovie, PlayingLocksTheSliderAndStepPauseGivesThemBack) {
  m.Play(40);
  // The argument to Play is kept as the delay between frames.
  EXPECT_EQ(m.MovieDelay, 40);
  EXPECT_FALSE(m.SliderEnabled || m.StepEnabled || m.LegendShown);
  EXPECT_EQ(m.Buttons, (MovieButtons{false, false, true, true, false}));
  // Playback Y axis: the profile range, plain picture below 1e6.
  EXPECT_EQ(m.YAxis.min, m.MovieMin);
  EXPECT_EQ(m.YAxis.picture, "###\xC2\xA0##0.###");
  m.Tick();
  EXPECT_EQ(m.MovieFrame, 1);
  m.Pause();
  EXPECT_FALSE(m.Playing);
  EXPECT_TRUE(m.SliderEnabled && m.StepEnabled && m.LegendShown);
  EXPECT_EQ(m.Buttons, (MovieButtons{true, true, false, true, true}));
  // A paused movie's Tick reports no draw and leaves the frame where it was.
  EXPECT_FALSE(m.Tick().draw);  // a paused movie draws nothing more
  EXPECT_EQ(m.MovieFrame, 1);
}

TEST_F(PreparedMovie, StopGoesBackToFrameZeroAndTheZeroProfile) {
  m.Play(0);
  m.Tick();
  m.Tick();
  const MovieChange c = m.Stop();
  EXPECT_TRUE(c.zero && c.stopped);
  EXPECT_EQ(m.MovieFrame, 0);
  EXPECT_EQ(m.Slider, 0);
  EXPECT_FALSE(m.MovieAtEnd || m.LegendShown || m.Playing);
  EXPECT_EQ(m.Buttons, (MovieButtons{false, true, false, false, true}));
  // Stop also resets the Points field to the TauStart text.
  EXPECT_EQ(m.fields.Points, m.fields.TauStart);
}

TEST_F(PreparedMovie, NextAndPreviousStepOneFrameAndStopAtTheEnds) {
  EXPECT_TRUE(m.Next(25).draw);
  EXPECT_EQ(m.MovieFrame, 1);
  EXPECT_EQ(m.MovieValues, (ReArray{11, 12, 13}));
  EXPECT_TRUE(m.Buttons.prev && m.Buttons.next);
  m.Next(25);
  m.Next(25);
  EXPECT_EQ(m.MovieFrame, 3);
  // Next turns off at the last index, and a further Next neither draws nor moves.
  EXPECT_FALSE(m.Buttons.next);  // the slider rule at the last index
  EXPECT_FALSE(m.Next(25).draw);
  EXPECT_EQ(m.MovieFrame, 3);
  for (int k = 0; k < 3; ++k) m.Previous(25);
  EXPECT_EQ(m.MovieFrame, 0);
  EXPECT_FALSE(m.Buttons.prev);
  EXPECT_EQ(m.MovieValues, (ReArray{1, 2, 3}));
  EXPECT_FALSE(m.Previous(25).draw);
  EXPECT_EQ(m.MovieFrame, 0);
}

TEST_F(PreparedMovie, EditedCellStepThenNextMovesOneFromTheSlider) {
  // Moving the slider and then editing the step makes Next move one frame from the slider
  // position, from 2 to 3, and clears the resync flag.
  m.SliderChanged(2);
  m.StepEdited();
  m.Next(25);
  EXPECT_EQ(m.MovieFrame, 3);
  EXPECT_FALSE(m.MovieResync);
}

TEST_F(PreparedMovie, DetachStopsAndForgetsTheValues) {
  m.Play(0);
  m.Tick();
  // Attaching null stops playback and clears the values. After that Tick and Next do nothing, and
  // Prepare reports errors and hides the bar.
  m.Attach(nullptr);
  EXPECT_FALSE(m.Playing);
  EXPECT_TRUE(m.MovieValues.empty());
  EXPECT_FALSE(m.Tick().draw);
  EXPECT_FALSE(m.Next(25).draw);
  MovieChange c;
  EXPECT_FALSE(m.Prepare(0, c).empty());
  EXPECT_FALSE(m.BarShown);
}

TEST_F(PreparedMovie, ReopenAfterCloseStartsStoppedAtFrameZero) {
  m.Play(0);
  m.Tick();
  // Close keeps ProfileIndex, so Prepare with it reopens the same profile, stopped at frame zero.
  m.Close();
  EXPECT_FALSE(m.Playing);
  EXPECT_TRUE(m.MovieValues.empty());
  MovieChange c;
  EXPECT_TRUE(m.Prepare(m.ProfileIndex, c).empty());
  EXPECT_EQ(m.MovieFrame, 0);
  EXPECT_EQ(m.MovieValues.size(), 3u);
  EXPECT_EQ(m.Buttons, (MovieButtons{false, true, false, false, true}));
}

TEST(MovieModelPrepare, AFileWithoutRecordsOrAProfileOutsideTheValuesIsRefused) {
  MovieData empty(0);
  empty.s.File1.ParMin.assign(5, 0.0);
  empty.s.File1.ParMax.assign(5, 0.0);
  MovieModel m;
  m.Attach(&empty.s);
  MovieChange c;
  // A file with no records has no start time, so Prepare refuses with the TauStart message and
  // disables both the bar and saving.
  EXPECT_EQ(m.Prepare(0, c), std::vector<std::string>{"Tau Start format error."});
  EXPECT_FALSE(m.BarShown || m.SaveEnabled);

  MovieData cut;
  // Column 9 is beyond the five columns held in Values. ParMin and ParMax are extended to ten
  // entries so that only the value width is short. Profile 1 is refused as having no cells, while
  // profile 0 still prepares.
  cut.s.Cat1.ProfileCols[1] = {4, 9};  // column 9 is not held
  cut.s.File1.ParMin.resize(10, 0);
  cut.s.File1.ParMax.resize(10, 1);
  m.Attach(&cut.s);
  EXPECT_EQ(m.Prepare(1, c), std::vector<std::string>{"Num Cells <= 0"});
  EXPECT_FALSE(m.BarShown);
  EXPECT_TRUE(m.Prepare(0, c).empty());
}

TEST_F(PreparedMovie, AxisDialogAppliesTypedLimitsAndTickCount) {
  AxisDialogInput y = m.AxisDialogState(true);
  EXPECT_FALSE(y.time);
  y.limitsTyped = true;
  y.minText = "5";
  y.maxText = "2";
  // A rejected dialog leaves the axis unchanged. The accepted range 5..25 with a count of 4 gives
  // an increment of (25 - 5) / 4 = 5.
  EXPECT_EQ(m.ApplyAxisDialog(y), "Maximum value <= Minimum value");
  y.maxText = "x";
  EXPECT_EQ(m.ApplyAxisDialog(y), "Check Maximum value format.");
  y.maxText = "25";
  y.count = 4;
  y.title = "Temperature";
  EXPECT_EQ(m.ApplyAxisDialog(y), "");
  EXPECT_EQ(m.YAxis.min, 5);
  EXPECT_EQ(m.YAxis.max, 25);
  EXPECT_EQ(m.YAxis.increment, 5);
  EXPECT_EQ(m.YAxis.title, "Temperature");
  EXPECT_EQ(m.MovAxCount, 4);
  // The next playback uses the accepted limits.
  m.Play(0);
  // Playback keeps the typed Y limits instead of going back to the profile range.
  EXPECT_EQ(m.YAxis.min, 5);
  EXPECT_EQ(m.YAxis.max, 25);

  // X: Enter counts as an edit and fixes the axis at the limits shown.
  AxisDialogInput x = m.AxisDialogState(false);
  x.limitsTyped = true;
  EXPECT_EQ(m.ApplyAxisDialog(x), "");
  // Confirming untouched X limits still counts as typed, which turns automatic scaling off at the
  // shown 0..3.
  EXPECT_FALSE(m.XAxis.automatic);
  EXPECT_EQ(m.XAxis.max, 3);
}

TEST_F(PreparedMovie, AxisDialogTakesATickCountOfThreeToTwentyFromTheAxis) {
  m.YAxis.min = 0;
  m.YAxis.max = 10;
  // The dialog takes (max - min) / increment as its count only when that lies in 3..20. Here 10 /
  // 5 = 2 falls outside, so the stored MovAxCount of 7 is used, while 10 / 2 = 5 is taken.
  m.YAxis.increment = 5;  // 2 intervals: not taken over
  m.MovAxCount = 7;
  EXPECT_EQ(m.AxisDialogState(true).count, 7);
  m.YAxis.increment = 2;
  EXPECT_EQ(m.AxisDialogState(true).count, 5);
}

TEST_F(PreparedMovie, LegendDialogTakesTheRowTextEvenWithTheTitleHidden) {
  LegendDialogInput in = m.LegendDialogState();
  // The legend starts at left 590 and top 45, with one text for the single series.
  EXPECT_EQ(in.leftText, "590");
  EXPECT_EQ(in.topText, "45");
  ASSERT_EQ(in.texts.size(), 1u);
  in.leftText = "1x";
  EXPECT_EQ(m.ApplyLegendDialog(in), "Check Left or Top position format.");
  // A position that fails to parse applies nothing, so left stays 590.
  EXPECT_EQ(m.Legend.left, 590);
  in.leftText = "100";
  in.titleVisible = false;
  in.texts = {"profile at t"};
  in.fontSize = 14;
  EXPECT_EQ(m.ApplyLegendDialog(in), "");
  EXPECT_EQ(m.Legend.seriesTitle, "profile at t");
  EXPECT_FALSE(m.Legend.titleVisible);
  EXPECT_EQ(m.Legend.left, 100);
  EXPECT_EQ(m.Legend.fontSize, 14);
}

TEST_F(PreparedMovie, ZoomKeepsTheCellsAndUndoZoomRestoresTheProfileRange) {
  const double lo = m.YAxis.min, hi = m.YAxis.max;
  // Zoomed changes only the Y limits; the X axis keeps all three cells.
  m.Zoomed(5, 10);
  EXPECT_EQ(m.YAxis.min, 5);
  EXPECT_EQ(m.YAxis.max, 10);
  EXPECT_EQ(m.XAxis.max, 3);
  m.UndoZoom();
  // UndoZoom restores the profile range to within 1e-6.
  EXPECT_TRUE(Near(lo, m.YAxis.min, 1e-6));
  EXPECT_TRUE(Near(hi, m.YAxis.max, 1e-6));
}

}  // namespace
}  // namespace trendix
