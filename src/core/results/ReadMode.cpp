/*
 * Decides whether a load reads its data whole (total) or one column at a time on demand (seek),
 * and splits a too-big file into parts for a total load. DecideReadMode compares the file size, or
 * the sum of two sizes, with the limit in MiB and probes each file's layout. It may switch seek on
 * in Auto mode, or switch it off for a single old segmented file, writing that change back into
 * the settings and the log. PartCount, RecordsPerPart and PartRecords divide the records evenly by
 * byte share, and PlanFileParts reads each boundary time from the file for the part labels.
 */
#include "core/results/ReadMode.h"

#include <sys/stat.h>

#include <cmath>

#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/SelvarReader.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"

namespace trendix {

// A limit of 1536 gives 1024 MB parts; every other limit is used unchanged as the part size.
int PartSizeMB(int sizeLimitMB) { return sizeLimitMB == 1536 ? 1024 : sizeLimitMB; }

std::string FileDateText(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  // A time of exactly 00:00:00 local time prints as day.month.year alone; any other time adds
  // hours, minutes and seconds.
  if (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0)
    std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
  else
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

namespace {

std::time_t ModificationTime(const std::string& path) {
  struct stat st{};
  // A failing stat becomes a FileError, so the log never gets a date from an unreadable file.
  if (::stat(path.c_str(), &st) != 0) throw FileError(path, "Cannot examine file");
  return st.st_mtime;
}

}  // namespace

ReadModeDecision DecideReadMode(const std::vector<std::string>& paths, ReadModeSettings& settings, LoadLog& log) {
  ReadModeDecision d;
  const int64_t limit = int64_t{settings.sizeLimitMB} * 1048576;
  d.SeekMode = settings.mode == ReadModeOption::Seek;
  if (paths.size() == 1) {
    const int64_t size = FileSizeOf(paths[0]);
    d.FileTooBig = size > limit;
    const LayoutInfo li = DetectLayout(paths[0]);
    // A layout that carries an error code never counts as old segmented, whatever its flag says.
    d.oldSegmented[0] = li.code == 0 && li.oldSegmented;
    d.w[0] = li.w;
    d.layoutCode[0] = li.code;
    // An old segmented file cannot be read in seek mode, so an explicit Seek, or an Auto that a
    // too-big file would push into seek, falls back to total and the option itself is rewritten.
    if (d.oldSegmented[0] &&
        (settings.mode == ReadModeOption::Seek || (settings.mode == ReadModeOption::Auto && d.FileTooBig))) {
      d.SeekMode = false;
      settings.mode = ReadModeOption::Total;
      d.switchedToTotal = true;
      log.Add(">> Seek mode switched off.");
    }
    if (d.FileTooBig && settings.mode == ReadModeOption::Auto && !d.oldSegmented[0]) {
      d.SeekMode = true;
      log.Add(">> Seek mode switched on.");
    }
    log.Add(">> FileSize = " + std::to_string(RoundToInt(static_cast<double>(size) / 1048576.0)) + " MBytes");
    log.Add(">> FileDate = " + FileDateText(ModificationTime(paths[0])));
    return d;
  }
  // With two files the limit applies to their combined size; paths after the second are not looked
  // at.
  const int64_t total = FileSizeOf(paths[0]) + FileSizeOf(paths[1]);
  d.FileTooBig = total > limit;
  for (int i = 0; i < 2; ++i) {
    const LayoutInfo li = DetectLayout(paths[static_cast<size_t>(i)]);
    d.oldSegmented[i] = li.code == 0 && li.oldSegmented;
    d.w[i] = li.w;
    d.layoutCode[i] = li.code;
  }
  const bool anyOld = d.oldSegmented[0] || d.oldSegmented[1];
  // Unlike a single file, a pair does not fall back to total: an old segmented file in a load
  // bound for seek ends the decision with kOldFortranInSeek and writes no log line.
  if (anyOld && (settings.mode == ReadModeOption::Seek || (settings.mode == ReadModeOption::Auto && d.FileTooBig))) {
    d.code = kOldFortranInSeek;
    return d;
  }
  if (d.FileTooBig && settings.mode == ReadModeOption::Auto) {
    d.SeekMode = true;
    log.Add(">> Seek mode switched on.");
  }
  // A too-big pair left in total mode (an explicit Total) is refused here instead of being split
  // into parts.
  if (d.FileTooBig && !d.SeekMode) d.code = kFileTooBig;
  return d;
}

namespace {

std::string PartTime(double t) { return FormatGeneral(RoundHalfEven(t * 100000.0) / 100000.0); }

}  // namespace

// Whole MiB of the file, divided by the part size, plus one: a 2,500 MiB file with 1024 MB parts
// gives 2 + 1 = 3 parts.
int64_t PartCount(int64_t fileSize, int partSizeMB) { return fileSize / 1048576 / partSizeMB + 1; }

int64_t RecordsPerPart(int64_t recordCount, int64_t fileSize, int partSizeMB) {
  if (fileSize <= 0) return 0;
  // The record share of partSizeMB MiB: 10,001 records in 2,048 MiB with 1024 MB parts gives
  // 10,000 / 2,048 * 1,024 = 5,000 records per part.
  return RoundToInt(static_cast<double>(recordCount - 1) / static_cast<double>(fileSize) * 1048576.0 * partSizeMB);
}

PartPlan PlanFileParts(const std::string& path, int w, int64_t fileSize, int64_t recordCount, double startTime,
                       double finalTime, int partSizeMB) {
  PartPlan plan;
  plan.recordCount = recordCount;
  plan.parts = PartCount(fileSize, partSizeMB);
  plan.recordsPerPart = RecordsPerPart(recordCount, fileSize, partSizeMB);
  // s holds the previous part's end time and step holds the record spacing read with it, so each
  // later part starts one step past the previous end.
  double s = startTime, step = 0;
  for (int64_t p = 0; p < plan.parts; ++p) {
    const std::string start = PartTime(s + step);
    double end = finalTime;
    if (p < plan.parts - 1) {
      // The last record of part p: with 5,000 records per part, p = 1 ends at record 9,999, whose
      // time is read from the file.
      const int64_t last = p * plan.recordsPerPart + plan.recordsPerPart - 1;
      end = ReadRecordTime(path, w, last, step);
      s = end;
    }
    plan.labels.push_back("Part" + std::to_string(p + 1) + " " + start + " - " + PartTime(end) + " sec.");
  }
  return plan;
}

void PartRecords(const PartPlan& plan, int partIndex, int64_t& firstRec, int64_t& lastRec) {
  if (partIndex < 0) {
    // No part chosen: the first part's records.
    firstRec = 0;
    lastRec = plan.recordsPerPart - 1;
    return;
  }
  firstRec = partIndex * plan.recordsPerPart;
  lastRec = (partIndex + 1) * plan.recordsPerPart - 1;
  if (partIndex + 1 == plan.parts) lastRec = plan.recordCount - 1;
}

}  // namespace trendix
