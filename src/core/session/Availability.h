#pragma once

namespace trendix {

// The situation the main window's commands depend on.
struct AvailabilityState {
  bool fileNamed = false;  // a file was chosen, named on the command line or dropped
  bool loading = false;    // a load is running: only the always-available commands stay
  bool loaded = false;     // the last load succeeded
  bool compareMode = false;
  int curveCount = 0;
  bool sameTime = true;
  bool convertAllowed = false;
  bool movieAllowed = false;
  bool sortAllowed = false;
  bool relAbsAllowed = false;  // one Selvar file loaded
  bool logDecAllowed = false;  // the curve rules let the log scale be chosen
  bool relScale = false;       // "Rel/Abs" ticked
  bool logScale = false;       // "Log/Dec" ticked
};

// Which commands of the main window can be used.
struct Availability {
  bool OpenFile = true, Compare = true, Exit = true;  // always
  bool Refresh = false;
  bool Convert = false;
  bool SaveProject = false;  // "Save Project...", the "Save project" button
  bool UnCheckAll = false;
  bool Search = false;
  bool CmdPanel = false;
  bool SaveAllPlots = false;
  bool SaveAllData = false;
  bool FftRms = false;
  bool Movie = false;
  bool SortAbc = false;
  bool RelAbs = false;
  bool LogDec = false;
  bool PlotCommands = false;  // the commands SwitchButtons switches
  bool SaveAsData = false;    // "Save as data ..." and the data button
  bool ParameterList = false;
};

// The one place that decides what is enabled.
Availability CommandAvailability(const AvailabilityState& s);

}  // namespace trendix
