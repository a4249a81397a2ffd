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

// Refuses, before anything opens it, a name that reaches no file (99) or no
// regular file, or that cannot be examined (2, or 5 for a table), naming it.
void CheckInput(const std::string& path);

// Text tables (".dat", ".txt") are read whole as the viewer reads them.
CliFile LoadForCli(const std::string& path, bool seek);

// Refuses (FileError naming the file) a time axis whose times are not
// finite or fall, before any command works on it.
void RequireTimeAxis(const LoadedFile& f);

// The parameter catalogue of a loaded file (one-file mode).
Catalogue CatalogueOf(const CliFile& c);

}  // namespace trendix::cli
