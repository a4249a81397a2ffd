/*
 * Turns a thresholds text into an ordered list of rules, each a glob pattern with three limits,
 * and applies the first matching rule to a parameter's criteria. LoadThresholds reads the whole
 * file and hands the text to ParseThresholds. ParseThresholds throws at the first bad line, naming
 * the file and line. FindRule picks by list order, so an earlier line wins over any later line
 * whose pattern also matches.
 */
#include "core/analysis/Thresholds.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/results/ErrorCodes.h"
#include "core/util/WordLines.h"

namespace trendix {

namespace {

// strtod must consume the whole word, so "1.5x" is rejected. Overflow (ERANGE), values that are
// not finite and negatives are rejected too. out is written only on success.
bool ParseLimit(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

std::vector<ThresholdRule> ParseThresholds(const std::string& text, const std::string& fileName) {
  std::vector<ThresholdRule> rules;
  ForEachWordLine(text, [&](int number, const std::vector<std::string>& words) {
    // Prefix of every error of this line, e.g. "limits.txt:3: ".
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    if (words.size() != 4) throw std::runtime_error(where + "expected 'pattern fft rms peak', " + FieldCount(words.size()));
    ThresholdRule r;
    r.Pattern = words[0];
    // Both arrays are indexed together: word k+1 is read into the k-th limit, in the order fft,
    // rms, peak.
    const char* names[] = {"fft", "rms", "peak"};
    double* limits[] = {&r.FftLimit, &r.RmsLimit, &r.PeakLimit};
    for (int k = 0; k < 3; ++k)
      if (!ParseLimit(words[static_cast<size_t>(k) + 1], *limits[k]))
        throw std::runtime_error(where + "the " + names[k] + " limit '" + words[static_cast<size_t>(k) + 1] +
                                 "' is not a number >= 0");
    rules.push_back(std::move(r));
  });
  return rules;
}

std::vector<ThresholdRule> LoadThresholds(const std::string& path) {
  std::error_code ec;
  // A folder gets its own message. The error_code keeps is_directory from throwing, and a failed
  // check falls through to the open.
  if (std::filesystem::is_directory(path, ec)) throw FileError(path, "the thresholds file is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path, "cannot read the thresholds file");
  std::ostringstream s;
  s << in.rdbuf();
  // bad() catches a read that fails after the open succeeded.
  if (in.bad()) throw FileError(path, "cannot read the thresholds file");
  return ParseThresholds(s.str(), path);
}

// Linear search in rule order; the first match is returned and any later rule that matches the
// same name is never used.
const ThresholdRule* FindRule(const std::vector<ThresholdRule>& rules, const std::string& name) {
  for (const ThresholdRule& r : rules)
    if (GlobMatch(r.Pattern, name)) return &r;
  return nullptr;
}

// Only the three limits change; every other field comes from base.
CriteriaConfig ApplyRule(const CriteriaConfig& base, const ThresholdRule& rule) {
  CriteriaConfig c = base;
  c.FftLimit = rule.FftLimit;
  c.RmsLimit = rule.RmsLimit;
  c.PeakLimit = rule.PeakLimit;
  return c;
}

}  // namespace trendix
