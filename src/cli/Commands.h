#pragma once
#include <string>
#include <vector>

#include "core/analysis/Criteria.h"

namespace trendix::cli {

using Args = std::vector<std::string>;

// One subcommand: its name, usage line and entry. Entries return the exit
// status and throw UsageError, CodedError or FileError on failure.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const Args& args);
};

int RunInfo(const Args& args);
int RunRanges(const Args& args);
int RunCompareCommand(const Args& args);
int RunList(const Args& args);
int RunExport(const Args& args);
int RunConvert(const Args& args);
int RunEval(const Args& args);
int RunIntegrate(const Args& args);
int RunTail(const Args& args);
int RunCampaign(const Args& args);
int RunReport(const Args& args);

class CliArgs;
// compare's report options (--junit, --html, --first-divergence,
// --thresholds, --resample) hand the pair to RunCompareReport.
bool WantsCompareReport(const CliArgs& a);
int RunCompareReport(const CliArgs& a, const CriteriaConfig& config);

}  // namespace trendix::cli
