#include "CliFiles.h"

#include <filesystem>

#include "core/analysis/TimeAxes.h"
#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/TextDataReader.h"

namespace trendix::cli {

void CheckInput(const std::string& path) {
  CheckInputFile(path, FileKind(path) == FileType::TextTable ? kDatAccessError : kSelvarAccessError);
}

CliFile LoadForCli(const std::string& path, bool seek) {
  CheckInput(path);
  CliFile out;
  if (FileKind(path) == FileType::TextTable) {
    std::string detail;
    const int code = ReadTextData(path, out.file, &detail);
    if (code > 0) throw CodedError(code, detail);
    out.layout = "text";
    if (out.file.Records() < 2) throw CodedError(kOnlyOneRecord);
    return out;
  }
  LoadLog log;
  LoadConfig config;
  config.path = path;
  // The converted copy of an old segmented file lives only while it loads,
  // so such a file is always held in memory.
  const LayoutInfo li = DetectLayout(path);
  config.seekMode = seek && !(li.code == 0 && li.oldSegmented);
  const LoadResult r = LoadResultFile(config, out.file, log);
  if (r.code > 0) throw CodedError(r.code);
  out.header = r.header;
  StoreHeader(r.header, out.file);
  out.layout = out.file.OldSegmented ? "oldfortran" : out.file.MarkerLen == 0 ? "binary" : "unformatted";
  if (out.file.Records() < 2) throw CodedError(kOnlyOneRecord);
  return out;
}

void RequireTimeAxis(const LoadedFile& f) {
  const std::string problem = TimeAxisProblem(f.Time);
  if (!problem.empty()) throw FileError(f.path, "Invalid time axis: " + problem);
}

Catalogue CatalogueOf(const CliFile& c) { return BuildCatalogue(false, c.file); }

}  // namespace trendix::cli
