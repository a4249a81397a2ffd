/*
 * Compares file stamps taken at the last load and now to decide whether a followed run file needs
 * nothing, a refresh or a full reload. StampOf reads the identity and size that NextFollowStep
 * compares. FollowTimeWindow carries a time window that ended at the old last time to the new one.
 */
#include "core/session/FollowRun.h"

#include <sys/stat.h>

#include <cmath>

namespace trendix {

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  struct stat st {};
  // A failed stat or a path that is not a regular file gives the default stamp, with exists false.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.exists = true;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<int64_t>(st.st_size);
  return s;
}

FollowStep NextFollowStep(const FileStamp& loaded, const FileStamp& now) {
  if (!now.exists) return FollowStep::None;  // a writer may be between delete and create
  // A different device or inode means another file now has the name; a smaller size on the same
  // file means it was cut.
  if (!loaded.exists || now.device != loaded.device || now.inode != loaded.inode || now.size < loaded.size)
    return FollowStep::Reload;
  return now.size > loaded.size ? FollowStep::Refresh : FollowStep::None;
}

TimeWindow FollowTimeWindow(TimeWindow shown, double lastBefore, double lastNow) {
  // "At the end" allows for the rounding of a nice axis maximum.
  const double span = shown.max - shown.min;
  const bool atEnd = shown.max >= lastBefore - 1e-9 * std::max(1.0, std::fabs(span));
  if (!atEnd || !(lastNow > shown.max)) return shown;
  return {shown.min, lastNow};
}

double SimulationRate(double simulatedSeconds, double wallSeconds) {
  if (!(wallSeconds > 0) || !std::isfinite(simulatedSeconds) || simulatedSeconds < 0) return 0;
  return simulatedSeconds / wallSeconds;
}

}  // namespace trendix
