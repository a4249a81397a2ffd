#pragma once
#include "results/Common.h"

namespace trendix {

// Two times closer than this are the same time point.
constexpr double kTimeTolerance = 1e-5;

struct TimeCheck {
  bool SameTime = true;
  int code = 0;  // 113 when a file holds fewer than two records
};

// Both time axes start, end and step together (every pair within 1e-5, the
// same record count).
TimeCheck CheckSameTime(const ReArray& time1, const ReArray& time2);

// The axis that ends first (by more than 1e-5) is the common one; the other
// is kept beside it.
void SplitCommonTime(const ReArray& time1, const ReArray& time2, ReArray& commonTime, ReArray& otherTime);

}  // namespace trendix
