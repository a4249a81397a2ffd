/*
 * Locates a loaded file's records on disk and copies chosen value columns out of it. When the
 * values are held in memory they come from the Values block. Otherwise they are read from the
 * file, through the load's shared mapping when there is one or else a freshly opened BlockFile. A
 * single-column read is wrapped as a one-element request to the multi-column path.
 */
#include "core/results/LoadedFile.h"

#include "core/results/BlockFile.h"
#include "core/util/ColumnLimits.h"

#include <algorithm>
#include <stdexcept>

#include "core/results/ErrorCodes.h"

namespace trendix {

RecordGeometry LoadedFile::Geometry() const {
  RecordGeometry g;
  g.w = MarkerLen;
  g.valueCount = ValueCount;
  // With SkipFirst the first record counts as header, so records start one record length later:
  // HeaderEnd 400 and a 64-byte record give 464.
  g.headerEnd = HeaderEnd + (SkipFirst ? g.RecordLen() : 0);
  return g;
}

void ReadColumnOf(const LoadedFile& f, int column, std::span<double> out, int64_t firstRow) {
  const int cols[1] = {column};
  const std::span<double> outs[1] = {out};
  ReadColumnsOf(f, cols, outs, firstRow);
}

void ReadColumnsOf(const LoadedFile& f, std::span<const int> columns, std::span<const std::span<double>> outs,
                   int64_t firstRow) {
  // Checked before the cast to size_t, where a negative row would become a huge start.
  if (firstRow < 0) throw std::out_of_range("negative first row of " + f.path);
  if (f.InMemory()) {
    const auto start = static_cast<size_t>(firstRow);
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::span<double> out = outs[i];
      const size_t col = static_cast<size_t>(columns[i]);
      if (start == 0) {
        f.Values.CopyColumn(col, out);
        continue;
      }
      // A start at or past the last row copies nothing, and out elements beyond the rows left keep
      // their old contents.
      const size_t n = std::min(out.size(), f.Values.Rows() > start ? f.Values.Rows() - start : size_t{0});
      for (size_t r = 0; r < n; ++r) out[r] = f.Values.At(start + r, col);
    }
    return;
  }
  // The identity check comes before any byte is read, so a replaced or shortened file fails here
  // rather than yielding mixed data.
  CheckSameFile(f.path, f.Identity);
  if (f.Mapping) {
    ReadColumns(*f.Mapping, f.Geometry(), f.FirstRec + firstRow, columns, outs);
    return;
  }
  BlockFile file(f.path);
  ReadColumns(file, f.Geometry(), f.FirstRec + firstRow, columns, outs);
}

void BufferLimits(std::span<const double> values, double& lo, double& hi) {
  RunningLimits limits;
  limits.Add(values);
  lo = limits.min;
  // hi is the padded top from RunningLimits, not the plain maximum.
  hi = limits.Top();
}

}  // namespace trendix
