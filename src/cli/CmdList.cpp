#include <iostream>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "Json.h"

namespace trendix::cli {

int RunList(const Args& args) {
  CliArgs a(args, {"--json"}, {});
  if (a.Positional().size() != 1) throw UsageError("list needs one FILE");
  // Only the header and the times are needed.
  const CliFile c = LoadForCli(a.Positional()[0], true);
  const Catalogue cat = CatalogueOf(c);
  // The rows of a one-file list are the catalogue's alphabetical order
  // (SingleFileList), read here without the list's two copies of it.
  const bool json = a.Flag("--json");
  if (json) std::cout << "[";
  for (int32_t row = 0; row < cat.ParCount; ++row) {
    const int32_t col = cat.SortOrder[static_cast<size_t>(row)];
    const std::string_view name = cat.ParName[static_cast<size_t>(col)];
    if (json) {
      std::cout << (row ? ",\n " : "") << "{\"name\": " << JsonString(name)
                << ", \"stem\": " << JsonString(cat.ParStem[static_cast<size_t>(col)]) << ", \"column\": " << col
                << "}";
    } else {
      std::cout << name << "\n";
    }
  }
  if (json) std::cout << "]\n";
  return 0;
}

}  // namespace trendix::cli
