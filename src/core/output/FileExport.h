#pragma once
#include <string>
#include <vector>

#include "core/output/TableWriter.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// Value columns of a loaded file, by row of its loaded records: copied from
// memory, or streamed from the file in record blocks that fill every
// requested column in one pass.
ColumnBlockSource FileColumnSource(const LoadedFile& file, std::vector<int> columns);

// The single-file table of some columns of a loaded file.
struct FileTableRequest {
  std::vector<int> columns;  // file columns in slot order
  SingleTableSpec spec;      // names (one per column), scales, Grapher, tau shift
  bool clip = false;         // "Clip on X-Axis" with the bottom axis lo .. hi
  double lo = 0.0, hi = 0.0;
};

// Returns false when progress asked to stop. FileError on file failures.
bool ExportSingleTable(const std::string& path, const LoadedFile& file, const FileTableRequest& request,
                       const ProgressFn& progress = {});

}  // namespace trendix
