/*
 * Gathers what the main window's export commands need from a view model: the file-1 columns of the
 * drawn curves, requests for the table writers, the shown pair in compare mode, a column as
 * clipboard text, and the integral message. Every function except PlottedColumns and
 * CopyColumnText dereferences the session without a check, so a session must be loaded first.
 */
#include "core/session/DataExport.h"

#include "core/analysis/Integrals.h"

namespace trendix {

std::vector<int> PlottedColumns(const ViewModel& m) {
  std::vector<int> cols;
  const SessionData* s = m.Session();
  if (!s) return cols;
  const IntArray& slotPar = s->List.SlotPar;
  // The loop stops after CurveCount columns, so slots past the last drawn curve are not visited.
  for (size_t slot = 1; slot < slotPar.size() && static_cast<int>(cols.size()) < m.curves.CurveCount; ++slot)
    if (slotPar[slot] >= 0) cols.push_back(slotPar[slot]);
  return cols;
}

FileTableRequest PlottedTableRequest(const ViewModel& m, const SaveDataSettings& settings) {
  FileTableRequest req;
  const SessionData& s = *m.Session();
  req.columns = PlottedColumns(m);
  for (int c : req.columns) {
    req.spec.names.emplace_back(s.Cat1.ParName[static_cast<size_t>(c)]);
    req.spec.scales.push_back(s.List.ParScale[static_cast<size_t>(c)]);
  }
  req.spec.grapher = settings.CheckGRF;
  req.spec.tauShiftOn = settings.CheckTauShift;
  req.spec.tauShift = settings.TauShift();
  // lo and hi are always the visible time range; clip is set only for radio choice 1.
  req.clip = settings.ScaleRadio == 1;
  req.lo = m.axes.timeMin;
  req.hi = m.axes.timeMax;
  return req;
}

PairTableData ShownPairTable(const ViewModel& m, bool grapher) {
  PairTableData d;
  const SessionData& s = *m.Session();
  d.spec.name1 = m.files.FileName[1];
  d.spec.name2 = m.files.FileName[2];
  d.spec.grapher = grapher;
  // The criteria line follows the column in slot 1, and appears only when that column has a
  // computed result.
  const int c1 = s.List.SlotPar.size() > 1 ? s.List.SlotPar[1] : -1;
  if (s.Criteria && c1 >= 0 && static_cast<size_t>(c1) < s.Criteria->RmsResult.size()) {
    d.spec.criteriaReady = true;
    d.spec.rms = s.Criteria->RmsResult[static_cast<size_t>(c1)];
    d.spec.fft = s.Criteria->FftResult[static_cast<size_t>(c1)];
  }
  // These spans refer to storage of the session and the view model, so they stay valid only while
  // neither is changed or released.
  d.otherTime = s.OtherTime;
  d.curve1 = m.Points(1).y;
  d.curve2 = m.Points(2).y;
  return d;
}

AllTablesRequest AllTablesRequestOf(const ViewModel& m, const SaveTarget& target, bool grapher,
                                    TableFileNames& names) {
  const SessionData& s = *m.Session();
  AllTablesRequest req;
  req.outDir = target.OutDir;
  req.extension = target.Extension;
  req.grapher = grapher;
  std::vector<std::string> stems;
  stems.reserve(static_cast<size_t>(s.ListCount()));
  // Stems follow the alphabetical list order, so name i belongs to list row i.
  for (int q = 0; q < s.ListCount(); ++q) stems.emplace_back(s.Cat1.ParStem[static_cast<size_t>(s.Maps.ListPar1[q])]);
  // A table never replaces an open run of the same folder.
  std::vector<std::string> reserved;
  // File 1 is reserved whenever it is named, file 2 only in compare mode, and either only when its
  // folder is the output folder.
  for (int n : {1, 2})
    if (!m.files.FileName[n].empty() && (n == 1 || s.CompareMode) && m.files.FileDir[n] == target.OutDir)
      reserved.push_back(m.files.FileName[n]);
  names = UniqueTableNames(stems, target.Extension, reserved);
  req.fileNames = names.names;
  if (s.CompareMode) {
    req.fileName1 = m.files.FileName[1];
    req.fileName2 = m.files.FileName[2];
    req.otherTime = s.OtherTime;
    if (s.Criteria) {
      req.criteriaReady = true;
      req.rms = s.Criteria->RmsResult;
      req.fft = s.Criteria->FftResult;
    }
  }
  return req;
}

std::string CopyColumnText(const ViewModel& m, int row, bool data) {
  const SessionData* s = m.Session();
  if (!s || row < 0 || row >= m.RowCount()) return {};
  const LoadedFile& f = s->File1;
  // The time column needs no read; a data column is read through the row's column, from memory or
  // from the file.
  if (!data) return ColumnClipboardText(f.Time);
  std::vector<double> values(f.Time.size());
  ReadColumnOf(f, m.ColumnOfRow(row), values);
  return ColumnClipboardText(values);
}

std::string IntegralText(const ViewModel& m, const std::string& lineEnd) {
  const SessionData& s = *m.Session();
  const double ax = m.axes.timeMin, bx = m.axes.timeMax;
  if (s.CompareMode) {
    const int c1 = s.List.SlotPar[1];
    const std::string name = c1 >= 0 ? std::string(s.Cat1.ParName[static_cast<size_t>(c1)]) : std::string();
    // Each shown curve is integrated against its own file's time axis between the visible limits.
    const double p1 = IntegralOver(s.File1.Time, m.Points(1).y, ax, bx);
    const double p2 = IntegralOver(s.File2.Time, m.Points(2).y, ax, bx);
    return CompareIntegralMessage(ax, bx, name, p1, p2, lineEnd);
  }
  std::vector<IntegralLine> lines;
  // One line per drawn curve, integrated from file 1's column rather than from the plotted points.
  for (int c : PlottedColumns(m)) lines.push_back({std::string(s.Cat1.ParName[static_cast<size_t>(c)]), ColumnIntegral(s.File1, c, ax, bx)});
  return IntegralMessage(ax, bx, lines, lineEnd);
}

}  // namespace trendix
