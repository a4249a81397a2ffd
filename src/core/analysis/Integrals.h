#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/results/Common.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// Samples start .. end of a time axis that take part in an integral over
// the visible range [ax, bx]; none when end < start.
struct SampleInterval {
  int start = 0;
  int end = -1;
  bool Empty() const { return end < start; }
  int Count() const { return Empty() ? 0 : end - start + 1; }
};

// The interval rule: the visible range snapped to samples by TimeIndex.
// A range left of the data gives 0 .. 0; a range right of the data gives
// an empty interval (rather than the whole series).
SampleInterval IntervalOnAxis(std::span<const double> time, double ax, double bx);

// Trapezoidal sum over equal-length times and values; 0 for fewer than two.
double TrapezoidIntegral(std::span<const double> times, std::span<const double> values);

// The integral of `values` (one per sample of `time`) over [ax, bx].
double IntegralOver(std::span<const double> time, std::span<const double> values, double ax, double bx);

// The integral of one raw column of a loaded file over [ax, bx]: from
// memory, or in seek mode the interval's values read from the file.
double ColumnIntegral(const LoadedFile& file, int column, double ax, double bx);

// One drawn curve of file 1 for the message: its name and its integral.
struct IntegralLine {
  std::string name;
  double value = 0;
};

// Message of the Integral command in one-file mode:
// "ax = ..  bx = ..", "Integrals : ", then "NAME : value" per curve.
std::string IntegralMessage(double ax, double bx, const std::vector<IntegralLine>& curves,
                            const std::string& lineEnd = "\n\r");

// Message in comparison mode: the drawn parameter in both files.
std::string CompareIntegralMessage(double ax, double bx, const std::string& name, double path1, double path2,
                                   const std::string& lineEnd = "\n\r");

}  // namespace trendix
