#pragma once
#include <string>
#include <vector>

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

}  // namespace trendix::cli
