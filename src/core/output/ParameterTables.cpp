/*
 * Writes the "save all data" tables in passes over the list rows. The rows are cut into groups
 * small enough that one group's columns of both files fit the memory budget. ColumnGroup reads
 * each group's columns from each file in one pass, and every row's table is then written from
 * those buffers before the next group overwrites them. Progress is reported after each table, and
 * a refusal stops the loop.
 */
#include "core/output/ParameterTables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/util/Rounding.h"

namespace trendix {

namespace {

// Columns of one file for a run of list rows, read in one pass.
class ColumnGroup {
 public:
  // Lays the columns of rows q0..q1-1 back to back in data_, each `rows` doubles long (the file's
  // time count); cols[i] and outs[i] pair up, so ReadColumnsOf fills slice i with column cols[i].
  void Load(LoadedFile& f, const IntArray& listPar, size_t q0, size_t q1) {
    const size_t rows = f.Time.size();
    data_.resize((q1 - q0) * rows);
    std::vector<int> cols;
    std::vector<std::span<double>> outs;
    for (size_t q = q0; q < q1; ++q) {
      cols.push_back(listPar[q]);
      outs.push_back({data_.data() + (q - q0) * rows, rows});
    }
    ReadColumnsOf(f, cols, outs);
    // Only for a file not held in memory are the read columns' limits stored into that file's
    // ParMin/ParMax entries.
    if (!f.InMemory())
      for (size_t i = 0; i < cols.size(); ++i) {
        const size_t c = static_cast<size_t>(cols[i]);
        BufferLimits(outs[i], f.ParMin[c], f.ParMax[c]);
      }
    q0_ = q0;
    rows_ = rows;
  }
  // Precondition: q lies within the q0..q1 range of the last Load, because the slice is found from
  // q0_ and rows_.
  std::span<const double> Column(size_t q) const { return {data_.data() + (q - q0_) * rows_, rows_}; }

 private:
  std::vector<double> data_;
  size_t q0_ = 0, rows_ = 0;
};

}  // namespace

bool WriteAllParameterTables(LoadedFile& file1, const Catalogue& cat1, const ListMaps& maps, LoadedFile* file2,
                             const AllTablesRequest& req, const ProgressFn& progress) {
  const size_t count = static_cast<size_t>(maps.ListCount);
  // Bytes per list row, at 8 bytes per double: 1,000,000 samples in file 1 plus 500,000 in file 2
  // give 12,000,000, so the default 256 MiB budget (268,435,456) yields groups of 22 rows.
  const size_t perRow = 8 * (file1.Time.size() + (file2 ? file2->Time.size() : 0));
  // At least one row per group even when a single column exceeds the budget; the inner max
  // prevents a division by zero when neither file has samples.
  const size_t group = std::max<size_t>(1, req.memoryBudgetBytes / std::max<size_t>(perRow, 1));
  ColumnGroup g1, g2;
  for (size_t q0 = 0; q0 < count; q0 += group) {
    const size_t q1 = std::min(count, q0 + group);
    g1.Load(file1, maps.ListPar1, q0, q1);
    if (file2) g2.Load(*file2, maps.ListPar2, q0, q1);
    for (size_t q = q0; q < q1; ++q) {
      const size_t c1 = static_cast<size_t>(maps.ListPar1[q]);
      const std::string name = q < req.fileNames.size() ? req.fileNames[q] : std::string(cat1.ParStem[c1]) + req.extension;
      const std::string path = (std::filesystem::path(req.outDir) / name).string();
      if (file2) {
        PairTableSpec spec;
        spec.name1 = req.fileName1;
        spec.name2 = req.fileName2;
        spec.grapher = req.grapher;
        spec.perParameter = true;
        spec.criteriaReady = req.criteriaReady && c1 < req.rms.size() && c1 < req.fft.size();
        if (spec.criteriaReady) {
          spec.rms = req.rms[c1];
          spec.fft = req.fft[c1];
        }
        WritePairTable(path, spec, req.otherTime, g1.Column(q), g2.Column(q));
      } else {
        WriteParameterTable(path, {std::string(cat1.ParName[c1]), req.grapher}, file1.Time, g1.Column(q));
      }
      // The percentage reaches 100 on the last row: with count 5, q = 2 gives 50 and q = 4 gives
      // 100. A single row reports 100.
      const int percent =
          count > 1 ? static_cast<int>(RoundToInt(static_cast<double>(q) * 100.0 / static_cast<double>(count - 1)))
                    : 100;
      if (progress && !progress(percent)) return false;
    }
  }
  return true;
}

}  // namespace trendix
