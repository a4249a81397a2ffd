#pragma once
#include <string>

#include "core/results/LoadedFile.h"

namespace trendix {

// Reads one of the program's own text tables (single-file, per-parameter,
// Grapher-quoted or compare table) into `file` as a text data file
// (FileKind 2): the first column is the time, every other column one key of
// one column named by its header text; values held in memory with their
// column ranges. Returns 0, or a numbered failure (4 path, 5 access, 6 read,
// 7 empty name or missing value, 8 no data); `detail`, when given, then says
// what failed and on which line. On failure `file` is left empty.
int ReadTextData(const std::string& path, LoadedFile& file, std::string* detail = nullptr);

}  // namespace trendix
