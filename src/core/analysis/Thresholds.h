#pragma once
#include <string>
#include <vector>

#include "core/analysis/Criteria.h"
#include "core/util/Glob.h"

namespace trendix {

// Tolerances for the parameters whose names match a glob pattern ('*' any
// run of characters, '?' one character; everything else literal).
struct ThresholdRule {
  std::string Pattern;
  double FftLimit = 0;
  double RmsLimit = 0;   // per cent
  double PeakLimit = 0;  // per cent
};

// Lines "pattern fft rms peak" separated by blanks; '#' starts a comment;
// blank lines are skipped. A malformed line throws std::runtime_error
// "FILE:LINE: ...". Limits must be finite and not negative.
std::vector<ThresholdRule> ParseThresholds(const std::string& text, const std::string& fileName);
// Reads and parses a thresholds file; a file that cannot be read throws
// FileError naming it.
std::vector<ThresholdRule> LoadThresholds(const std::string& path);

// The first rule whose pattern matches the name, or nullptr.
const ThresholdRule* FindRule(const std::vector<ThresholdRule>& rules, const std::string& name);

// The base criteria with the rule's three limits.
CriteriaConfig ApplyRule(const CriteriaConfig& base, const ThresholdRule& rule);

}  // namespace trendix
