#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/Criteria.h"
#include "core/analysis/Thresholds.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// Both runs of a failing parameter, thinned for a plot: times and values
// of the reference (a) and of the run (b) at the same points.
struct ReportPlot {
  std::vector<double> t, a, b;
};

// The grade of one common parameter as the reports show it.
struct ReportParameter {
  std::string name;
  double rms = 0;
  double fft = 0;
  double peak = 0;  // largest |b - a| / |a| in per cent over the points with a != 0
  int32_t flag = -1;
  std::optional<double> firstDivergence;  // seconds; empty when it never diverges
  std::string rule;                       // the matching threshold pattern; empty for the pair's criteria
  double fftLimit = 0, rmsLimit = 0, peakLimit = 0;
  ReportPlot plot;  // failing parameters only
  bool Failed() const { return flag >= 0; }
};

struct ReportFileInfo {
  std::string path;      // as the user wrote it
  int64_t size = -1;     // bytes; -1 unknown
  std::string modified;  // "YYYY-MM-DD HH:MM:SS UTC"; empty unknown
};

// One graded run pair.
struct ReportPair {
  int64_t index = 0;  // position in the campaign (0 for a single compare)
  ReportFileInfo reference, run;
  std::string thresholdsFile;  // empty: none
  std::vector<ThresholdRule> rules;
  CriteriaConfig config;
  bool firstDivergence = false;  // first divergence was looked for
  std::string resampled;         // what resampling did; empty when the axes agreed
  std::string error;             // the pair could not be graded; parameters empty
  int32_t common = 0;
  int32_t failed = 0;
  int64_t points = 0;  // compared points per parameter (not kept in the JSON)
  std::vector<ReportParameter> parameters;  // list order (alphabetical)
};

// How a pair is graded.
struct PairGradingOptions {
  CriteriaConfig Config;
  std::vector<ThresholdRule> Rules;
  bool Resample = false;         // interpolate run 2 onto run 1's times when the axes differ
  bool FirstDivergence = false;
  size_t PlotBuckets = 300;      // min/max buckets of a plot (about one point a pixel)
  int Threads = 0;               // workers of the compare; 0 one per core
};

// The first time at which the peak criterion fails: r = |a - b| / |a| for
// a != 0 exceeds peakLimit / 100. Empty when it never does.
std::optional<double> FirstDivergence(std::span<const double> time, std::span<const double> a,
                                      std::span<const double> b, double peakLimit);
// The largest r of the peak criterion in per cent (0 when a is 0 throughout).
double PeakPercent(std::span<const double> a, std::span<const double> b);

// Indices of the smallest and the largest value of each of `buckets` equal
// runs of points, ascending and distinct: a line through them keeps every
// spike of the full series. All indices when the series is short.
std::vector<size_t> MinMaxBuckets(std::span<const double> y, size_t buckets);

// Both runs of a parameter thinned to the union of the min/max points of a,
// b and b - a; values rounded to seven significant digits.
ReportPlot ThinPlot(std::span<const double> time, std::span<const double> a, std::span<const double> b,
                    size_t buckets);

// Run 2 put on run 1's time axis over the interval both cover: file 1's
// records inside it, file 2's columns linearly interpolated at those times.
struct ResampledPair {
  LoadedFile File1, File2;
  double From = 0, To = 0;
};
// Throws std::runtime_error when the runs share fewer than two of run 1's
// times or run 2's times go backwards.
ResampledPair ResampleOnto(const LoadedFile& f1, const LoadedFile& f2);

// Grades every common parameter of two loaded files: the compare's grades,
// re-graded with the first matching rule's limits, the peak difference,
// the first divergence when asked for and a plot of each failing
// parameter. Fills common, failed, parameters, config, rules, resampled;
// leaves the file infos to the caller. Throws CodedError for the numbered
// failures (no common parameter, ...) and std::runtime_error when the time
// axes differ and resampling was not asked for.
void GradePair(const LoadedFile& f1, const LoadedFile& f2, const PairGradingOptions& options, ReportPair& out);

// The worst first: failing before passing, then by the largest ratio of a
// value to its limit, then by name.
std::vector<size_t> WorstFirst(const std::vector<ReportParameter>& parameters);

}  // namespace trendix
