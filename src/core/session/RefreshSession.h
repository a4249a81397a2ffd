#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/results/Common.h"
#include "core/results/FileType.h"
#include "core/results/ReadMode.h"
#include "core/session/Options.h"
#include "core/session/SessionData.h"

namespace trendix {

// What a (re)load of the named files needs to know.
struct RefreshConfig {
  std::vector<std::string> paths;  // one file, or two to compare
  std::vector<FileType> kinds;     // FileKind of each path
  SessionOptions options;
  // Asked for the part of a too-big file in total mode (one file only);
  // returns PartIndex, -1 for none. Runs on the loading thread.
  std::function<int(const PartPlan&)> choosePart;
  ProgressFn progress;  // 0..100 of the whole bar; false cancels
};

struct RefreshResult {
  int code = 0;           // 0, or a numbered failure for FailLoad
  std::string message;    // a failure without a number (file error, unreadable kind)
  std::string detail;     // with a numbered failure: what exactly failed ("line 2 has 2 values, ...")
  bool cancelled = false;
  std::vector<std::string> log;  // the log pane's lines, from the asterisks on
  ReadModeOption readMode = ReadModeOption::Seek;  // the Options read mode afterwards
  int progressStart = 0, progressEnd = 100;        // stage of the list filling
  std::unique_ptr<SessionData> data;               // set when the load succeeded

  bool Ok() const { return data != nullptr; }
};

// Reads the files, checks them against each other, builds the catalogue and
// the parameter list maps, and writes the load facts into the log, in the
// order the log pane shows them. Never throws: platform file errors come back
// as `message`.
RefreshResult RefreshSession(const RefreshConfig& config);

}  // namespace trendix
