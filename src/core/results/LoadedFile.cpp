#include "core/results/LoadedFile.h"

#include "core/results/BlockFile.h"
#include "core/util/ColumnLimits.h"

namespace trendix {

RecordGeometry LoadedFile::Geometry() const {
  RecordGeometry g;
  g.w = MarkerLen;
  g.valueCount = ValueCount;
  g.headerEnd = HeaderEnd + (SkipFirst ? g.RecordLen() : 0);
  return g;
}

void ReadColumnOf(const LoadedFile& f, int column, std::span<double> out) {
  const int cols[1] = {column};
  const std::span<double> outs[1] = {out};
  ReadColumnsOf(f, cols, outs);
}

void ReadColumnsOf(const LoadedFile& f, std::span<const int> columns, std::span<const std::span<double>> outs) {
  if (f.InMemory()) {
    for (size_t i = 0; i < columns.size(); ++i) f.Values.CopyColumn(static_cast<size_t>(columns[i]), outs[i]);
    return;
  }
  BlockFile file(f.path);
  ReadColumns(file, f.Geometry(), f.FirstRec, columns, outs);
}

void BufferLimits(std::span<const double> values, double& lo, double& hi) {
  RunningLimits limits;
  limits.Add(values);
  lo = limits.min;
  hi = limits.Top();
}

}  // namespace trendix
