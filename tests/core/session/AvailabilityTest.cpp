/*
 * Checks CommandAvailability, which turns an AvailabilityState of session flags into an
 * Availability of enable bits, one per command. Each test builds a state, queries it, then changes
 * one flag at a time and queries again, so each expectation shows how that one flag gates
 * commands. Loaded builds the usual starting point, a named and loaded file.
 */
#include <gtest/gtest.h>

#include "core/session/Availability.h"

namespace trendix {
namespace {

// Builds the state of a named, loaded file; switching between relative and absolute scale is
// allowed only outside compare mode.
AvailabilityState Loaded(bool compare, int curves) {
  AvailabilityState s;
  s.fileNamed = true;
  s.loaded = true;
  s.compareMode = compare;
  s.curveCount = curves;
  s.sortAllowed = true;
  s.relAbsAllowed = !compare;
  s.logDecAllowed = true;
  return s;
}

TEST(Availability, NothingLoaded) {
  // A default state, with nothing named or loaded, leaves only opening, comparing and exiting on.
  const Availability start = CommandAvailability({});
  EXPECT_TRUE(start.OpenFile && start.Compare && start.Exit);
  EXPECT_FALSE(start.Refresh || start.Convert || start.SaveProject || start.UnCheckAll || start.Search ||
               start.CmdPanel || start.SaveAllPlots || start.SaveAllData || start.FftRms || start.Movie ||
               start.SortAbc || start.RelAbs || start.LogDec || start.PlotCommands || start.ParameterList);
  AvailabilityState named;
  named.fileNamed = true;  // a command-line file before its load, or after a failed one with the name kept
  EXPECT_TRUE(CommandAvailability(named).Refresh);
  // While a load is running, Refresh turns off but OpenFile stays on.
  named.loading = true;
  const Availability busy = CommandAvailability(named);
  EXPECT_FALSE(busy.Refresh);
  EXPECT_TRUE(busy.OpenFile);
}

TEST(Availability, OneFileWithAndWithoutCurves) {
  // With no curves drawn, the commands that need a plotted curve (plot commands, log decrement,
  // save-as data) stay off, while the list-level commands are already on.
  AvailabilityState s = Loaded(false, 0);
  Availability a = CommandAvailability(s);
  EXPECT_TRUE(a.Refresh && a.SaveProject && a.UnCheckAll && a.Search && a.CmdPanel && a.SaveAllPlots &&
              a.SaveAllData && a.SortAbc && a.RelAbs);
  EXPECT_FALSE(a.FftRms || a.Convert || a.Movie || a.PlotCommands || a.LogDec || a.SaveAsData);
  s.curveCount = 2;
  a = CommandAvailability(s);
  EXPECT_TRUE(a.PlotCommands && a.SaveAsData && a.LogDec);
  s.relScale = true;  // relative scale: no log axis
  EXPECT_FALSE(CommandAvailability(s).LogDec);
  s.relScale = false;
  s.logScale = true;  // log axis: no relative scale
  EXPECT_FALSE(CommandAvailability(s).RelAbs);
  s.logDecAllowed = false;
  EXPECT_FALSE(CommandAvailability(s).LogDec);
  // Convert and Movie turn on once their own allowed flags are set.
  s.convertAllowed = s.movieAllowed = true;
  a = CommandAvailability(s);
  EXPECT_TRUE(a.Convert && a.Movie);
}

TEST(Availability, CompareFollowsTheTimeAxes) {
  // Compare mode with two curves and sameTime at its default: the data saves and FFT/RMS are on,
  // while relative scale, Convert and Movie are off.
  AvailabilityState s = Loaded(true, 2);
  Availability a = CommandAvailability(s);
  EXPECT_TRUE(a.FftRms && a.SaveAllData && a.SaveAsData && a.PlotCommands);
  EXPECT_FALSE(a.RelAbs || a.Convert || a.Movie);
  // Different time axes in compare mode turn off the data saves, and Convert even with
  // convertAllowed set; plot saving and plot commands remain.
  s.sameTime = false;
  s.convertAllowed = true;
  a = CommandAvailability(s);
  EXPECT_FALSE(a.SaveAllData || a.SaveAsData || a.Convert);
  EXPECT_TRUE(a.SaveAllPlots && a.PlotCommands);
  EXPECT_TRUE(a.FftRms);  // graded resampled
  s.sortAllowed = false;  // the intersection is smaller than either list
  EXPECT_FALSE(CommandAvailability(s).SortAbc);
}

}  // namespace
}  // namespace trendix
