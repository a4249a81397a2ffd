#pragma once
#include <string>
#include <vector>

#include "core/results/LoadedFile.h"

namespace trendix {

// The title of a table written in the binary layout, followed by blanks.
inline constexpr const char* kConvertedTitle = "Converted to binary format data file";
inline constexpr const char* kConvertedMessage = "File successfully converted to binary format";

// "CB": rewrites an old segmented Selvar file into the binary layout at
// outPath. Returns false, writing nothing, when the file is not in the old
// segmented layout; numbered failures of the layout test throw CodedError,
// file failures FileError.
bool ConvertOldLayoutFile(const std::string& path, const std::string& outPath);

// A table column whose name the binary layout cannot carry as it stands.
struct ColumnRename {
  int32_t column = 0;  // 1-based value column
  std::string from, to;
};

// "CT": writes a text data file held in memory (ReadTextData) as a Selvar
// file in the binary layout. Key texts end at a blank and fit 40 or 60
// bytes, so a name holding a blank or a control byte gets "_" there, and a
// name that would meet another one gets a "~k" suffix: the converted file's
// names are unique. Returns every column whose name changed. A table of
// fewer than two records throws CodedError(113) and writes nothing;
// FileError on write failures.
std::vector<ColumnRename> WriteTableAsBinary(const LoadedFile& table, const std::string& outPath);

// Refuses (FileError naming out) an output that is the input itself by any
// name: the same path, a symbolic link, a hard link.
void RefuseSameFile(const std::string& in, const std::string& out);

}  // namespace trendix
