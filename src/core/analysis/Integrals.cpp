/*
 * Integrates columns of a loaded file over a visible time range and formats the results.
 * IntervalOnAxis snaps [ax, bx] to sample indices with TimeIndex, and TrapezoidIntegral sums over
 * those samples. IntegralOver feeds it from a held span and ColumnIntegral from a file column. The
 * two message builders print the values with FormatValueRound.
 */
#include "core/analysis/Integrals.h"

#include <stdexcept>

#include "core/results/BlockFile.h"
#include "core/results/SelvarReader.h"
#include "core/util/NumberFormat.h"
#include "core/util/TimeIndex.h"

namespace trendix {

SampleInterval IntervalOnAxis(std::span<const double> time, double ax, double bx) {
  SampleInterval r;
  if (time.empty()) return r;
  const int last = static_cast<int>(time.size()) - 1;
  r.start = 0;
  r.end = 0;
  if (time[static_cast<size_t>(last)] >= ax) {
    // An ax at or left of the first time starts at sample 0, so a range reaching left of the data
    // is clipped rather than rejected.
    r.start = ax > time[0] ? TimeIndex(time, ax) : 0;
  } else {
    // The whole range lies right of the data: nothing to integrate.
    r.start = last + 1;
  }
  // A bx left of the first time leaves end at 0, so a range wholly left of the data gives the
  // single sample 0; a bx at or past the last time clips to last.
  if (bx >= time[0]) r.end = time[static_cast<size_t>(last)] > bx ? TimeIndex(time, bx) : last;
  return r;
}

double TrapezoidIntegral(std::span<const double> times, std::span<const double> values) {
  const size_t n = std::min(times.size(), values.size());
  double sum = 0;
  // Each pair of neighbours adds their mean times the time step: times {0, 2} and values {1, 3}
  // give (1 + 3) * 0.5 * 2 = 4.
  for (size_t i = 0; i + 1 < n; ++i) sum += (values[i] + values[i + 1]) * 0.5 * (times[i + 1] - times[i]);
  return sum;
}

double IntegralOver(std::span<const double> time, std::span<const double> values, double ax, double bx) {
  const SampleInterval iv = IntervalOnAxis(time, ax, bx);
  // An interval that reaches past the end of values gives 0 instead of reading beyond it.
  if (iv.Empty() || static_cast<size_t>(iv.end) >= values.size()) return 0;
  const size_t n = static_cast<size_t>(iv.Count());
  return TrapezoidIntegral(time.subspan(static_cast<size_t>(iv.start), n),
                           values.subspan(static_cast<size_t>(iv.start), n));
}

double ColumnIntegral(const LoadedFile& file, int column, double ax, double bx) {
  if (column < 0 || column >= file.ParCount)
    throw std::out_of_range("Column " + std::to_string(column) + " is outside the record: " + file.path);
  const SampleInterval iv = IntervalOnAxis(file.Time, ax, bx);
  // With fewer than two samples there is no trapezoid, so the column is not read at all.
  if (iv.Count() < 2) return 0;
  const size_t n = static_cast<size_t>(iv.Count());
  const std::span<const double> times(file.Time.data() + iv.start, n);
  if (file.InMemory()) {
    ReArray values(n);
    for (size_t i = 0; i < n; ++i) values[i] = file.Values.At(static_cast<size_t>(iv.start) + i, static_cast<size_t>(column));
    return TrapezoidIntegral(times, values);
  }
  // Only the interval's records are read from the file.
  ReArray values(n);
  ReadColumnOf(file, column, values, iv.start);
  return TrapezoidIntegral(times, values);
}

std::string IntegralMessage(double ax, double bx, const std::vector<IntegralLine>& curves,
                            const std::string& lineEnd) {
  std::string s = "ax = " + FormatValueRound(ax) + "  bx = " + FormatValueRound(bx) + lineEnd;
  s += "Integrals : " + lineEnd;
  for (const IntegralLine& c : curves) s += c.name + " : " + FormatValueRound(c.value) + lineEnd;
  return s;
}

std::string CompareIntegralMessage(double ax, double bx, const std::string& name, double path1, double path2,
                                   const std::string& lineEnd) {
  std::string s = "ax = " + FormatValueRound(ax) + "  bx = " + FormatValueRound(bx) + lineEnd;
  s += "Integrals : " + name + lineEnd;
  s += "Path1 : " + FormatValueRound(path1) + lineEnd;
  s += "Path2 : " + FormatValueRound(path2) + lineEnd;
  return s;
}

}  // namespace trendix
