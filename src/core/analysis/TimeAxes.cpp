/*
 * Decides whether two runs share a time axis within an absolute tolerance of 1e-5, and takes the
 * axis of the run that ends first as the common one. CompareTimeAxes relies on SameTimeAxes and
 * returns early when either axis is too short. TimeAxisProblem separately reports the first bad
 * time of a single axis.
 */
#include "core/analysis/TimeAxes.h"

#include <cmath>

#include "core/results/ErrorCodes.h"
#include "core/util/NumberFormat.h"

namespace trendix {

const char* const kTimeAxesDifferLine = ">> <dt_out> not equal. FFT switched off.";

namespace {

// The tolerance is absolute: times near 1e6 need the same 1e-5 agreement as times near 0.
constexpr double kTimeTolerance = 1e-5;

bool Close(double x, double y) { return std::fabs(x - y) <= kTimeTolerance; }

}  // namespace

bool SameTimeAxes(const ReArray& time1, const ReArray& time2, int& code) {
  code = 0;
  if (time1.size() < 2 || time2.size() < 2) {
    code = kOnlyOneRecord;
    return false;
  }
  // The ends and the count are checked before the full loop, e.g. 0..10 against 0..10.00002 fails
  // at the last time without the loop.
  if (!Close(time1.front(), time2.front()) || time1.size() != time2.size() || !Close(time1.back(), time2.back()))
    return false;
  for (size_t i = 0; i < time1.size(); ++i)
    if (!Close(time1[i], time2[i])) return false;
  return true;
}

TimeAxes CompareTimeAxes(const ReArray& time1, const ReArray& time2) {
  TimeAxes t;
  t.SameTime = SameTimeAxes(time1, time2, t.code);
  // A too-short axis leaves CommonTime and OtherTime empty; returning here keeps back() away from
  // an axis that may be empty.
  if (t.code != 0) return t;
  // Example: run 1 ends at 10 and run 2 at 9.5, so 0.5 > 1e-5 and CommonTime is run 2's axis; ends
  // within 1e-5 keep run 1's.
  const bool firstEndsLater = time1.back() - time2.back() > kTimeTolerance;
  t.CommonTime = firstEndsLater ? time2 : time1;
  t.OtherTime = firstEndsLater ? time1 : time2;
  return t;
}

std::string TimeAxisProblem(const ReArray& time) {
  for (size_t r = 0; r < time.size(); ++r) {
    if (!std::isfinite(time[r]))
      return "the time of record " + std::to_string(r + 1) + " is not finite (" + FormatGeneral(time[r]) + ")";
    // The finite check comes first, so a NaN never reaches this comparison; the strict < lets
    // equal neighbours through.
    if (r > 0 && time[r] < time[r - 1])
      return "the times do not increase: record " + std::to_string(r + 1) + " (" + FormatGeneral(time[r]) +
             ") lies before record " + std::to_string(r) + " (" + FormatGeneral(time[r - 1]) + ")";
  }
  return {};
}

}  // namespace trendix
