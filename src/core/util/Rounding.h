#pragma once
#include <cmath>
#include <cstdint>

namespace trendix {

// Reals become integers by rounding half to even throughout the program.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

inline int64_t RoundToInt(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

// Integer part of log10 |x| taken toward zero (x must not be 0).
inline int TruncLog10(double x) { return static_cast<int>(std::trunc(std::log10(std::fabs(x)))); }

}  // namespace trendix
