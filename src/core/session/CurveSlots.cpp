/*
 * Keeps the slot bookkeeping for the main chart's curves. Slot 0 is never used, and a slot holds a
 * file column or -1 when free. The helpers find slots, gather the limits and list rows of occupied
 * slots, pick series colours, search the alphabetical list by prefix, and turn stored values into
 * drawn Y values.
 */
#include "core/session/CurveSlots.h"

#include <algorithm>
#include <cmath>

#include "core/util/ColumnLimits.h"

namespace trendix {

// clang-format off
const CurveColorTable kCurveColors = {
    0x000000, 0x0000FF, 0x009900, 0xFF0000, 0xFF00CC, 0x33CCA6, 0xFF9900, 0x0066FF, 0x9A5DA6, 0x006633, 0xFFCC00,
    0x000099, 0x9900CC, 0x00CC00, 0xFF6600, 0x00CCFF, 0xFF99CC, 0x66FF00, 0xFFFF33, 0x335DA6, 0x6600CC, 0xCCFF99,
    0xFFCC99, 0x003340, 0xA3A3A3, 0xCC00CC, 0x990000, 0xFF6666, 0x660000, 0x990066, 0xFFFF99, 0x9A5DA6, 0xCCFF00,
};
// clang-format on

uint32_t SeriesColor(int n, const CurveColorTable& table, std::mt19937& rng) {
  if (n >= 1 && n <= 33) return table[static_cast<size_t>(n - 1)];
  // Two channels get random values 0..254 and the third stays zero. Example: n 34 gives 34 mod 3 =
  // 1, so blue comes from b, red from a, and green is zero.
  std::uniform_int_distribution<uint32_t> dist(0, 254);
  const uint32_t a = dist(rng);
  const uint32_t b = dist(rng);
  switch (n % 3) {
    case 0: return (b << 16) | (a << 8);  // red 0
    case 1: return (b << 16) | a;         // green 0
    default: return (b << 8) | a;         // blue 0
  }
}

int FindSlot(const IntArray& slotPar, int column) {
  for (size_t s = 1; s < slotPar.size(); ++s)
    if (slotPar[s] == column) return static_cast<int>(s);
  return -1;
}

void PlottedLimits(const IntArray& slotPar, int count, const ReArray& parMin, const ReArray& parMax, double& lo,
                   double& hi) {
  lo = kLimitMinSeed;
  hi = kLimitMaxSeed;
  int seen = 0;
  // Free slots are skipped and the scan stops after count occupied slots; with count 0 the seeds
  // come back unchanged.
  for (size_t s = 1; s < slotPar.size() && seen < count; ++s) {
    const int c = slotPar[s];
    if (c < 0) continue;
    ++seen;
    lo = std::min(lo, parMin[static_cast<size_t>(c)]);
    hi = std::max(hi, parMax[static_cast<size_t>(c)]);
  }
}

int RowOfColumn(const IntArray& list, int column) {
  const auto it = std::find(list.begin(), list.end(), column);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

IntArray CollectPlottedRows(const IntArray& slotPar, int count, const IntArray& rowPar) {
  IntArray rows;
  for (size_t s = 1; s < slotPar.size() && static_cast<int>(rows.size()) < count; ++s)
    if (slotPar[s] >= 0) rows.push_back(RowOfColumn(rowPar, slotPar[s]));
  return rows;
}

int FindRow(const TextList& parName, const IntArray& listPar, const std::string& text) {
  const int count = static_cast<int>(listPar.size());
  int p = 0;
  // In alphabetical order a match for a longer prefix cannot come before the hit for its shorter
  // prefix, so each search starts at p. Example: with "Alpha", "Beta", "Bravo" and the text "Br",
  // "B" hits 1 and "Br" from 1 hits 2. After a miss p is -1, and longer prefixes miss too.
  for (size_t len = 1; len <= text.size() && p < count; ++len) {
    const std::string_view prefix(text.data(), len);
    int found = -1;
    for (int j = std::max(p, 0); j < count; ++j) {
      const std::string_view name = parName[static_cast<size_t>(listPar[static_cast<size_t>(j)])];
      if (name.compare(0, prefix.size(), prefix) == 0) {
        found = j;
        break;
      }
    }
    p = found;
  }
  return text.empty() ? -1 : p;
}

void PlotValues(std::span<const double> values, double lo, double hi, bool relScale, RelScaleInterval interval,
                const ScaleStruct& scale, std::span<double> out) {
  double m = 0.0, s = 1.0;
  if (relScale) {
    m = lo;
    // Example for [0,1]: lo 2, unpadded maximum 6 and value 4 give 0.5, drawn as amp*0.5 + base.
    s = UnpaddedMax(hi, lo);
    if (interval == RelScaleInterval::MinusOneOne) s = std::max(std::fabs(s), std::fabs(m));
  }
  const size_t n = std::min(values.size(), out.size());
  // Without the relative scale m is 0 and s is 1, so only a constant relative curve lands here;
  // its flat value skips the rescale.
  if (s <= m) {
    const double flat = interval == RelScaleInterval::ZeroOne ? 1.0 : 0.0;
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), flat);
    return;
  }
  const bool zeroOne = interval == RelScaleInterval::ZeroOne;
  for (size_t k = 0; k < n; ++k) {
    const double v = values[k];
    // out[k] is written only after values[k] is read, which lets out alias values.
    const double y = zeroOne ? (v - m) / (s - m) : v / s;
    out[k] = scale.amp * y + scale.base;
  }
}

void NormaliseSeries(std::span<double> y, RelScaleInterval interval) {
  if (y.empty()) return;
  const auto [mn, mx] = std::minmax_element(y.begin(), y.end());
  const double ymin = *mn, ymax = *mx;
  if (interval == RelScaleInterval::ZeroOne) {
    // A constant series becomes all 1.0; in [-1,1] an all-zero series stays 0.
    for (double& v : y) v = ymax > ymin ? (v - ymin) / (ymax - ymin) : 1.0;
  } else {
    const double big = std::max(std::fabs(ymin), std::fabs(ymax));
    for (double& v : y) v = big > 0 ? v / big : 0.0;
  }
}

}  // namespace trendix
