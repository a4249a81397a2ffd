/*
 * Compares the time axes of two runs and picks the one that ends first as the common axis for
 * compare mode.
 */
#include "session/CompareTimes.h"

#include <cmath>

#include "results/ErrorCodes.h"

namespace trendix {

TimeCheck CheckSameTime(const ReArray& t1, const ReArray& t2) {
  TimeCheck r;
  if (t1.size() < 2 || t2.size() < 2) {
    r.SameTime = false;
    r.code = kOnlyOneRecord;
    return r;
  }
  // Start, count and end are checked first, so unlike axes are rejected before the pairwise loop.
  if (std::fabs(t1.front() - t2.front()) > kTimeTolerance || t1.size() != t2.size() ||
      std::fabs(t1.back() - t2.back()) > kTimeTolerance) {
    r.SameTime = false;
    return r;
  }
  for (size_t k = 0; k < t1.size(); ++k)
    if (std::fabs(t1[k] - t2[k]) > kTimeTolerance) {
      r.SameTime = false;
      break;
    }
  return r;
}

void SplitCommonTime(const ReArray& t1, const ReArray& t2, ReArray& commonTime, ReArray& otherTime) {
  // With either axis empty the first is taken as common; axes ending at 10 and 8 make the second
  // common.
  const bool firstEndsLater = !t1.empty() && !t2.empty() && t1.back() - t2.back() > kTimeTolerance;
  commonTime = firstEndsLater ? t2 : t1;
  otherTime = firstEndsLater ? t1 : t2;
}

}  // namespace trendix
