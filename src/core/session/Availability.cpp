/*
 * Derives the enabled state of the main window's commands from one snapshot. During a load only
 * the always-available commands remain, Refresh needs a named file, and the rest need a successful
 * load.
 */
#include "core/session/Availability.h"

namespace trendix {

Availability CommandAvailability(const AvailabilityState& s) {
  Availability a;
  if (s.loading) return a;
  a.Refresh = s.fileNamed;
  if (!s.loaded) return a;
  const bool drawn = s.curveCount > 0;
  a.Convert = s.convertAllowed && !s.compareMode;
  a.SaveProject = a.UnCheckAll = a.Search = a.CmdPanel = true;
  a.SaveAllPlots = true;
  a.SaveAllData = !s.compareMode || s.sameTime;
  // Runs of other time steps are graded resampled (the dialog offers it).
  a.FftRms = s.compareMode;
  a.Movie = s.movieAllowed && !s.compareMode;
  a.SortAbc = s.sortAllowed;
  // Rel/Abs and Log/Dec exclude each other: each is disabled while the other scale is ticked.
  a.RelAbs = s.relAbsAllowed && !s.compareMode && !s.logScale;
  a.LogDec = drawn && s.logDecAllowed && !s.relScale;
  a.PlotCommands = drawn;
  a.SaveAsData = drawn && (!s.compareMode || s.sameTime);
  a.ParameterList = true;
  return a;
}

}  // namespace trendix
