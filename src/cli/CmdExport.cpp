/*
 * Runs the export subcommand, which writes chosen columns of one file to the table named by -o.
 * With no --param, every catalogue column goes in column order. Otherwise each name is matched
 * exactly, its first matching column is taken and an unknown name is an error. The format, shift
 * and time-clip options are gathered into a FileTableRequest for ExportSingleTable.
 */
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "core/output/FileExport.h"

namespace trendix::cli {

int RunExport(const Args& args) {
  CliArgs a(args, {"--grapher", "--seek"}, {"-o", "--param", "--shift", "--from", "--to"});
  if (a.Positional().size() != 1) throw UsageError("export needs one FILE");
  if (!a.Has("-o")) throw UsageError("export needs -o OUT");
  const std::string path = a.Positional()[0];
  const CliFile c = LoadStreamed(path);
  const Catalogue cat = CatalogueOf(c);

  FileTableRequest req;
  const std::vector<std::string> params = a.Values("--param");
  if (params.empty()) {
    for (int col = 0; col < cat.ParCount; ++col) req.columns.push_back(col);
  } else {
    for (const std::string& p : params) {
      int found = -1;
      for (int col = 0; col < cat.ParCount && found < 0; ++col)
        if (cat.ParName[static_cast<size_t>(col)] == p) found = col;
      if (found < 0) throw std::runtime_error("no parameter named " + p + " in " + path);
      req.columns.push_back(found);
    }
  }
  for (int col : req.columns) req.spec.names.emplace_back(cat.ParName[static_cast<size_t>(col)]);
  req.spec.grapher = a.Flag("--grapher");
  // tauShiftOn records whether --shift was given at all, so an explicit shift of 0 is kept apart
  // from no shift.
  req.spec.tauShiftOn = a.Has("--shift");
  req.spec.tauShift = a.Real("--shift", 0.0);
  // Clipping is on when either bound is given. A missing bound stays infinite, so --from 5 alone
  // keeps the whole tail from 5 on.
  req.clip = a.Has("--from") || a.Has("--to");
  req.lo = a.Real("--from", -std::numeric_limits<double>::infinity());
  req.hi = a.Real("--to", std::numeric_limits<double>::infinity());
  const std::string out = a.Value("-o");
  // Writing the table truncates its target: never let that be the run it reads.
  std::error_code ec;
  // The error_code overload does not throw. When out does not exist yet it yields false, and the
  // export goes ahead.
  if (std::filesystem::equivalent(path, out, ec)) throw UsageError("the table " + out + " would overwrite " + path);
  ExportSingleTable(out, c.file, req);
  std::cout << "wrote " << out << ": " << req.columns.size() << " parameters\n";
  return 0;
}

}  // namespace trendix::cli
