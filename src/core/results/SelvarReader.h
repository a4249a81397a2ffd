#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/results/Common.h"

namespace trendix {

class BlockFile;
class FileMapping;

// What DetectLayout found: the record marker width w (0 binary), whether the
// file is in the old segmented layout, and a code (0, 3 or 1000).
struct LayoutInfo {
  int w = 0;
  bool oldSegmented = false;
  int code = 0;
};

// The header as the file holds it (the reader's scratch copy).
struct SelvarHeader {
  int32_t ValueCount = 0;
  int32_t KeyCount = 0;
  int32_t IndexLen = 0;
  int32_t TitleLen = 0;
  IntArray IndexTable;            // 1-based; element 0 is 0
  KeyTextList KeyNames;           // 1-based; element 0 empty
  std::string TitleBuf;           // TitleLen raw bytes
  int64_t HeaderEnd = 0;          // offset just after the title record
  int w = 0;

  // 60 when IndexLen div KeyCount is 9, else 40.
  int KeyTextLen() const;
  // Title trimmed and converted to UTF-8.
  std::string Title() const;
};

// Where the records of a file are and how long each is.
struct RecordGeometry {
  int w = 0;
  int64_t valueCount = 0;
  int64_t headerEnd = 0;  // already moved past the skipped first record
  int64_t RecordLen() const { return valueCount * 8 + 2 * static_cast<int64_t>(w); }
  int64_t RecordStart(int64_t r) const { return headerEnd + r * RecordLen(); }
};

struct ProbeResult {
  int64_t count = 0;
  double startTime = 0;
  double finalTime = 0;
};

LayoutInfo DetectLayout(const std::string& path);
SelvarHeader ReadHeader(const std::string& path, int w);
SelvarHeader ReadHeader(const BlockFile& file, int w);
RecordGeometry GeometryOf(const SelvarHeader& h, bool skipFirst);

ProbeResult ProbeRecords(const std::string& path, int w, bool skipFirst);
ProbeResult ProbeRecords(const BlockFile& file, const RecordGeometry& g);

// Fills values.Rows() rows and times from record `first` (<= 0: the first
// used record). When mins/tops are given the column ranges are computed in
// the same pass. progress gets 0..100 of this read.
void ReadAllRecords(const std::string& path, int w, bool skipFirst, int64_t first, Re2Array& values, ReArray& times);
void ReadAllRecords(const BlockFile& file, const RecordGeometry& g, int64_t first, Re2Array& values, ReArray& times,
                    ReArray* mins = nullptr, ReArray* tops = nullptr, const ProgressFn& progress = {});

void ReadTimes(const std::string& path, int w, bool skipFirst, int64_t first, ReArray& times);
void ReadTimes(const BlockFile& file, const RecordGeometry& g, int64_t first, std::span<double> times);

// Fills out.size() values of one column, from record `first`.
void ReadColumn(const std::string& path, int w, bool skipFirst, int64_t first, int column, std::span<double> out);
void ReadColumn(const BlockFile& file, const RecordGeometry& g, int64_t first, int column, std::span<double> out);
// Many columns in one pass over the records; outs[i] receives columns[i].
void ReadColumns(const BlockFile& file, const RecordGeometry& g, int64_t first, std::span<const int> columns,
                 std::span<const std::span<double>> outs);
// The same through the load's mapping of the file: the values are copied
// straight out of the page cache, record by record.
void ReadColumns(const FileMapping& map, const RecordGeometry& g, int64_t first, std::span<const int> columns,
                 std::span<const std::span<double>> outs);

// Time of record r (r >= 1, skip-first not applied) and the step from r-1.
double ReadRecordTime(const std::string& path, int w, int64_t r, double& step);

// Per column minimum and padded maximum (core/util/ColumnLimits.h).
void ColumnRanges(const Re2Array& values, ReArray& mins, ReArray& tops);

// Number of columns the key index table expands to (mixed or inverted
// ranges count as empty); -1 when the table has fewer than five integers
// per key and so carries no index ranges.
int64_t KeyColumnTotal(const IntArray& indexTable, int32_t keyCount, int32_t indexLen);

// The one check of a header's key index that every road to a file's data
// runs (load, catalogue): the table is as long as it says, carries index
// ranges (at least five integers per key), and its keys fit in a record.
// FileError naming the file otherwise.
void CheckKeyIndex(const std::string& path, const IntArray& indexTable, int32_t keyCount, int32_t indexLen,
                   int32_t valueCount);

}  // namespace trendix
