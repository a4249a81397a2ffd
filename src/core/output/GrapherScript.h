#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/output/TableWriter.h"
#include "core/results/Common.h"

namespace trendix {

// "Prepare GRF...": a line-oriented script for Grapher naming the axis
// titles and, per curve, its legend text and the data file that holds it,
// plus one data file per curve. Both are written in code page 1251 with
// CR LF line ends.

struct GrapherCurve {
  std::string legend;    // the legend text (UTF-8)
  std::string dataPath;  // full path of its data file
  std::string name;      // the curve's name in the data file's header
};

struct GrapherScript {
  std::string file1Path;  // the path of file 1
  std::string yTitle;     // the left axis title as shown
  std::vector<GrapherCurve> curves;
};

// The X axis title the script always carries.
inline constexpr const char* kGrapherTimeTitle = "Время, с";

// Why the script cannot be written, or "": one item per line and paths in
// double quotes leave no room for a line break or a double quote in a
// text, and every text must have a code page 1251 form. The message names
// the curve (by number and name) or the line it is about.
std::string GrapherRefusal(const GrapherScript& script);

// The script's bytes (after GrapherRefusal found nothing):
// QZX, BEGIN, file 1, LINE, the two titles, two lines per curve, END, EOF.
std::string GrapherScriptBytes(const GrapherScript& script);

// The header of a curve's data file: "    Tau       " and the name.
std::string GrapherDataHeader(const std::string& name);
// One data line: the time in width 11 with 5 decimals, "   " or "  " by the
// value's sign, E(value), CR LF.
void AppendGrapherDataLine(std::string& out, double time, double value);

// The data files of curves that share one time axis, written in one pass
// over the rows: curve c's values are scales[c].amp * value + scales[c].base
// (empty scales: as read). `values` fills the columns block by block (read
// from the file in seek mode). Each file goes through the checked writer;
// a Cancel (false) leaves every target as it was. FileError on failures.
bool WriteGrapherDataFiles(const std::vector<GrapherCurve>& curves, std::span<const double> time,
                           const ColumnBlockSource& values, const std::vector<ScaleStruct>& scales,
                           const ProgressFn& progress = {});

// One curve's data file from values in memory (the pair of a compare):
// min(time, values) lines.
void WriteGrapherDataFile(const GrapherCurve& curve, std::span<const double> time, std::span<const double> values);

}  // namespace trendix
