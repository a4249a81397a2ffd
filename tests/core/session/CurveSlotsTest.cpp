/*
 * Tests the curve-slot helpers: the colour for each slot number, lookups between slots, columns
 * and list rows, prefix search of names, and the value transforms used to draw a curve. A slot
 * array holds a column index per slot, with -1 marking a free slot. Functions that take a count
 * consider only that many occupied slots. The tests call the free functions directly on small
 * literal arrays, without a session.
 */
#include <gtest/gtest.h>

#include "core/session/CurveSlots.h"

namespace trendix {
namespace {

TEST(CurveSlots, TableColoursForTheFirst33Slots) {
  // Slots up to 33 are checked against fixed values from kCurveColors; slots 9 and 32 share a
  // colour.
  std::mt19937 rng(1);
  EXPECT_EQ(SeriesColor(1, kCurveColors, rng), 0x000000u);
  EXPECT_EQ(SeriesColor(2, kCurveColors, rng), 0x0000FFu);  // red in the low byte
  EXPECT_EQ(SeriesColor(6, kCurveColors, rng), 0x33CCA6u);
  EXPECT_EQ(SeriesColor(9, kCurveColors, rng), SeriesColor(32, kCurveColors, rng));
  EXPECT_EQ(SeriesColor(33, kCurveColors, rng), 0xCCFF00u);
}

TEST(CurveSlots, ColoursAbove33ZeroOneChannelByCountMod3) {
  // Above slot 33 colours are random, so each slot number is drawn 50 times and only the rules are
  // checked: the top byte is zero, no channel reaches 255, and n mod 3 picks the channel that is
  // zeroed, e.g. 34 mod 3 = 1 zeroes green, 35 zeroes blue and 36 zeroes red.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    for (int n : {34, 35, 36, 37, 99}) {
      const uint32_t c = SeriesColor(n, kCurveColors, rng);
      const uint32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
      EXPECT_EQ(c >> 24, 0u);
      EXPECT_LE(std::max({red, green, blue}), 254u);
      if (n % 3 == 0) {
        EXPECT_EQ(red, 0u) << n;
      }
      if (n % 3 == 1) {
        EXPECT_EQ(green, 0u) << n;
      }
      if (n % 3 == 2) {
        EXPECT_EQ(blue, 0u) << n;
      }
    }
  }
}

TEST(CurveSlots, FindSlotAndPlottedLimitsSkipFreeSlots) {
  const IntArray slotPar = {-1, 4, -1, 2, 0, -1};
  // Index 0 is never searched because slots start at 1: the first free slot is 2, column 2 sits in
  // slot 3, and an absent column gives -1.
  EXPECT_EQ(FindSlot(slotPar, -1), 2);
  EXPECT_EQ(FindSlot(slotPar, 2), 3);
  EXPECT_EQ(FindSlot(slotPar, 7), -1);
  const ReArray mins = {-5, 0, 1, 0, 3};
  const ReArray maxs = {50, 0, 10, 0, 30};
  double lo = 0, hi = 0;
  PlottedLimits(slotPar, 2, mins, maxs, lo, hi);  // slots 1 and 3: columns 4 and 2
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 30);
  // With a count of 3 the scan also reaches slot 4, which holds column 0, so the limits widen to
  // -5 .. 50.
  PlottedLimits(slotPar, 3, mins, maxs, lo, hi);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 50);
  // With no plotted slots the limits come back as the starting values 1e12 and -1e20, with low
  // above high.
  PlottedLimits(slotPar, 0, mins, maxs, lo, hi);
  EXPECT_EQ(lo, 1e12);
  EXPECT_EQ(hi, -1e20);
}

TEST(CurveSlots, PlottedRowsFollowSlotOrderInTheCurrentRowOrder) {
  const IntArray slotPar = {-1, 4, -1, 2, 0};
  const IntArray rowPar = {0, 1, 2, 3, 4};
  // Walks the first count occupied slots in order and maps each column to the row where rowPar
  // holds it. With the identity order the rows equal the columns 4, 2, 0; with the sorted order,
  // column 4 is at row 1, column 2 at row 0 and column 0 at row 2.
  EXPECT_EQ(CollectPlottedRows(slotPar, 3, rowPar), (IntArray{4, 2, 0}));
  const IntArray sorted = {2, 4, 0, 3, 1};
  EXPECT_EQ(CollectPlottedRows(slotPar, 3, sorted), (IntArray{1, 0, 2}));
  EXPECT_EQ(CollectPlottedRows(slotPar, 1, sorted), (IntArray{1}));
  EXPECT_EQ(RowOfColumn(sorted, 3), 3);
  EXPECT_EQ(RowOfColumn(sorted, 9), -1);
}

TEST(CurveSlots, FindRowGrowsThePrefixFromTheLastHit) {
  // Names in alphabetical order through listPar: ALPHA BETA T.CH6(1) TAU TE2 TEMP.
  const TextList names = {"TEMP", "ALPHA", "T.CH6(1)", "TAU", "TE2", "BETA"};
  // listPar[i] is the index in names of the i-th name in sorted order, and FindRow returns that
  // sorted position, not the index in names.
  const IntArray listPar = {1, 5, 2, 3, 4, 0};
  struct Case {
    std::string text;
    int position;
  } cases[] = {
      {"T", 2},       // the first name beginning with T
      {"TE", 4},      // continues from there: TE2
      {"TEM", 5},     // TEMP
      {"TEMPX", -1},  // nothing
      {"X", -1},
      {"", -1},
      {"B", 1},
      {"t", -1},  // case-sensitive
  };
  for (const Case& c : cases) EXPECT_EQ(FindRow(names, listPar, c.text), c.position) << c.text;
}

TEST(CurveSlots, PlotValuesAbsoluteRelativeAndConstant) {
  const std::vector<double> v = {2, 4, 6};
  // hi is the maximum padded by 5 % of the range: 1.05·6 − 0.05·2 = 6.2.
  const double lo = 2, hi = 1.05 * 6 - 0.05 * 2;  // padded maximum
  std::vector<double> out(3);
  struct Case {
    bool rel;
    RelScaleInterval interval;
    ScaleStruct scale;
    std::vector<double> expect;
  } cases[] = {
      {false, RelScaleInterval::ZeroOne, {1, 0}, {2, 4, 6}},
      {false, RelScaleInterval::MinusOneOne, {2, 1}, {5, 9, 13}},
      {true, RelScaleInterval::ZeroOne, {1, 0}, {0, 0.5, 1}},
      {true, RelScaleInterval::MinusOneOne, {1, 0}, {2.0 / 6, 4.0 / 6, 1}},
  };
  // Absolute gives amp·v + base, e.g. 2·2 + 1 = 5. Relative [0,1] maps lo .. unpadded maximum (2
  // .. 6) onto 0 .. 1, so 4 gives 0.5. Relative [-1,1] divides by the larger magnitude, 6, so 2
  // gives 1/3.
  for (const Case& c : cases) {
    PlotValues(v, lo, hi, c.rel, c.interval, c.scale, out);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.expect[k], 1e-12) << k;
  }
  const std::vector<double> flat = {5, 5, 5};
  const double flatHi = 1.05 * 5 - 0.05 * 5;
  // A flat series has zero range; in [0,1] it is drawn at 1 rather than divided by zero, whatever
  // the scale.
  PlotValues(flat, 5, flatHi, true, RelScaleInterval::ZeroOne, {3, 7}, out);
  EXPECT_EQ(out, (std::vector<double>{1, 1, 1}));
  PlotValues(flat, 5, flatHi, true, RelScaleInterval::MinusOneOne, {3, 7}, out);
  // [-1,1]: s = max(|5|, |5|) = m, so the curve lies at 0.
  EXPECT_EQ(out, (std::vector<double>{0, 0, 0}));
}

TEST(CurveSlots, NormaliseSeriesByItsOwnRange) {
  std::vector<double> y = {-2, 0, 6};
  // Uses the series' own minimum and maximum: [0,1] gives (y − min)/(max − min), so 0 becomes 2/8
  // = 0.25; [-1,1] divides by the larger magnitude, 8, so 4 becomes 0.5.
  NormaliseSeries(y, RelScaleInterval::ZeroOne);
  EXPECT_EQ(y, (std::vector<double>{0, 0.25, 1}));
  y = {-8, 0, 4};
  NormaliseSeries(y, RelScaleInterval::MinusOneOne);
  EXPECT_EQ(y, (std::vector<double>{-1, 0, 0.5}));
  // Flat series: [0,1] puts every point at 1, and an all-zero series stays at 0 in [-1,1].
  y = {3, 3};
  NormaliseSeries(y, RelScaleInterval::ZeroOne);
  EXPECT_EQ(y, (std::vector<double>{1, 1}));
  y = {0, 0};
  NormaliseSeries(y, RelScaleInterval::MinusOneOne);
  EXPECT_EQ(y, (std::vector<double>{0, 0}));
}

}  // namespace
}  // namespace trendix
