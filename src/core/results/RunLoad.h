#pragma once
#include <functional>
#include <string>

#include "core/results/Common.h"
#include "core/results/FileType.h"
#include "core/results/LoadedFile.h"
#include "core/results/ReadMode.h"
#include "core/results/SelvarReader.h"

namespace trendix {

class LoadLog;

// One file to load, as the window's load and the command line name it.
struct RunLoadRequest {
  std::string path;
  FileType kind = FileType::Selvar;
  bool seekMode = false;   // columns read on demand (never for a text table or an old segmented file)
  bool tooBig = false;     // total mode: the file needs a part chosen
  bool skipFirst = false;
  int partSizeMB = 1024;
  bool requireTwoRecords = false;  // fewer than two records is failure 113
  std::function<int(const PartPlan&)> choosePart;
  // Stage of this file on the whole bar; the callback's answer is kept by
  // the caller (a Selvar load stops early when it returns false).
  int progressBase = 0;
  int progressTop = 100;
  ProgressFn progress;
};

struct RunLoadResult {
  int code = 0;          // a numbered failure, or 0
  std::string detail;    // what exactly failed (the line of a table), may be empty
  std::string message;   // a failure without a number: a kind of file that cannot be read
  bool cancelled = false;
  SelvarHeader header;   // as read (Selvar files); its index table and key texts moved into the file
  std::string title;
  int partIndex = -1;

  bool Ok() const { return code == 0 && message.empty() && !cancelled; }
};

// The one road from a file name to a loaded file: a text table is read
// whole, a Selvar file through LoadResultFile with its header stored. Platform
// file errors throw FileError.
RunLoadResult LoadRun(const RunLoadRequest& request, LoadedFile& file, LoadLog& log);

// The message for a file of a kind that is no run.
std::string UnreadableKindMessage(FileType kind, const std::string& path);

}  // namespace trendix
