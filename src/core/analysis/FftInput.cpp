/*
 * Turns the texts of the FFT input dialog into a criteria configuration. ParseFftInput starts from
 * the previous thresholds and reads each edit through ReadLimit. It collects one message per
 * unreadable field and one for any negative threshold, clearing ok each time. ModeOfGroupItem and
 * GroupItemOfMode map between the mode group's item index and a criteria mode through
 * kModeGroupItems.
 */
#include "core/analysis/FftInput.h"

#include <cmath>
#include <iterator>

#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

// NaN reads as a number but would silently switch a criterion off, so it is
// treated like any other text that is no threshold.
bool ReadLimit(const std::string& text, double& target) {
  double v = 0;
  // A failed read leaves target untouched, which is how an unreadable field keeps its previous
  // value.
  if (!ParseReal(text, v) || std::isnan(v)) return false;
  target = v;
  return true;
}

}  // namespace

CriteriaMode ModeOfGroupItem(int item) {
  constexpr int kItems = static_cast<int>(std::size(kModeGroupItems));
  return item >= 0 && item < kItems ? kModeGroupItems[item] : CriteriaMode::FftAndRms;
}

int GroupItemOfMode(CriteriaMode mode) {
  for (size_t i = 0; i < std::size(kModeGroupItems); ++i)
    if (kModeGroupItems[i] == mode) return static_cast<int>(i);
  // A mode that is not in kModeGroupItems maps to item 0.
  return 0;
}

FftInputResult ParseFftInput(const FftInputTexts& texts, const CriteriaConfig& previous) {
  FftInputResult r;
  r.config = previous;
  CriteriaConfig& c = r.config;
  const struct {
    const std::string& text;
    double& target;
    const char* message;
  } fields[] = {
      {texts.AFFTEdit, c.FftLimit, "Fourier Transform Criterion cannot be read."},
      {texts.RMSEdit, c.RmsLimit, "RMS Criterion cannot be read."},
      {texts.PDCEdit, c.PeakLimit, "Peak Difference Criterion cannot be read."},
      {texts.FilterEdit, c.CutOff, "Parameter value Filter cannot be read."},
  };
  // Every field is tried even after a failure, so all unreadable fields are reported together, in
  // the order listed.
  for (const auto& f : fields) {
    if (!ReadLimit(f.text, f.target)) {
      r.messages.push_back(f.message);
      r.ok = false;
    }
  }
  c.DoFft = texts.DoCheck;
  c.Mode = texts.DoCheck ? ModeOfGroupItem(texts.RadioIndex) : CriteriaMode::FftOrRms;
  // This runs after reading, so a previous value that was kept because its text could not be read
  // also fails here if it is negative.
  if (c.FftLimit < 0.0 || c.RmsLimit < 0.0 || c.PeakLimit < 0.0 || c.CutOff < 0.0) {
    r.messages.push_back("Some parameter < 0.0 . Check it and try again.");
    r.ok = false;
  }
  return r;
}

}  // namespace trendix
