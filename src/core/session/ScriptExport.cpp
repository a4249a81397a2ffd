/*
 * Builds what the Python and Grapher exports write from the current view model. The Python helpers
 * adjust the shared table requests with export flags, and PythonPlotSpecOf copies the chart's
 * titles and ranges. For Grapher, GrapherPlanOf picks each curve's source (the drawn pair, or
 * file-1 columns with their rescales) and unique data-file names. WriteGrapherPlan then writes the
 * data files and only after them the script.
 */
#include "core/session/ScriptExport.h"

#include <filesystem>

#include "core/session/DataExport.h"
#include "core/util/CheckedFile.h"

namespace trendix {

namespace {

std::string Trimmed(const std::string& s) {
  // Only spaces are removed; a name of nothing but spaces becomes empty.
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// The drawn points of a slot with the times they are drawn at.
std::pair<std::span<const double>, std::span<const double>> SlotSeries(const ViewModel& m, int slot) {
  const CurvePoints& p = m.Points(slot);
  // A curve without its own x values is drawn at its file's time axis.
  std::span<const double> t = p.x.empty() ? std::span<const double>(m.TimeOf(p.file)) : std::span<const double>(p.x);
  return {t, p.y};
}

}  // namespace

FileTableRequest PythonTableRequest(const ViewModel& m, bool grapher) {
  SaveDataSettings settings;  // all rows, no shift
  settings.CheckGRF = grapher;
  FileTableRequest req = PlottedTableRequest(m, settings);
  req.spec.quoteTau = true;
  return req;
}

PairTableData PythonPairTable(const ViewModel& m) {
  PairTableData d = ShownPairTable(m, true);
  d.spec.criteriaReady = false;
  return d;
}

PythonPlotSpec PythonPlotSpecOf(const ViewModel& m, const std::string& scriptPath) {
  PythonPlotSpec s;
  s.xTitle = m.axes.timeTitle;
  s.yTitle = m.axes.valueTitle;
  s.xmin = m.axes.timeMin;
  s.xmax = m.axes.timeMax;
  s.yLimits = m.curves.CurveCount > 0;
  s.ymin = m.axes.valueMin;
  s.ymax = m.axes.valueMax;
  s.scriptPath = scriptPath;
  return s;
}

GrapherPlan GrapherPlanOf(const ViewModel& m, const SaveTarget& target) {
  GrapherPlan plan;
  const SessionData& s = *m.Session();
  plan.script.file1Path = m.files.FilePath[1];
  plan.script.yTitle = m.axes.valueTitle;
  std::string dir = target.OutDir;
  // A relative output directory is made absolute against the process's working directory, so the
  // script names absolute data paths.
  if (!dir.empty() && !std::filesystem::path(dir).is_absolute()) dir = std::filesystem::absolute(dir).string();
  std::vector<std::string> stems;
  std::vector<std::string> names;
  if (s.CompareMode) {
    plan.pair = true;
    // Both curves of a compare share the stem of slot 1's parameter, with suffixes _1 and _2.
    // Without a shown pair the stem is "curve" and the name is empty.
    const int c1 = s.List.SlotPar.size() > 1 ? s.List.SlotPar[1] : -1;
    const std::string stem = c1 >= 0 ? std::string(s.Cat1.ParStem[static_cast<size_t>(c1)]) : std::string("curve");
    const std::string name = c1 >= 0 ? Trimmed(std::string(s.Cat1.ParName[static_cast<size_t>(c1)])) : std::string();
    for (int n : {1, 2}) {
      stems.push_back(stem + "_" + std::to_string(n));
      names.push_back(name);
      plan.script.curves.push_back({m.SeriesName(n), {}, name});
    }
  } else {
    plan.columns = PlottedColumns(m);
    for (int c : plan.columns) {
      const size_t col = static_cast<size_t>(c);
      stems.push_back(std::string(s.Cat1.ParStem[col]));
      plan.scales.push_back(s.List.ParScale[col]);
      const std::string name = Trimmed(std::string(s.Cat1.ParName[col]));
      plan.script.curves.push_back({name, {}, name});
    }
  }
  // A data file never replaces the script, an open run or another curve's file.
  std::vector<std::string> reserved = {target.OutName};
  // A run file is reserved only when it lies in the output directory, and file 2 only in a
  // compare.
  for (int n : {1, 2})
    if (!m.files.FileName[n].empty() && (n == 1 || s.CompareMode) && m.files.FileDir[n] == target.OutDir)
      reserved.push_back(m.files.FileName[n]);
  const TableFileNames files = UniqueTableNames(stems, ".dat", reserved);
  plan.renamed = files.renamed;
  // The names come back in stem order, so curve i gets the file made from stems[i].
  for (size_t i = 0; i < plan.script.curves.size(); ++i) plan.script.curves[i].dataPath = dir + files.names[i];
  return plan;
}

bool WriteGrapherPlan(const ViewModel& m, const GrapherPlan& plan, const std::string& scriptPath,
                      const ProgressFn& progress) {
  const SessionData& s = *m.Session();
  if (plan.pair) {
    for (int n : {1, 2}) {
      const auto [t, y] = SlotSeries(m, n);
      // A compare writes the drawn points and does not read the files again.
      WriteGrapherDataFile(plan.script.curves[static_cast<size_t>(n - 1)], t, y);
    }
  } else {
    const ColumnBlockSource source = FileColumnSource(s.File1, plan.columns);
    // A false return means progress asked to stop, and then no script is written.
    if (!WriteGrapherDataFiles(plan.script.curves, s.File1.Time, source, plan.scales, progress)) return false;
  }
  // The script last: it never names a data file that is not there.
  WriteFileChecked(scriptPath, GrapherScriptBytes(plan.script));
  return true;
}

}  // namespace trendix
