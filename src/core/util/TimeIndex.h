#pragma once
#include <span>

namespace trendix {

// Time-point search on an ascending axis: the last index at or past the end,
// 0 at or before the start, otherwise a bisection that stops at a sample
// within 1e-6 of t or at one of the two samples around it.
int TimeIndex(std::span<const double> axis, double t);

}  // namespace trendix
