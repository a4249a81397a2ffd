#include "core/analysis/FftInput.h"

#include <cmath>

#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

// NaN reads as a number but would silently switch a criterion off, so it is
// treated like any other text that is no threshold.
bool ReadLimit(const std::string& text, double& target) {
  double v = 0;
  if (!ParseReal(text, v) || std::isnan(v)) return false;
  target = v;
  return true;
}

}  // namespace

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
  for (const auto& f : fields) {
    if (!ReadLimit(f.text, f.target)) {
      r.messages.push_back(f.message);
      r.ok = false;
    }
  }
  c.DoFft = texts.DoCheck;
  c.CriteriaMode = texts.DoCheck && texts.RadioIndex != kFftOrRms ? kFftAndRms : kFftOrRms;
  if (c.FftLimit < 0.0 || c.RmsLimit < 0.0 || c.PeakLimit < 0.0 || c.CutOff < 0.0) {
    r.messages.push_back("Some parameter < 0.0 . Check it and try again.");
    r.ok = false;
  }
  return r;
}

}  // namespace trendix
