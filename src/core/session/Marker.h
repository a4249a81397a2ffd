#pragma once
#include <span>
#include <string>
#include <vector>

namespace trendix {

// Where the time marker stands: an index into each file's time axis, and
// which file has a sample at the shown time (compare mode).
struct MarkPos {
  int idx1 = 0, idx2 = 0;
  bool valid1 = true, valid2 = true;
  double time = 0;  // the time shown
  int index = 0;    // the point number shown
};

// Compare mode, different time axes: the sample of each file nearest to t;
// both valid when they lie within 1e-5 of each other, otherwise the file
// nearer to t (file 2 on a tie).
MarkPos NearestPair(std::span<const double> time1, std::span<const double> time2, double t);

// The marker snapped to the data at time t.
// One file: TimeIndex on time1. Compare on one axis (sameTime): the index
// on `other`, clamped per file (a clamped file loses its sample). Compare
// otherwise: NearestPair.
MarkPos SnapMarker(bool compare, bool sameTime, std::span<const double> time1, std::span<const double> time2,
                   std::span<const double> other, double t);

// Compare mode, different time axes: one step left or right over the
// merged time points of both files, starting at `from`.
MarkPos StepPair(std::span<const double> time1, std::span<const double> time2, const MarkPos& from, bool right);

// What the marker and the value list show.
struct MarkerState {
  MarkPos pos;
  bool lineShown = false;    // the marker line is drawn
  bool listWanted = false;   // the value list is to be shown
  bool ExpFormat = false;    // the format button is pressed
  std::vector<bool> VisibleSaved;  // [0]: solo view on; [r]: row r was visible
  int CompareLine = 1;       // the compare curve "Line properties" acts on
};

// One row of the value grid (row r shows slot r).
struct ValueRow {
  int slot = 0;
  std::string star;   // "*" while the line is visible, " " while hidden
  std::string name;
  std::string value;  // formatted, "********" for a compare file without a sample
  unsigned color = 0;  // 0x00BBGGRR
};

}  // namespace trendix
