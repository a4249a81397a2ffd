#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace trendix {

class LoadLog;

// The Options read mode (item index of the "Read mode" group).
enum class ReadModeOption { Total = 0, Seek = 1, Auto = 2 };

struct ReadModeSettings {
  ReadModeOption mode = ReadModeOption::Seek;
  int sizeLimitMB = 1536;  // 256..1536 in steps of 256
};

int PartSizeMB(int sizeLimitMB);

struct ReadModeDecision {
  bool SeekMode = false;
  bool FileTooBig = false;
  int code = 0;
  // Old segmented files found (file 1, file 2): such a file enables "Convert...".
  bool oldSegmented[2] = {false, false};
  int w[2] = {0, 0};
  int layoutCode[2] = {0, 0};
  // The decision switched the Options read mode to total.
  bool switchedToTotal = false;
};

// Date and time text of a file's modification time: short date, then time;
// the time is left out at exactly midnight.
std::string FileDateText(std::time_t t);

// Decides the read mode of a load of one or two files and writes its log
// lines. settings.mode may change to total (old segmented file in seek mode).
ReadModeDecision DecideReadMode(const std::vector<std::string>& paths, ReadModeSettings& settings, LoadLog& log);

// The split of a too-big file into parts.
struct PartPlan {
  int64_t parts = 1;
  int64_t recordsPerPart = 0;
  int64_t recordCount = 0;
  std::vector<std::string> labels;  // "Part1 0 - 12.5 sec."
};

// Part arithmetic of a too-big file.
int64_t PartCount(int64_t fileSize, int partSizeMB);
int64_t RecordsPerPart(int64_t recordCount, int64_t fileSize, int partSizeMB);

// The parts with their labels; the end time of each part but the last is
// read from the file.
PartPlan PlanFileParts(const std::string& path, int w, int64_t fileSize, int64_t recordCount, double startTime,
                       double finalTime, int partSizeMB);

// FirstRec and LastRec of a chosen part (-1: the first part's records).
void PartRecords(const PartPlan& plan, int partIndex, int64_t& firstRec, int64_t& lastRec);

}  // namespace trendix
