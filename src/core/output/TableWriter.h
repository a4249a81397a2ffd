#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/results/Common.h"

namespace trendix {

// Fills every column span (all of one length n) with rows first .. first+n-1
// of the table's value columns.
using ColumnBlockSource = std::function<void(int64_t first, std::span<const std::span<double>> columns)>;

// The single-file table: "Tau" and the drawn curves in slot order.
struct SingleTableSpec {
  std::vector<std::string> names;   // UTF-8, one per value column
  std::vector<ScaleStruct> scales;  // one per value column; empty: values as read
  bool grapher = false;             // "Tau" and the names in double quotes
  bool tauShiftOn = false;
  double tauShift = 0.0;
  bool quoteTau = false;            // "Tau" in double quotes also without Grapher (the Python table)
};

// The pair table of a compare, and its per-parameter variant.
struct PairTableSpec {
  std::string name1, name2;  // the two file names, UTF-8
  bool grapher = false;
  bool criteriaReady = false;  // write the "RMS = ... FFT = ..." line first
  double rms = 0.0, fft = 0.0;
  bool perParameter = false;  // 14-character heads, times 11.5, 15-space filler
};

// A per-parameter table of one file: "Tau" and one column.
struct ParameterTableSpec {
  std::string name;  // UTF-8
  bool grapher = false;
};

// Rows of the "Clip on X-Axis" rule for a bottom axis from lo to hi; none
// when the axis lies entirely after the last time.
struct RowRange {
  int64_t first = 0;
  int64_t last = -1;
};
RowRange ClipRows(std::span<const double> time, double lo, double hi);

// Writers of the program's text tables (CR LF, code page 1251). Each
// creates (replaces) the file; FileError when it cannot be created or
// written. WriteSingleTable returns false when progress asked to stop; the
// target is then left as it was.
bool WriteSingleTable(const std::string& path, const SingleTableSpec& spec, std::span<const double> time,
                      RowRange rows, const ColumnBlockSource& values, const ProgressFn& progress = {});
void WritePairTable(const std::string& path, const PairTableSpec& spec, std::span<const double> otherTime,
                    std::span<const double> curve1, std::span<const double> curve2);
void WriteParameterTable(const std::string& path, const ParameterTableSpec& spec, std::span<const double> time,
                         std::span<const double> values);

// "Copy Data/Tau to Buffer": one line per value, FormatValueRound and CR LF
// (also after the last value).
std::string ColumnClipboardText(std::span<const double> values);

// The number texts of the tables, appended to out: E(v) (1.250000000E+01)
// and fixed notation right-aligned in width.
void AppendE(std::string& out, double v);
void AppendFixed(std::string& out, double v, int width, int decimals);

}  // namespace trendix
