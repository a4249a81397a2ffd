#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/output/FileExport.h"
#include "core/output/GrapherScript.h"
#include "core/output/PythonScript.h"
#include "core/output/SaveTarget.h"
#include "core/session/DataExport.h"
#include "core/session/ViewModel.h"

namespace trendix {

// What "Export to Python" and "Prepare GRF..." write, taken from the view
// model.

// The Python export's table of one file: every drawn curve over all records
// (no clipping, no shift), "Tau" always in double quotes, the names quoted
// with "SaveData for Grapher".
FileTableRequest PythonTableRequest(const ViewModel& m, bool grapher);
// The compare table: the shown pair as held for plotting, both file names
// in double quotes, no criteria line.
PairTableData PythonPairTable(const ViewModel& m);
// The chart's titles and current ranges; no Y limits while no curve is drawn.
PythonPlotSpec PythonPlotSpecOf(const ViewModel& m, const std::string& scriptPath);

// "Prepare GRF...": the script and where each curve's data comes from.
struct GrapherPlan {
  GrapherScript script;
  bool pair = false;                // compare: the shown pair from the drawn points
  std::vector<int> columns;         // one file: the file-1 column of each curve
  std::vector<ScaleStruct> scales;  // one file: each curve's rescale
  // Data files that took another name than stem + ".dat" because that name
  // was another curve's, the script's or an open run's: (wanted, taken).
  std::vector<std::pair<std::string, std::string>> renamed;
};
GrapherPlan GrapherPlanOf(const ViewModel& m, const SaveTarget& target);

// Writes the data files of a plan (one pass over the file in seek mode),
// then the script. False when progress asked to stop (nothing replaced).
// FileError on file failures.
bool WriteGrapherPlan(const ViewModel& m, const GrapherPlan& plan, const std::string& scriptPath,
                      const ProgressFn& progress = {});

}  // namespace trendix
