#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/results/Common.h"
#include "core/session/Options.h"

namespace trendix {

// Default colours of curve slots 1..33 as 0x00BBGGRR (red in the low byte).
using CurveColorTable = std::array<uint32_t, 33>;
extern const CurveColorTable kCurveColors;

// Colour that chart series n (n >= 1) takes when the curve count reaches n:
// the table entry up to 33, above that a random colour with one channel
// zero by n mod 3 (0: red, 1: green, 2: blue).
uint32_t SeriesColor(int n, const CurveColorTable& table, std::mt19937& rng);

// First slot s >= 1 whose column is `column` (-1 finds the first free slot);
// -1 when there is none.
int FindSlot(const IntArray& slotPar, int column);

// Smallest minimum and largest padded maximum over the first `count`
// occupied slots, starting from the limit seeds (core/util/ColumnLimits.h).
void PlottedLimits(const IntArray& slotPar, int count, const ReArray& parMin, const ReArray& parMax, double& lo,
                   double& hi);

// First position of `column` in a row -> column list; -1 when absent.
int RowOfColumn(const IntArray& list, int column);

// List rows of the plotted curves in slot order (`count` occupied slots).
IntArray CollectPlottedRows(const IntArray& slotPar, int count, const IntArray& rowPar);

// The find field's search: the position in alphabetical order (listPar) of
// the name that the typed text leads to, growing the prefix one character
// at a time and continuing from the last hit; -1 when nothing matches.
int FindRow(const TextList& parName, const IntArray& listPar, const std::string& text);

// The Y values a curve is drawn with: the rescale amp*y + base of the value,
// normalised first when the relative scale is on (lo, hi: the column's
// minimum and padded maximum). A constant curve in relative mode is drawn
// at 1.0 ([0,1]) or 0.0 ([-1,1]). `out` may be `values` itself.
void PlotValues(std::span<const double> values, double lo, double hi, bool relScale, RelScaleInterval interval,
                const ScaleStruct& scale, std::span<double> out);

// "Rel/Abs" ticked with curves drawn: a series' Y values normalised in place
// by its own minimum and maximum.
void NormaliseSeries(std::span<double> y, RelScaleInterval interval);

}  // namespace trendix
