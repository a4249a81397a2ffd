/*
 * Runs the ranges subcommand, which prints each column's min and top value as JSON or
 * tab-separated lines. A file held in memory already has these limits in ParMin and ParMax.
 * Otherwise SeekLimits computes them in one pass and stores them there before printing.
 */
#include <algorithm>
#include <iostream>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "Json.h"
#include "core/output/FileExport.h"
#include "core/util/ColumnLimits.h"

namespace trendix::cli {

namespace {

// Seek mode: the limits of every column as a curve computes them, in one
// pass over the file in record blocks.
void SeekLimits(LoadedFile& f, int32_t parCount) {
  const size_t cols = static_cast<size_t>(parCount);
  std::vector<int> columns(cols);
  for (size_t c = 0; c < cols; ++c) columns[c] = static_cast<int>(c);
  std::vector<RunningLimits> limits(cols);
  const ColumnBlockSource source = FileColumnSource(f, columns);
  const int64_t rows = f.Records();
  // Blocks hold about 1 << 20 values. For example, 100 columns give 10485 rows per block, about 8
  // MB of doubles; a zero column count is treated as 1.
  const int64_t block = std::max<int64_t>(1, (1 << 20) / std::max<int64_t>(parCount, 1));
  // The buffer is sized for one block, or for the whole file if that is shorter, and holds at
  // least one row even for an empty file.
  std::vector<double> buf(cols * static_cast<size_t>(std::min(block, std::max<int64_t>(rows, 1))));
  std::vector<std::span<double>> spans(cols);
  for (int64_t r0 = 0; r0 < rows; r0 += block) {
    const size_t n = static_cast<size_t>(std::min(block, rows - r0));
    // Each column's span takes n consecutive doubles of the buffer; the shorter last block reuses
    // the front of the buffer.
    for (size_t c = 0; c < cols; ++c) spans[c] = {buf.data() + c * n, n};
    source(r0, spans);
    for (size_t c = 0; c < cols; ++c) limits[c].Add(spans[c]);
  }
  for (size_t c = 0; c < cols; ++c) {
    f.ParMin[c] = limits[c].min;
    // The top comes from RunningLimits::Top(), not the raw maximum field, to match what a curve
    // computes.
    f.ParMax[c] = limits[c].Top();
  }
}

}  // namespace

int RunRanges(const Args& args) {
  CliArgs a(args, {"--json", "--seek"}, {});
  if (a.Positional().size() != 1) throw UsageError("ranges needs one FILE");
  CliFile c = LoadForCli(a.Positional()[0], a.Flag("--seek"));
  LoadedFile& f = c.file;
  const Catalogue cat = CatalogueOf(c);
  if (!f.InMemory()) SeekLimits(f, cat.ParCount);
  const bool json = a.Flag("--json");
  if (json) std::cout << "[";
  for (int col = 0; col < cat.ParCount; ++col) {
    const std::string_view name = cat.ParName[static_cast<size_t>(col)];
    if (json) {
      std::cout << (col ? ",\n " : "") << "{\"column\": " << col << ", \"name\": " << JsonString(name)
                << ", \"min\": " << JsonNumber(f.ParMin[col]) << ", \"top\": " << JsonNumber(f.ParMax[col]) << "}";
    } else {
      std::cout << col << "\t" << name << "\t" << JsonNumber(f.ParMin[col]) << "\t" << JsonNumber(f.ParMax[col])
                << "\n";
    }
  }
  if (json) std::cout << "]\n";
  return 0;
}

}  // namespace trendix::cli
