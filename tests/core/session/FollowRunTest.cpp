/*
 * Tests the helpers that follow a growing run file. FileStamp takes a snapshot of the file, and
 * NextFollowStep compares an earlier stamp with a newer one to choose None, Refresh or Reload.
 * FollowTimeWindow extends the shown time window as new data arrives, and SimulationRate gives a
 * guarded ratio.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "core/session/FollowRun.h"

namespace trendix {
namespace {

TEST(FollowRun, StepFromWhatChangedOnDisk) {
  // The stamp fields are existence, device, file identity and size, and the cases change them one
  // by one.
  const FileStamp base{true, 1, 10, 1000};
  struct Case {
    const char* what;
    FileStamp now;
    FollowStep step;
  } cases[] = {
      {"unchanged", {true, 1, 10, 1000}, FollowStep::None},
      {"grew", {true, 1, 10, 1800}, FollowStep::Refresh},
      {"shrank", {true, 1, 10, 500}, FollowStep::Reload},
      {"replaced by rename", {true, 1, 11, 1800}, FollowStep::Reload},
      {"other device", {true, 2, 10, 1000}, FollowStep::Reload},
      {"gone for the moment", {false, 0, 0, 0}, FollowStep::None},
  };
  // Only growth with the same device and identity means Refresh; a shrink or a new identity means
  // Reload; a file that is gone for now waits with None rather than reloading.
  for (const Case& c : cases) EXPECT_EQ(NextFollowStep(base, c.now), c.step) << c.what;
  EXPECT_EQ(NextFollowStep(FileStamp{}, base), FollowStep::Reload) << "appeared";
}

TEST(FollowRun, StampsARealFileAndItsReplacement) {
  test::TempDir dir;
  const std::string path = dir.Path("run.res");
  std::ofstream(path) << "abc";
  const FileStamp a = StampOf(path);
  EXPECT_TRUE(a.exists);
  EXPECT_EQ(a.size, 3);
  std::ofstream(path, std::ios::app) << "def";
  EXPECT_EQ(NextFollowStep(a, StampOf(path)), FollowStep::Refresh);
  std::ofstream(dir.Path("new.res")) << "abcdefgh";
  // The rename puts a new file in place, so the identity changes and a Reload follows even though
  // the size grew.
  std::filesystem::rename(dir.Path("new.res"), path);
  EXPECT_EQ(NextFollowStep(a, StampOf(path)), FollowStep::Reload);
  EXPECT_FALSE(StampOf(dir.Path("none")).exists);
  EXPECT_FALSE(StampOf(dir.Dir().string()).exists);  // a folder is no run
}

TEST(FollowRun, TimeWindowFollowsTheEndOnly) {
  struct Case {
    const char* what;
    TimeWindow shown;
    double lastBefore, lastNow;
    TimeWindow expect;
  } cases[] = {
      {"whole run follows", {0, 100}, 100, 120, {0, 120}},
      {"zoomed on the end follows", {80, 100}, 100, 120, {80, 120}},
      {"nice maximum past the end follows", {0, 105}, 101, 130, {0, 130}},
      {"zoomed elsewhere stays", {10, 40}, 100, 120, {10, 40}},
      {"nothing new stays", {0, 100}, 100, 100, {0, 100}},
  };
  for (const Case& c : cases) {
    // The window follows only when its maximum had reached the previous last time (100 ≥ 100, 105
    // ≥ 101). The maximum then moves to the new last time and the minimum stays, while a window
    // ending earlier is left alone.
    const TimeWindow w = FollowTimeWindow(c.shown, c.lastBefore, c.lastNow);
    EXPECT_DOUBLE_EQ(w.min, c.expect.min) << c.what;
    EXPECT_DOUBLE_EQ(w.max, c.expect.max) << c.what;
  }
  // The first argument divided by the second, so 5/2 = 2.5; a zero divisor or a negative first
  // argument gives 0.
  EXPECT_DOUBLE_EQ(SimulationRate(5, 2), 2.5);
  EXPECT_DOUBLE_EQ(SimulationRate(5, 0), 0);
  EXPECT_DOUBLE_EQ(SimulationRate(-1, 1), 0);
}

}  // namespace
}  // namespace trendix
