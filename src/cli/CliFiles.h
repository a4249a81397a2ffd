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
// With seek, a Selvar file's times are read and its columns come through
// one mapping of the file when wanted (an old segmented file is always
// held in memory).
CliFile LoadForCli(const std::string& path, bool seek);

// Refuses (FileError naming the file) a time axis whose times are not
// finite or fall, before any command works on it.
void RequireTimeAxis(const LoadedFile& f);
// Commands that touch only some columns (compare, export, integrate, eval)
// read them on demand whatever --seek says: nothing is read or copied that
// the command does not use.
inline CliFile LoadStreamed(const std::string& path) { return LoadForCli(path, true); }

// The parameter catalogue of a loaded file (one-file mode).
Catalogue CatalogueOf(const CliFile& c);

}  // namespace trendix::cli
