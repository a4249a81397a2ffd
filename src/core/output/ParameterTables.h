#pragma once
#include <string>
#include <vector>

#include "core/output/TableWriter.h"
#include "core/results/Catalogue.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// "Save all data": one per-parameter table per list row, named by the row's
// file-1 stem plus the extension, in the list's order.
struct AllTablesRequest {
  std::string outDir;
  std::string extension;  // ".dat", ".txt" or ""
  // File names per list row (UniqueTableNames); empty: stem + extension.
  std::vector<std::string> fileNames;
  bool grapher = false;
  // Compare mode: the two file names of the headers, the time axis written
  // (the longer run's) and, when criteria are valid, RMS and FFT per file-1
  // column.
  std::string fileName1, fileName2;
  std::span<const double> otherTime;
  bool criteriaReady = false;
  std::span<const double> rms, fft;
  // Columns read per pass over a file in seek mode are bounded by this.
  size_t memoryBudgetBytes = 256u << 20;
};

// One file (file2 null) or a compare. In seek mode the columns are read in
// groups, one pass over the file per group, and each column's BufferLimits
// are stored into ParMin/ParMax of its file, as drawing it would. Returns
// false when progress asked to stop; FileError on file failures (the tables
// written so far stay).
bool WriteAllParameterTables(LoadedFile& file1, const Catalogue& cat1, const ListMaps& maps, LoadedFile* file2,
                             const AllTablesRequest& request, const ProgressFn& progress = {});

}  // namespace trendix
