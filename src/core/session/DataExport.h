#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/output/FileExport.h"
#include "core/output/ParameterTables.h"
#include "core/output/SaveTarget.h"
#include "core/output/TableWriter.h"
#include "core/session/ViewModel.h"

namespace trendix {

// What the window's export commands write, taken from the view model: the
// drawn curves, the shown pair, every list row, a column for the clipboard,
// the integrals over the visible time range.

// File-1 columns of the drawn curves in slot order (free slots skipped).
std::vector<int> PlottedColumns(const ViewModel& m);

// "Save as data ..." in one-file mode: the drawn curves with their names and
// rescales, the settings' tau shift and Grapher quotes, and with "Clip on
// X-Axis" the visible time range.
FileTableRequest PlottedTableRequest(const ViewModel& m, const SaveDataSettings& s);

// "Save as data ..." in compare mode: the shown pair as held for plotting,
// on the longer run's time axis, with the criteria line when the criteria
// are valid.
struct PairTableData {
  PairTableSpec spec;
  std::span<const double> otherTime, curve1, curve2;
};
PairTableData ShownPairTable(const ViewModel& m, bool grapher);

// "Save all data": one table per list row in OutDir, named by the row's
// stem and the extension; `names` gets the file names (with any renames).
AllTablesRequest AllTablesRequestOf(const ViewModel& m, const SaveTarget& target, bool grapher,
                                    TableFileNames& names);

// "Copy Data to Buffer" (data true: the row's file-1 column, from memory or
// read from the file) and "Copy Tau to Buffer" (the times); no rescale.
// Empty when the row is not a list row. FileError when the read fails.
std::string CopyColumnText(const ViewModel& m, int row, bool data);

// The text of the Integral command over the visible time range.
std::string IntegralText(const ViewModel& m, const std::string& lineEnd);

}  // namespace trendix
