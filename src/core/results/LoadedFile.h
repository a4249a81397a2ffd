#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/results/BlockFile.h"
#include "core/results/Common.h"
#include "core/results/FileType.h"
#include "core/results/SelvarReader.h"

namespace trendix {

// The data of one open file (file 1 or file 2).
struct LoadedFile {
  std::string path;
  FileType FileKind = FileType::Selvar;

  ReArray Time;      // times of the loaded records
  Re2Array Values;   // [record][column]; empty in seek mode
  ReArray ParMin;    // column minimum
  ReArray ParMax;    // padded maximum (PaddedMax)

  int32_t ValueCount = 0;
  int32_t ParCount = 0;
  int32_t KeyCount = 0;
  int32_t IndexLen = 0;
  int32_t TitleLen = 0;
  IntArray IndexTable;            // 1-based, element 0 is 0
  KeyTextList KeyNames;           // 1-based
  std::string Title;              // trimmed, UTF-8

  int MarkerLen = 0;
  bool OldSegmented = false;
  bool SeekMode = false;  // columns are read from the file on demand
  bool SkipFirst = false;
  int64_t HeaderEnd = 0;  // of the file as it is read (the converted copy is never read later)
  int64_t FirstRec = 0;
  int64_t LastRec = -1;
  int64_t RecordCount = 0;  // complete records in the file (after skipping)
  // Seek mode: the file as loaded, checked before every later read, and one
  // read-only mapping of its loaded records for the life of the load.
  FileIdentity Identity;
  std::shared_ptr<const FileMapping> Mapping;

  int64_t Records() const { return static_cast<int64_t>(Time.size()); }
  bool InMemory() const { return !SeekMode || FileKind == FileType::TextTable; }
  // Record positions of the file as loaded (skip-first applied).
  RecordGeometry Geometry() const;
};

// One column of a loaded file over its loaded records from row `firstRow`
// on: from memory when the values are held, otherwise read from the file
// through the load's mapping (one pass, header reused). A file replaced or
// cut shorter since the load throws FileError ("changed while reading").
void ReadColumnOf(const LoadedFile& f, int column, std::span<double> out, int64_t firstRow = 0);
// Several columns in one pass over the file (or from memory).
void ReadColumnsOf(const LoadedFile& f, std::span<const int> columns, std::span<const std::span<double>> outs,
                   int64_t firstRow = 0);

// Smallest value and padded maximum of a series (RunningLimits).
void BufferLimits(std::span<const double> values, double& lo, double& hi);

}  // namespace trendix
