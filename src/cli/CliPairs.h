#pragma once
#include <string>

#include "CliArgs.h"
#include "core/analysis/PairGrading.h"

namespace trendix::cli {

// Thresholds from --fft, --rms, --peak, --cutoff, --mode and --no-fft. They
// go through the "FFT input" dialog's own parsing, so the commands accept and
// refuse exactly what the dialog does.
CriteriaConfig ReportCriteria(const CliArgs& a);

// Size and modification time (UTC) of a file; unknown when it cannot be
// looked at.
ReportFileInfo FileInfoOf(const std::string& path);

// Refuses an old segmented file in seek mode, as compare does.
void CheckSeekable(const std::string& path);

// Loads and grades one pair; a numbered or other failure is stored in the
// pair's error ("error 105: ...") instead of being thrown when
// keepErrors is set.
ReportPair GradeFiles(const std::string& reference, const std::string& run, const PairGradingOptions& options,
                      bool seek, bool keepErrors);

// Exit status of reports: 2 when a pair could not be graded, 1 when a
// parameter failed, otherwise 0.
int ReportStatus(const std::vector<ReportPair>& pairs);

// "N pairs, F failing parameters in P pairs" lines for the terminal.
void PrintPairsSummary(const std::vector<ReportPair>& pairs);

}  // namespace trendix::cli
