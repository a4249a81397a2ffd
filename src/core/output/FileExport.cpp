/*
 * Turns chosen value columns of a loaded file into a block source and hands it, with the file's
 * time axis and an optional row clip, to the single-table writer. FileColumnSource checks every
 * column first. It then either copies rows from memory or reads record blocks through
 * ReadColumnsOf. Both lambdas hold a reference to the file, so the file must outlive the returned
 * source.
 */
#include "core/output/FileExport.h"

#include <memory>
#include <stdexcept>

#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"

namespace trendix {

ColumnBlockSource FileColumnSource(const LoadedFile& file, std::vector<int> columns) {
  // In memory the limit is the column count of Values; otherwise it is ValueCount - 1.
  const int limit = static_cast<int>(file.InMemory() ? file.Values.Cols() : static_cast<size_t>(file.ValueCount - 1));
  for (int c : columns)
    if (c < 0 || c >= limit) throw FileError(file.path, "Column " + std::to_string(c) + " is not in the file");
  if (file.InMemory()) {
    return [&file, columns = std::move(columns)](int64_t first, std::span<const std::span<double>> outs) {
      // The row count comes from the first output span, and every span must be that long. An empty
      // outs writes nothing.
      const size_t n = outs.empty() ? 0 : outs[0].size();
      for (size_t j = 0; j < n; ++j) {
        const std::span<const double> row = file.Values.Row(static_cast<size_t>(first) + j);
        for (size_t i = 0; i < columns.size(); ++i) outs[i][j] = row[static_cast<size_t>(columns[i])];
      }
    };
  }
  // Blocks of records through the load's mapping of the file.
  return [&file, columns = std::move(columns)](int64_t first, std::span<const std::span<double>> outs) {
    ReadColumnsOf(file, columns, outs, first);
  };
}

bool ExportSingleTable(const std::string& path, const LoadedFile& file, const FileTableRequest& request,
                       const ProgressFn& progress) {
  if (request.spec.names.size() != request.columns.size())
    throw std::invalid_argument("ExportSingleTable: one name per column is needed");
  // Without a clip, every record is taken, inclusive at both ends: 1000 records give rows 0 ..
  // 999.
  RowRange rows{0, file.Records() - 1};
  if (request.clip) rows = ClipRows(file.Time, request.lo, request.hi);
  const ColumnBlockSource source = FileColumnSource(file, request.columns);
  return WriteSingleTable(path, request.spec, file.Time, rows, source, progress);
}

}  // namespace trendix
