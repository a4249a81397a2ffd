#include <iostream>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "Json.h"

namespace trendix::cli {

int RunRanges(const Args& args) {
  CliArgs a(args, {"--json", "--seek"}, {});
  if (a.Positional().size() != 1) throw UsageError("ranges needs one FILE");
  CliFile c = LoadForCli(a.Positional()[0], a.Flag("--seek"));
  LoadedFile& f = c.file;
  if (!f.InMemory()) {
    // Seek mode computes a column's limits when the column is first read.
    for (int col = 0; col < f.ParCount; ++col) ColumnLimits(f, col, f.ParMin[col], f.ParMax[col]);
  }
  const bool json = a.Flag("--json");
  if (json) std::cout << "[";
  for (int col = 0; col < f.ParCount; ++col) {
    const std::string name;  // names come with the parameter catalogue
    if (json) {
      std::cout << (col ? ",\n " : "") << "{\"column\": " << col << ", \"name\": " << JsonString(name)
                << ", \"min\": " << JsonNumber(f.ParMin[col]) << ", \"top\": " << JsonNumber(f.ParMax[col]) << "}";
    } else {
      std::cout << col << "\t" << name << "\t" << JsonNumber(f.ParMin[col]) << "\t" << JsonNumber(f.ParMax[col])
                << "\n";
    }
  }
  if (json) std::cout << "]\n";
  return 0;
}

}  // namespace trendix::cli
