#pragma once
#include <functional>
#include <string>

#include "core/results/Common.h"
#include "core/results/LoadedFile.h"
#include "core/results/ReadMode.h"
#include "core/results/SelvarReader.h"

namespace trendix {

class LoadLog;

struct LoadConfig {
  std::string path;
  bool seekMode = false;
  bool tooBig = false;
  bool skipFirst = false;
  int partSizeMB = 1024;
  // Asked for the part of a too-big file in total mode; returns PartIndex
  // (-1: none chosen). Without it the first part is loaded.
  std::function<int(const PartPlan&)> choosePart;
  // Progress stage of this file on the whole bar.
  int progressBase = 0;
  int progressTop = 100;
  ProgressFn progress;
};

struct LoadResult {
  int code = 0;            // 0, or a numbered failure (3, 1000)
  bool cancelled = false;  // the progress callback asked to stop
  int partIndex = -1;      // the part chosen for a too-big file
  SelvarHeader header;     // the header as read (scratch copy)
};

// Loads one Selvar file into `file`: layout, optional conversion of the old
// segmented layout, record probe, part choice, times and (total mode) all
// values with their column ranges. Platform file errors throw FileError.
LoadResult LoadResultFile(const LoadConfig& config, LoadedFile& file, LoadLog& log);

// Copies the header values and key texts into the file's slots.
void StoreHeader(const SelvarHeader& header, LoadedFile& file);
// The same, moving the index table and the key texts out of the header
// instead of copying them.
void StoreHeader(SelvarHeader&& header, LoadedFile& file);

}  // namespace trendix
