#pragma once
#include <string>

#include "core/results/Common.h"

namespace trendix {

// The log line of a compare whose time axes differ.
extern const char* const kTimeAxesDifferLine;  // ">> <dt_out> not equal. FFT switched off."

// How the time axes of two compared files relate.
struct TimeAxes {
  int code = 0;          // 113 when either file has fewer than two records
  bool SameTime = true;  // same count and every pair of times within 1e-5
  ReArray CommonTime;    // the axis of the file whose last time comes first
  ReArray OtherTime;     // the other file's axis
};

// What is wrong with a file's time axis, "" when nothing is: a time that
// is not finite, or one that falls below the time before it, named by its
// record (1-based). Equal neighbours are allowed.
std::string TimeAxisProblem(const ReArray& time);

// SameTime: the first times, the record counts, the last times and then
// every pair of times from the start agree (times within 1e-5).
bool SameTimeAxes(const ReArray& time1, const ReArray& time2, int& code);

// CommonTime is file 2's axis when file 1 ends more than 1e-5 after file 2,
// otherwise file 1's; OtherTime is the other one.
TimeAxes CompareTimeAxes(const ReArray& time1, const ReArray& time2);

}  // namespace trendix
