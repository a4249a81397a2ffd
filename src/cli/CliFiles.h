#pragma once
#include <string>

#include "core/results/Catalogue.h"
#include "core/results/LoadedFile.h"
#include "core/results/SelvarReader.h"

namespace trendix::cli {

// A file loaded as the viewer loads it (numbered failures throw CodedError).
struct CliFile {
  LoadedFile file;
  SelvarHeader header;
  std::string layout;  // "binary", "unformatted", "oldfortran", "text"
};

// Text tables (".dat", ".txt") are read whole as the viewer reads them.
CliFile LoadForCli(const std::string& path, bool seek);

// The parameter catalogue of a loaded file (one-file mode).
Catalogue CatalogueOf(const CliFile& c);

}  // namespace trendix::cli
