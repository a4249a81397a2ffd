/*
 * Sends one file to its reader by kind. Text tables are read whole, Selvar files go through
 * LoadResultFile with the request copied into a LoadConfig, and other kinds return only a message.
 * A Selvar load that neither fails nor is cancelled has its index table and key texts moved into
 * the file. Any loaded file can still fail with kOnlyOneRecord when two records are required.
 */
#include "core/results/RunLoad.h"

#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/TextDataReader.h"

namespace trendix {

std::string UnreadableKindMessage(FileType kind, const std::string& path) {
  if (kind == FileType::Pl0) return "File " + path + " is a .PL0 file; this kind of file cannot be read";
  if (kind == FileType::Project) return "File " + path + " is a project file, not a Selvar file or a text table";
  return "File " + path + " cannot be read";
}

RunLoadResult LoadRun(const RunLoadRequest& q, LoadedFile& file, LoadLog& log) {
  RunLoadResult r;
  if (q.kind == FileType::TextTable) {
    // Text tables are read whole, whatever the read mode.
    if (q.progress) q.progress(q.progressBase);
    // A positive code returns at once, with the detail filled in by the reader, and the bar is
    // left at this file's base.
    r.code = ReadTextData(q.path, file, &r.detail);
    if (r.code > 0) return r;
    r.title = file.Title;
    if (q.progress) q.progress(q.progressTop);
  } else if (q.kind != FileType::Selvar) {
    r.message = UnreadableKindMessage(q.kind, q.path);
    return r;
  } else {
    LoadConfig lc;
    lc.path = q.path;
    lc.seekMode = q.seekMode;
    lc.tooBig = q.tooBig;
    lc.skipFirst = q.skipFirst;
    lc.partSizeMB = q.partSizeMB;
    lc.choosePart = q.choosePart;
    lc.progressBase = q.progressBase;
    lc.progressTop = q.progressTop;
    lc.progress = q.progress;
    LoadResult lr = LoadResultFile(lc, file, log);
    if (lr.code > 0) {
      r.code = lr.code;
      return r;
    }
    if (lr.cancelled) {
      r.cancelled = true;
      return r;
    }
    // The title is taken before StoreHeader moves the key texts and index table out of the header.
    r.title = lr.header.Title();
    StoreHeader(std::move(lr.header), file);
    file.FileKind = FileType::Selvar;
    r.partIndex = lr.partIndex;
    r.header = std::move(lr.header);
  }
  if (q.requireTwoRecords && file.Records() < 2) r.code = kOnlyOneRecord;
  return r;
}

}  // namespace trendix
