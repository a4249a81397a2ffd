/*
 * Loads command-line inputs the way the viewer does. CheckInput chooses the error number by file
 * kind before opening. LoadForCli runs the shared loader, turns a positive result code into
 * CodedError and labels the file's layout. The remaining helpers check the time axis and build the
 * one-file catalogue.
 */
#include "CliFiles.h"

#include <filesystem>

#include "core/analysis/TimeAxes.h"
#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/RunLoad.h"

namespace trendix::cli {

void CheckInput(const std::string& path) {
  // Text tables and Selvar files report an unreadable input under different error numbers.
  CheckInputFile(path, FileKind(path) == FileType::TextTable ? kDatAccessError : kSelvarAccessError);
}

CliFile LoadForCli(const std::string& path, bool seek) {
  CheckInput(path);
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
  // Only a positive code is a failure.
  if (r.code > 0) throw CodedError(r.code, r.detail);
  out.header = std::move(r.header);
  // The checks run in order: text first, then an old segmented file, then a zero marker length for
  // plain binary.
  out.layout = q.kind == FileType::TextTable ? "text"
               : out.file.OldSegmented       ? "oldfortran"
               : out.file.MarkerLen == 0     ? "binary"
                                             : "unformatted";
  return out;
}

void RequireTimeAxis(const LoadedFile& f) {
  const std::string problem = TimeAxisProblem(f.Time);
  if (!problem.empty()) throw FileError(f.path, "Invalid time axis: " + problem);
}

Catalogue CatalogueOf(const CliFile& c) { return BuildCatalogue(false, c.file); }

}  // namespace trendix::cli
