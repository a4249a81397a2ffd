#pragma once
#include <cstdint>
#include <string>

namespace trendix {

// Following a run while the simulation writes it: what changed on disk since
// the last load, and what the time axis shows afterwards.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
};

FileStamp StampOf(const std::string& path);

enum class FollowStep {
  None,     // nothing new (or the file is gone for the moment)
  Refresh,  // the file grew: refresh, keeping the view
  Reload,   // the file shrank or another file took its name: load it anew
};

FollowStep NextFollowStep(const FileStamp& loaded, const FileStamp& now);

struct TimeWindow {
  double min = 0, max = 1;
};

// The time axis after a refresh: a view that reached the last time of the run
// follows it to the new end; a view the user put elsewhere stays.
TimeWindow FollowTimeWindow(TimeWindow shown, double lastBefore, double lastNow);

// Simulated seconds per wall-clock second; 0 when nothing can be said.
double SimulationRate(double simulatedSeconds, double wallSeconds);

}  // namespace trendix
