/*
 * Runs the integrate subcommand. It integrates each named parameter over a time range, the whole
 * axis by default, with ColumnIntegral. The results are printed as one IntegralMessage.
 */
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "core/analysis/Integrals.h"

namespace trendix::cli {

int RunIntegrate(const Args& args) {
  CliArgs a(args, {"--seek"}, {"--param", "--from", "--to"});
  if (a.Positional().size() != 1) throw UsageError("integrate needs one FILE");
  const std::vector<std::string> names = a.Values("--param");
  if (names.empty()) throw UsageError("integrate needs --param NAME");
  const CliFile c = LoadStreamed(a.Positional()[0]);
  const LoadedFile& f = c.file;
  RequireTimeAxis(f);
  const Catalogue cat = CatalogueOf(c);
  // The visible range defaults to the whole time axis.
  const double ax = a.Real("--from", f.Time.front());
  const double bx = a.Real("--to", f.Time.back());
  // Comparisons with NaN are false, so NaN has to be rejected before the ordering test could let
  // it through.
  if (std::isnan(ax) || std::isnan(bx)) throw UsageError("--from and --to must be numbers");
  if (ax > bx) throw UsageError("--from must not lie after --to");
  std::vector<IntegralLine> lines;
  for (const std::string& name : names) {
    int column = -1;
    // The first column with the name is used; a name given twice is integrated twice.
    for (int32_t col = 0; col < cat.ParCount; ++col)
      if (column < 0 && cat.ParName[static_cast<size_t>(col)] == name) column = col;
    if (column < 0) throw std::runtime_error("no parameter named '" + name + "' in " + f.path);
    lines.push_back({name, ColumnIntegral(f, column, ax, bx)});
  }
  std::cout << IntegralMessage(ax, bx, lines, "\n");
  return 0;
}

}  // namespace trendix::cli
