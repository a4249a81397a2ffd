#include "CliFiles.h"

#include <filesystem>

#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/RunLoad.h"

namespace trendix::cli {

CliFile LoadForCli(const std::string& path, bool seek) {
  if (!std::filesystem::exists(path)) throw CodedError(kSelvarMissing);
  CliFile out;
  RunLoadRequest q;
  q.path = path;
  // Text tables (".dat", ".txt") are read whole; every other name is taken
  // for a Selvar file.
  q.kind = FileKind(path) == FileType::TextTable ? FileType::TextTable : FileType::Selvar;
  q.seekMode = seek;
  q.requireTwoRecords = true;
  LoadLog log;
  RunLoadResult r = LoadRun(q, out.file, log);
  if (r.code > 0) throw CodedError(r.code, r.detail);
  out.header = std::move(r.header);
  out.layout = q.kind == FileType::TextTable ? "text"
               : out.file.OldSegmented       ? "oldfortran"
               : out.file.MarkerLen == 0     ? "binary"
                                             : "unformatted";
  return out;
}

Catalogue CatalogueOf(const CliFile& c) { return BuildCatalogue(false, c.file); }

}  // namespace trendix::cli
