#pragma once
#include <string>
#include <vector>

#include "core/analysis/Criteria.h"

namespace trendix {

// The items of the dialog's mode group, in their order on screen; the
// item index is what the settings file keeps.
inline constexpr CriteriaMode kModeGroupItems[] = {CriteriaMode::FftOrRms, CriteriaMode::FftAndRms};
// The mode of a group item (an index out of range is taken for the default item).
CriteriaMode ModeOfGroupItem(int item);
int GroupItemOfMode(CriteriaMode mode);

// What the "FFT input" dialog holds when OK is pressed: the four edit texts,
// the item index of the mode group and the "Do FFT" box. Defaults are the
// dialog's initial contents.
struct FftInputTexts {
  std::string AFFTEdit = "0.3";
  std::string RMSEdit = "2.0";
  std::string PDCEdit = "5.0";
  std::string FilterEdit = "1.0e-5";
  int RadioIndex = 1;  // "FFT and RMS"
  bool DoCheck = true;
};

// The outcome of accepting the dialog: the thresholds (a field that cannot
// be read keeps its previous value), the messages to show one after another,
// and whether the dialog may close.
struct FftInputResult {
  CriteriaConfig config;
  std::vector<std::string> messages;
  bool ok = true;
};

// Parses the dialog's input on top of the previous thresholds. With "Do FFT"
// cleared the mode is "FFT or RMS", as the dialog forces its group there.
FftInputResult ParseFftInput(const FftInputTexts& texts, const CriteriaConfig& previous);

}  // namespace trendix
