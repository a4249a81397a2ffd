#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/results/Common.h"

namespace trendix {

enum class SelvarLayout { Binary, Unformatted, OldSegmented };

// One key of a file to write: its text and index ranges.
struct KeySpec {
  std::string text;  // code page 1251 bytes (ASCII for all our own files)
  int32_t i1 = 1, i2 = 1, k1 = 1, k2 = 1;
  int64_t Size() const { return int64_t{i2 - i1 + 1} * (k2 - k1 + 1); }
};

// Everything a Selvar file holds, with the records produced on demand so
// that files larger than memory can be written.
struct SelvarContent {
  std::vector<KeySpec> keys;
  int intsPerKey = 6;   // 6 gives 40-byte key texts, 9 gives 60-byte ones
  std::string title;    // padded or cut to 78 bytes
  int64_t records = 0;
  // Optional override of ValueCount (otherwise 1 + the sum of key sizes).
  int32_t valueCount = 0;
  // Fills one record: rec[0] is the time, rec[1..] the columns.
  std::function<void(int64_t r, double* rec)> fill;

  int32_t ValueCount() const;
};

struct WriteOptions {
  SelvarLayout layout = SelvarLayout::Binary;
  int markerWidth = 4;   // unformatted layout: 2, 4, 6 or 8
  bool append = false;   // add records to an existing file (growing-file tests)
};

// Writes (or, with append, extends) a Selvar file. Throws FileError.
void WriteSelvar(const std::string& path, const SelvarContent& content, const WriteOptions& options = {});

// Writes the raw header bytes of the binary layout: used by the converters.
std::string BinaryHeaderBytes(int32_t valueCount, int32_t keyCount, const IntArray& indexTable1Based,
                              const std::string& keyTextBytes, const std::string& titleBytes);

}  // namespace trendix
