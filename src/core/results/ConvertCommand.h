#pragma once
#include <string>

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

// "CT": writes a text data file held in memory (ReadTextData) as a Selvar
// file in the binary layout. FileError on write failures.
void WriteTableAsBinary(const LoadedFile& table, const std::string& outPath);

}  // namespace trendix
