// compare with reports: --junit, --html, --first-divergence, --thresholds,
// --resample. Plain compare stays in CmdCompare.cpp; this path grades the
// pair through GradePair and prints the same table and JSON with the
// additions.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "CliArgs.h"
#include "CliFiles.h"
#include "CliPairs.h"
#include "Commands.h"
#include "Json.h"
#include "core/output/CompareReport.h"
#include "core/results/Catalogue.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"

namespace trendix::cli {

namespace {

// Rounds to three decimals with half-even rounding. For example, 0.0625 becomes 62.5, then 62,
// then 0.062. NaN prints as "NaN". If scaling by 1000 overflows to infinity, x itself is formatted
// instead.
std::string Rounded3(double x) {
  if (std::isnan(x)) return "NaN";
  const double r = RoundHalfEven(x * 1000.0) / 1000.0;
  return FormatGeneral(std::isfinite(r) ? r : x);
}

// Same mapping as the plain compare: negative passes, zero is a peak failure, positive is an RMS
// or FFT failure.
const char* Verdict(int32_t flag) {
  if (flag < 0) return "pass";
  return flag == 0 ? "FAIL (peak difference)" : "FAIL (RMS/FFT)";
}

std::string Pad(const std::string& s, size_t width) { return s + std::string(width > s.size() ? width - s.size() : 0, ' '); }

}  // namespace

// Any one of these options sends compare down the report path; --json, --seek or --no-fft alone
// keep the plain path.
bool WantsCompareReport(const CliArgs& a) {
  return a.Has("--junit") || a.Has("--html") || a.Has("--thresholds") || a.Flag("--first-divergence") ||
         a.Flag("--resample");
}

// Relies on RunCompareCommand having already checked for exactly two positional files.
int RunCompareReport(const CliArgs& a, const CriteriaConfig& config) {
  const std::string& path1 = a.Positional()[0];
  const std::string& path2 = a.Positional()[1];
  const bool seek = a.Flag("--seek");
  PairGradingOptions options;
  options.Config = config;
  options.Resample = a.Flag("--resample");
  options.FirstDivergence = a.Flag("--first-divergence");
  if (a.Has("--thresholds")) options.Rules = LoadThresholds(a.Value("--thresholds"));
  // Both files are checked for seek mode before anything is loaded.
  if (seek) {
    CheckSeekable(path1);
    CheckSeekable(path2);
  }
  const CliFile c1 = LoadForCli(path1, seek);
  const CliFile c2 = LoadForCli(path2, seek);
  ReportPair pair;
  pair.reference = FileInfoOf(path1);
  pair.run = FileInfoOf(path2);
  pair.thresholdsFile = a.Value("--thresholds");
  // GradePair fills in the pair: its graded parameters, counts, points, resampling note and rules.
  GradePair(c1.file, c2.file, options, pair);
  // Whether the lists match is worked out separately from the two files' catalogues, not taken
  // from the grading.
  const bool sameLists =
      SameLists(c1.file, c2.file, BuildCatalogue(true, c1.file), BuildCatalogue(true, c2.file));

  // The report files are written before anything goes to standard output, each with the single
  // pair wrapped in a list.
  if (a.Has("--junit")) WriteReport(a.Value("--junit"), ReportJUnit({pair}));
  if (a.Has("--html")) WriteReport(a.Value("--html"), ReportHtml({pair}));

  // The rule column and key appear whenever --thresholds was given, even if the file held no
  // rules.
  const bool rules = !pair.rules.empty() || a.Has("--thresholds");
  if (a.Flag("--json")) {
    // same_time is true exactly when no resampling was recorded, that is, when the resampling note
    // is empty.
    std::cout << "{\"same_time\": " << (pair.resampled.empty() ? "true" : "false")
              << ", \"same_lists\": " << (sameLists ? "true" : "false") << ", \"resampled\": "
              << (pair.resampled.empty() ? std::string("null") : JsonString(pair.resampled))
              << ", \"common\": " << pair.common << ", \"failed\": " << pair.failed << ", \"parameters\": [";
    for (size_t i = 0; i < pair.parameters.size(); ++i) {
      const ReportParameter& g = pair.parameters[i];
      std::cout << (i ? ",\n  " : "\n  ") << "{\"name\": " << JsonString(g.name) << ", \"rms\": " << JsonNumber(g.rms)
                << ", \"fft\": " << JsonNumber(g.fft) << ", \"flag\": " << g.flag
                << ", \"peak\": " << JsonNumber(g.peak);
      // The first_divergence key is present only with the option, and is null for a parameter that
      // never diverges.
      if (options.FirstDivergence)
        std::cout << ", \"first_divergence\": " << (g.firstDivergence ? JsonNumber(*g.firstDivergence) : "null");
      // A parameter that no rule matched gets a null rule.
      if (rules) std::cout << ", \"rule\": " << (g.rule.empty() ? std::string("null") : JsonString(g.rule));
      std::cout << "}";
    }
    std::cout << "]}\n";
  } else {
    size_t width = 9;
    for (const ReportParameter& g : pair.parameters) width = std::max(width, g.name.size());
    std::cout << "Same parameter lists: " << (sameLists ? "yes" : "no") << "\n"
              << "Common parameters: " << pair.common << "\n"
              << "Compared points: " << pair.points << "\n";
    if (!pair.resampled.empty()) std::cout << "Resampled: " << pair.resampled << "\n";
    std::cout << "Criteria: FFT " << FormatGeneral(config.FftLimit) << ", RMS " << FormatGeneral(config.RmsLimit)
              << " %, peak " << FormatGeneral(config.PeakLimit) << " %, cut-off " << FormatGeneral(config.CutOff)
              << ", " << (!config.DoFft ? "no FFT" : CriteriaModeCaption(config.Mode))
              << "\n";
    // Shows the rule count and notes that rules are tried in order, the first match deciding.
    if (rules) std::cout << "Thresholds file: " << pair.thresholdsFile << " (" << pair.rules.size() << " rules, the first match wins)\n";
    std::cout << "\n  " << Pad("Parameter", width) << "  " << Pad("RMS %", 12) << "  " << Pad("FFT", 12) << "  "
              << Pad("Peak %", 12);
    if (options.FirstDivergence) std::cout << "  " << Pad("Diverges at", 12);
    std::cout << "  Verdict\n";
    for (const ReportParameter& g : pair.parameters) {
      std::cout << (g.Failed() ? "* " : "  ") << Pad(g.name, width) << "  " << Pad(Rounded3(g.rms), 12) << "  "
                << Pad(Rounded3(g.fft), 12) << "  " << Pad(Rounded3(g.peak), 12);
      if (options.FirstDivergence)
        std::cout << "  " << Pad(g.firstDivergence ? FormatGeneral(*g.firstDivergence) : "-", 12);
      // The matching rule, if any, follows the verdict in square brackets.
      std::cout << "  " << Verdict(g.flag) << (g.rule.empty() ? "" : "  [" + g.rule + "]") << "\n";
    }
    std::cout << "\n>> " << pair.failed << " FFT keys selected.\n";
  }
  // Status 1 when any parameter failed, as in the plain compare.
  return pair.failed > 0 ? 1 : 0;
}

}  // namespace trendix::cli
