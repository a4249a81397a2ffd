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
  const ListMaps maps = SingleFileList(cat);
  const bool json = a.Flag("--json");
  if (json) std::cout << "[";
  for (int32_t row = 0; row < maps.ListCount; ++row) {
    const int32_t col = maps.ListPar1[static_cast<size_t>(row)];
    const std::string& name = cat.ParName[static_cast<size_t>(col)];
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
