#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/analysis/CompareRun.h"
#include "core/results/Catalogue.h"
#include "core/results/Common.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// Everything a successful open, compare or refresh leaves behind: the data
// of one or two files, their catalogues, the parameter list maps and the
// facts the window's commands depend on. Lives until the next load.
struct SessionData {
  bool CompareMode = false;
  bool SeekMode = false;
  LoadedFile File1, File2;
  Catalogue Cat1, Cat2;
  ListMaps Maps;
  ListState List;  // ParColor, ParScale, SlotPar, RowPar1, RowPar2

  bool SameTime = true;
  bool SameLists = true;
  ReArray CommonTime, OtherTime;  // compare: the shorter axis and the other one
  double Tau0_1 = 0, Tau0_2 = 0;  // first times before any shift
  double AverageStep = 0;
  int PartIndex = -1;
  // Compare: the grades of "FFT and RMS..." once they have been computed.
  std::optional<CompareRunResult> Criteria;

  // What the load decided about commands (the availability table reads them).
  bool ConvertAllowed = false;  // one old segmented Selvar file or a text table
  bool RelAbsAllowed = false;   // one Selvar file
  bool SortAllowed = true;      // compare: both files hold the same parameters
  bool MovieAllowed = false;    // profiles, values held in memory
  bool TauBoxDisabled = false;  // compare: start times already equal

  const LoadedFile& File(int n) const { return n == 2 ? File2 : File1; }
  int32_t ListCount() const { return Maps.ListCount; }
};

}  // namespace trendix
