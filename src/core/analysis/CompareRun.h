#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis/Criteria.h"
#include "core/results/Catalogue.h"
#include "core/results/Common.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// Text colours of the parameter list (0x00BBGGRR).
constexpr uint32_t kParColorBlack = 0;
constexpr uint32_t kParColorRed = 255;

// Grading every parameter common to two compared files.
struct CompareRunInput {
  const LoadedFile* File1 = nullptr;  // the reference
  const LoadedFile* File2 = nullptr;
  const ListMaps* Maps = nullptr;     // row -> column of each file
  int32_t ParCount1 = 0;              // columns of file 1: size of the per-column results
  size_t N = 0;                       // length of CommonTime
  CriteriaConfig Config;
};

struct CompareRunOptions {
  int Threads = 0;  // workers; 0 takes one per core
  // Memory for the columns of both files that are held at once while the
  // files are read on demand; bounds each worker's share when they are held.
  size_t BlockBytes = size_t{512} << 20;
  // Position 0..100 after each graded parameter, called on the calling
  // thread; returning false stops the run.
  ProgressFn Progress;
};

struct CompareRunResult {
  ReArray RmsResult;               // per file-1 column (0 for columns not in the list)
  ReArray FftResult;               // per file-1 column
  std::vector<uint32_t> ParColor;  // per file-1 column: red for a failed parameter
  std::vector<SeriesGrade> Grades; // per list row
  int32_t FailureCount = 0;
  std::string LogLine;             // ">> N FFT keys selected."
  bool Cancelled = false;          // the progress callback stopped the run; results are incomplete
};

// Grades each list row's pair of columns with CompareSeries. Columns are
// read in blocks: held values are gathered a block of columns at a time,
// files read on demand are streamed once per block of columns rather than
// once per column. Throws std::invalid_argument for inconsistent input and
// FileError when a file cannot be read.
CompareRunResult RunCompare(const CompareRunInput& input, const CompareRunOptions& options = {});

// ">> " + count + " FFT keys selected."
std::string FftKeysLogLine(int32_t failureCount);

}  // namespace trendix
