#pragma once
#include <string>

#include "results/LoadedFile.h"
#include "results/SelvarReader.h"

namespace trendix::cli {

// A file loaded as the viewer loads it (numbered failures throw CodedError).
struct CliFile {
  LoadedFile file;
  SelvarHeader header;
  std::string layout;  // "binary", "unformatted", "oldfortran", "text"
};

CliFile LoadForCli(const std::string& path, bool seek);

// Padded maximum and minimum of a column read from the file (seek mode),
// as the curves compute them.
void ColumnLimits(const LoadedFile& f, int column, double& lo, double& hi);

}  // namespace trendix::cli
