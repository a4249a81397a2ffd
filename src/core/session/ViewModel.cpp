/*
 * Holds the main window's view state (file names, axes, legend, marker, and the curve slots with
 * their styles and drawn points) on top of the SessionData a load leaves, and answers each user
 * command with a ViewChange saying what to redraw. Slot 0 is the marker and slots 1 and up hold
 * curves. List.SlotPar maps each slot to a file-1 column or -1, and list rows map to columns
 * through RowPar1, plus RowPar2 for the partner in a compare. A load runs NameFiles or AcceptFile,
 * then LoadConfig, then ApplyLoaded with RefreshSession's result or FailLoad. PlotRow, SetScale
 * and ShowPair read their columns before changing any state.
 */
#include "core/session/ViewModel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "core/analysis/PairDifference.h"
#include "core/results/ErrorCodes.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"
#include "core/util/Glob.h"

namespace trendix {

// ---------------------------------------------------------------- RunFiles

void RunFiles::SetFilePath(int n, const std::string& path) {
  // The path is split at its last '/': "/data/run.sel" gives the directory "/data/" and the name
  // "run.sel". A path without '/' has an empty directory and is its own name.
  FilePath[n] = path;
  const size_t cut = path.find_last_of('/');
  FileDir[n] = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  FileName[n] = cut == std::string::npos ? path : path.substr(cut + 1);
  // The kind is judged from the file name alone.
  FileKind[n] = trendix::FileKind(FileName[n]);
}

void RunFiles::Clear(int n) {
  // FileKind is left as it was.
  FilePath[n].clear();
  FileName[n].clear();
  FileDir[n].clear();
}

std::string RunFiles::Resolve(const std::string& arg) const {
  // A path starting with '/' is returned unchanged. Otherwise it is joined to StartDir with
  // exactly one '/': "/w" and "a.sel" give "/w/a.sel".
  if (!arg.empty() && arg.front() == '/') return arg;
  if (StartDir.empty()) return arg;
  return StartDir.back() == '/' ? StartDir + arg : StartDir + "/" + arg;
}

// -------------------------------------------------------------- ViewChange

ViewChange& ViewChange::operator|=(const ViewChange& o) {
  // Flags are ORed and point lists appended, duplicates included. A later selectRow wins when it
  // is set, and the first non-empty error is kept.
  list |= o.list;
  rows |= o.rows;
  allPoints |= o.allPoints;
  points.insert(points.end(), o.points.begin(), o.points.end());
  if (o.selectRow >= 0) selectRow = o.selectRow;
  view |= o.view;
  values |= o.values;
  showValues |= o.showValues;
  if (error.empty()) error = o.error;
  return *this;
}

// --------------------------------------------------------------- ViewModel

ViewModel::ViewModel() { EnsureSlots(3); }

ViewModel::~ViewModel() = default;

void ViewModel::EnsureSlots(size_t count) {
  // Slots only ever grow here; existing styles keep their settings, and only new slots 0 and 2 get
  // preset values.
  if (styles_.size() >= count) return;
  const size_t old = styles_.size();
  styles_.resize(count);
  points_.resize(count);
  for (size_t s = old; s < count; ++s) {
    CurveStyle& st = styles_[s];
    if (s == 0) {
      st.color = 0x0000FF;  // the marker: red, thin
      st.width = 1;
    }
    if (s == 2) st.color = 0x0000FF;
  }
}

const CurveStyle& ViewModel::Style(int slot) const { return styles_.at(static_cast<size_t>(slot)); }

const CurvePoints& ViewModel::Points(int slot) const { return points_.at(static_cast<size_t>(slot)); }

const ReArray& ViewModel::TimeOf(int file) const {
  // With nothing loaded, a reference to this static empty array is returned, so callers always get
  // a valid axis.
  static const ReArray none;
  if (!session_) return none;
  return file == 2 ? session_->File2.Time : session_->File1.Time;
}

bool ViewModel::InLegend(int slot) const {
  // Slot 0, the marker, is never in the legend.
  if (!session_ || slot <= 0) return false;
  const IntArray& sp = session_->List.SlotPar;
  if (static_cast<size_t>(slot) >= sp.size()) return false;
  return sp[static_cast<size_t>(slot)] >= 0;
}

std::string ViewModel::SeriesName(int slot) const {
  if (!session_ || slot <= 0) return {};
  // A caption typed in the legend wins. Otherwise a compare shows the file name of slot 1 or 2,
  // and a single file shows the slot column's parameter name.
  if (static_cast<size_t>(slot) < legend.titles.size() && !legend.titles[static_cast<size_t>(slot)].empty())
    return legend.titles[static_cast<size_t>(slot)];
  if (session_->CompareMode) return slot <= 2 ? files.FileName[slot] : std::string();
  const IntArray& sp = session_->List.SlotPar;
  if (static_cast<size_t>(slot) >= sp.size() || sp[static_cast<size_t>(slot)] < 0) return {};
  return std::string(session_->Cat1.ParName[static_cast<size_t>(sp[static_cast<size_t>(slot)])]);
}

int ViewModel::SlotOfColumn(int column) const {
  if (!session_ || column < 0) return -1;
  return FindSlot(session_->List.SlotPar, column);
}

// ----------------------------------------------------------- files, loads

void ViewModel::NameFiles(const std::string& path1, const std::string& path2) {
  // A new pair of names starts without a project; a non-empty path2 alone selects compare mode.
  files.ProjectDir.clear();
  files.ProjectName.clear();
  files.ProjectModified = false;
  files.CompareMode = !path2.empty();
  files.SetFilePath(1, path1);
  files.PathLabel[1] = "Path1 = " + path1;
  if (files.CompareMode) {
    files.SetFilePath(2, path2);
    files.PathLabel[2] = "Path2 = " + path2;
    files.PathLabel2Shown = true;
    files.Caption = " Compare " + path1 + " .VS. " + path2;
  } else {
    files.PathLabel2Shown = false;
    files.Caption = " " + path1;
  }
  // Output goes to file 1's directory until it is changed.
  files.OutDir = files.FileDir[1];
  files.Named = true;
}

void ViewModel::AcceptFile(const std::string& path) {
  // OpenSlot decides whether the path becomes file 1 or file 2. The tau shift options are cleared
  // so the new file starts unshifted.
  const int s = files.OpenSlot;
  files.CompareMode = files.Purpose == OpenPurpose::Compare;
  styles_[0].color = files.CompareMode ? 0x7F7F7F : 0x0000FF;
  ResetValueAxis();
  axes.ViewFixed = false;
  axes.RelScale = false;
  files.PathLabel2Shown = false;
  curves.CurveCount = 0;
  curves.CurSlot = 0;
  options.TauShiftOn = false;
  options.TauShiftFile = ShiftFile::None;
  files.SetFilePath(s, path);
  if (s == 1) {
    files.ProjectDir.clear();
    files.ProjectName.clear();
    files.ProjectModified = false;
    files.OutDir = files.FileDir[1];
    files.PathLabel[1] = "Path1 = " + files.FilePath[1];
    files.Caption = " " + files.FilePath[1];
    files.Named = true;
  } else {
    files.PathLabel[2] = "Path2 = " + files.FilePath[2];
    files.PathLabel2Shown = true;
    // This caption uses bare file names, while NameFiles shows full paths.
    files.Caption = " Compare " + files.FileName[1] + " .VS. " + files.FileName[2];
    // File 1 black, file 2 red, lines only.
    styles_[1].color = 0x000000;
    styles_[2].color = 0x0000FF;
    styles_[1].pointsVisible = styles_[2].pointsVisible = false;
  }
}

RefreshConfig ViewModel::LoadConfig() const {
  RefreshConfig config;
  // Progress and choosePart are left empty for the caller to fill in before RefreshSession.
  config.paths.push_back(files.FilePath[1]);
  config.kinds.push_back(files.FileKind[1]);
  if (files.CompareMode) {
    config.paths.push_back(files.FilePath[2]);
    config.kinds.push_back(files.FileKind[2]);
  }
  config.options = options;
  return config;
}

void ViewModel::ClearLoadedData() {
  // beforeRelease runs while the old session still exists, so it can still read it.
  if (session_ && beforeRelease) beforeRelease();
  session_.reset();
  curves.CurveCount = 0;
  curves.CurSlot = 0;
}

ViewChange ViewModel::ClearView() {
  SortAbc = false;
  CriteriaLine.clear();
  Difference = {};
  curves.CurveCount = 0;
  curves.CurSlot = 0;
  axes.LogScale = false;
  axes.LogDecAllowed = false;
  axes.RelScale = false;
  axes.ViewFixed = false;
  // Series past the first curve slots go; the others keep their colours.
  styles_.resize(std::min<size_t>(styles_.size(), 4));
  points_.resize(styles_.size());
  for (size_t s = 0; s < styles_.size(); ++s) {
    points_[s].y.clear();
    styles_[s].lineVisible = true;
    // Slot 0 stays at width 1 and curve slots return to width 2, which also undoes a blink's thin
    // width.
    styles_[s].width = s == 0 ? 1 : 2;
  }
  blinking_ = false;
  SetValueLog(false);
  ResetValueAxis();
  legend.visible = false;
  legend.titles.clear();
  // Only marker.pos and ExpFormat carry over from the old state here, and the next line resets the
  // position too.
  marker = MarkerState{marker.pos, false, false, marker.ExpFormat, {}, 1};
  marker.pos = MarkPos{};
  axes.zoomSaved = false;
  SelectedRow = -1;
  ClearLoadedData();
  ViewChange c;
  c.list = c.rows = c.allPoints = true;
  return c;
}

ViewChange ViewModel::FailLoad() {
  // No time range of the previous file stays on the chart.
  axes.timeMin = 0;
  axes.timeMax = 1;
  axes.timeIncrement = 0;
  ResetValueAxis();
  files.Named = false;
  files.Caption.clear();
  ClearLoadedData();
  files.PathLabel[1].clear();
  files.PathLabel[2].clear();
  files.PathLabel2Shown = false;
  ViewChange c;
  c.list = c.rows = true;
  return c;
}

ViewChange ViewModel::ApplyLoaded(RefreshResult& result) {
  // result.data is moved out, so it must be non-null (it is dereferenced below) and is empty
  // afterwards.
  if (session_ && beforeRelease) beforeRelease();
  session_ = std::move(result.data);
  // A compare needs the marker and the pair; a single file gets one more slot for its first curve.
  EnsureSlots(session_->CompareMode ? 3 : 4);
  // The list starts in alphabetical order: "Sort ABC" is ticked anew.
  ViewChange c = SetSortAbc(true);
  const SessionData& s = *session_;
  // A compare spans the axis SessionData keeps as OtherTime, not CommonTime.
  const ReArray& axis = s.CompareMode ? s.OtherTime : s.File1.Time;
  if (!axis.empty()) {
    axes.timeMin = axis.front();
    axes.timeMax = axis.back();
    // The increment follows the AxisDivisions option over the new time range.
    axes.timeIncrement = NiceIncrement(options.AxisDivisions, axes.timeMax, axes.timeMin);
  }
  c.allPoints = true;
  return c;
}

// ---------------------------------------------------------------- the list

int ViewModel::RowCount() const {
  // Zero rows while nothing is loaded, so the row queries below stop at once.
  return session_ ? static_cast<int>(session_->List.RowPar1.size()) : 0;
}

int ViewModel::ColumnOfRow(int row) const {
  if (row < 0 || row >= RowCount()) return -1;
  return session_->List.RowPar1[static_cast<size_t>(row)];
}

int ViewModel::RowOfName(const std::string& name) const {
  // A linear scan; the first row with exactly this text wins.
  for (int r = 0; r < RowCount(); ++r)
    if (RowText(r) == name) return r;
  return -1;
}

std::string ViewModel::RowText(int row) const {
  const int col = ColumnOfRow(row);
  return col < 0 ? std::string() : std::string(session_->Cat1.ParName[static_cast<size_t>(col)]);
}

bool ViewModel::RowTicked(int row) const {
  const int col = ColumnOfRow(row);
  if (col < 0) return false;
  // In a compare, only the row whose column is in slot 1 counts as ticked, and only while the pair
  // is shown.
  if (session_->CompareMode) return curves.CurveCount > 0 && session_->List.SlotPar[1] == col;
  // FindSlot must find a slot above 0; slot 0 is the marker.
  return FindSlot(session_->List.SlotPar, col) > 0;
}

uint32_t ViewModel::RowColor(int row) const {
  const int col = ColumnOfRow(row);
  if (col < 0) return 0;
  // A plotted row of a single file shows its curve's colour. Otherwise the row shows ParColor,
  // which ApplyCriteria may replace.
  if (!session_->CompareMode) {
    const int slot = FindSlot(session_->List.SlotPar, col);
    if (slot > 0) return styles_[static_cast<size_t>(slot)].color;
  }
  return session_->List.ParColor[static_cast<size_t>(col)];
}

bool ViewModel::RowEnabled(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  // In a compare only the shown pair's row can be unticked.
  if (!session_->CompareMode || curves.CurveCount == 0) return true;
  return RowTicked(row);
}

int ViewModel::FindRow(const std::string& text) const {
  if (!session_) return -1;
  const SessionData& s = *session_;
  // The text is first found by position in the alphabetical list, and that column is then located
  // among the rows in their current order.
  const int p = trendix::FindRow(s.Cat1.ParName, s.Maps.ListPar1, text);
  if (p < 0 || p >= s.ListCount()) return -1;
  return RowOfColumn(s.List.RowPar1, s.Maps.ListPar1[static_cast<size_t>(p)]);
}

std::vector<int> ViewModel::FilterRows(const std::string& pattern) const {
  std::vector<int> rows;
  // The pattern is wrapped in '*', so "temp" matches any row containing "temp".
  const std::string glob = "*" + pattern + "*";
  for (int r = 0; r < RowCount(); ++r)
    if (GlobMatch(glob, RowText(r), true)) rows.push_back(r);
  return rows;
}

ViewChange ViewModel::SetSortAbc(bool abc) {
  SortAbc = abc;
  ViewChange c;
  if (!session_) return c;
  SessionData& s = *session_;
  ListState& l = s.List;
  const ListMaps& m = s.Maps;
  // ABC order takes the alphabetical column list, file order the native one.
  l.RowPar1 = abc ? m.ListPar1 : m.NativePar1;
  if (s.CompareMode) {
    // File order keeps the name pairs: each file-1 column with its partner.
    l.RowPar2 = m.ListPar2;
    if (!abc) {
      // In file order row r holds column c; its partner is ListPar2 at c's position in ListPar1,
      // so pairs stay together.
      for (size_t r = 0; r < l.RowPar1.size(); ++r)
        l.RowPar2[r] = m.ListPar2[static_cast<size_t>(RowOfColumn(m.ListPar1, l.RowPar1[r]))];
    }
  }
  // The drawn row in the highest slot is selected, as the list is refilled.
  const int count = s.CompareMode ? (curves.CurveCount > 0 ? 1 : 0) : curves.CurveCount;
  const IntArray plotted = CollectPlottedRows(l.SlotPar, count, l.RowPar1);
  if (!plotted.empty()) c.selectRow = plotted.back();
  c.list = c.rows = true;
  c.view = true;
  return c;
}

// ------------------------------------------------------------------ curves

std::vector<double> ViewModel::ColumnValues(int file, int column) {
  // This needs a session. The result holds one value per time point of the chosen file, where 2
  // picks file 2 and anything else file 1.
  LoadedFile& f = file == 2 ? session_->File2 : session_->File1;
  std::vector<double> values(f.Time.size());
  ReadColumnOf(f, column, values);
  if (!f.InMemory()) {
    // Columns read on demand get their limits when they are first drawn.
    BufferLimits(values, f.ParMin[static_cast<size_t>(column)], f.ParMax[static_cast<size_t>(column)]);
  }
  return values;
}

void ViewModel::ApplyRange(double hi, double lo) {
  // The min and max are stored even when the range is not applied.
  const AxisRange r = SetAxisRange(hi, lo, options.AxisDivisions);
  axes.valueMin = r.min;
  axes.valueMax = r.max;
  // An inverted (or non-finite) range leaves the axis at the open limits
  // with the label picture it had.
  if (!r.applied) return;
  axes.valuePicture = r.format;
  axes.valueIncrement = r.increment;
}

void ViewModel::ResetValueAxis() {
  axes.valueVisible = false;
  axes.valueTitle.clear();
  // The open limits stay until a curve sets a range.
  axes.valueMin = kOpenAxisMin;
  axes.valueMax = kOpenAxisMax;
  axes.valueIncrement = 0;
}

void ViewModel::SetValueLog(bool on) { axes.valueLog = on; }

void ViewModel::RangeValueAxis() {
  SessionData& s = *session_;
  if (axes.RelScale && !s.CompareMode) {
    // Relative curves use 1.05 as the top; the bottom is 0 for the 0..1 interval or -1.05 for
    // -1..1.
    ApplyRange(1.05, options.RelScale == RelScaleInterval::ZeroOne ? 0.0 : -1.05);
    return;
  }
  double lo = 0, hi = 0;
  if (s.CompareMode) {
    const int c1 = s.List.SlotPar[1], c2 = s.List.SlotPar[2];
    // With either slot of the pair free, the axis keeps its range.
    if (c1 < 0 || c2 < 0) return;
    lo = std::min(s.File1.ParMin[static_cast<size_t>(c1)], s.File2.ParMin[static_cast<size_t>(c2)]);
    hi = std::max(s.File1.ParMax[static_cast<size_t>(c1)], s.File2.ParMax[static_cast<size_t>(c2)]);
  } else {
    PlottedLimits(s.List.SlotPar, curves.CurveCount, s.File1.ParMin, s.File1.ParMax, lo, hi);
  }
  ApplyRange(hi, lo);
}

void ViewModel::ResetScaleOf(int column) {
  SessionData& s = *session_;
  ScaleStruct& sc = s.List.ParScale[static_cast<size_t>(column)];
  // The stored limits leave the column's rescale with it; a negative factor
  // had swapped them.
  if (sc.amp != 0 && (sc.amp != 1.0 || sc.base != 0.0)) {
    double& mn = s.File1.ParMin[static_cast<size_t>(column)];
    double& mx = s.File1.ParMax[static_cast<size_t>(column)];
    mn = (mn - sc.base) / sc.amp;
    mx = (mx - sc.base) / sc.amp;
    if (sc.amp < 0) std::swap(mn, mx);
  }
  sc = ScaleStruct{};
}

ViewChange ViewModel::TickRow(int row, bool ticked) {
  ViewChange c;
  // The row must be below ListCount.
  if (!session_ || row < 0 || row >= session_->ListCount()) return c;
  const bool compare = session_->CompareMode;
  // A row already in the wanted state changes nothing (one-file mode).
  if (!compare && RowTicked(row) == ticked) return c;
  curves.ClickRow = row;
  try {
    if (ticked) {
      legend.visible = legend.shown;
      axes.valueVisible = true;
      c |= compare ? ShowPair(row) : PlotRow(row);
    } else if (compare) {
      c |= HidePair();
    } else {
      c |= RemoveRow(row);
    }
  } catch (const std::exception& e) {
    // Without a curve the value axis goes back to hidden, not to its open limits.
    if (curves.CurveCount == 0) ResetValueAxis();
    c.error = e.what();
  }
  bool any = false;
  // The legend hides when no slot holds a parameter any more.
  for (int s = 1; s < SlotCount() && !any; ++s) any = InLegend(s);
  if (!any) legend.visible = false;
  c.rows = true;
  c.view = true;
  return c;
}

// A slot above 0 forces that slot, as a restore does. A given colour replaces the series colour,
// which is then not drawn from the table.
ViewChange ViewModel::PlotRow(int row, int slot, std::optional<uint32_t> color) {
  SessionData& s = *session_;
  LoadedFile& f = s.File1;
  const int col = s.List.RowPar1[static_cast<size_t>(row)];
  // The column comes first so that its limits are known to the log rule
  // also when it is read on demand, and a failed read changes nothing.
  std::vector<double> values = ColumnValues(1, col);
  const double lo = f.ParMin[static_cast<size_t>(col)];
  const double hi = f.ParMax[static_cast<size_t>(col)];

  curves.ClickRow = row;
  curves.CurveCount += 1;
  if (!axes.RelScale) {
    // One curve with a minimum at or below 0 turns log off. Log is allowed again here only by a
    // first curve whose minimum is above 0. For example, a first curve with minimum 2 allows log,
    // and a second one with minimum -1 takes it away.
    if (axes.LogDecAllowed && lo <= 0) {
      axes.LogDecAllowed = false;
      axes.LogScale = false;
      SetValueLog(false);
    } else if (!axes.LogDecAllowed && curves.CurveCount == 1 && lo > 0) {
      axes.LogDecAllowed = true;
    }
  }
  // Series n takes its colour when the curve count reaches n; the curve
  // goes to the first free slot and draws in that slot's colour.
  const int n = curves.CurveCount;
  EnsureSlots(static_cast<size_t>(n) + 1);
  if (!color) styles_[static_cast<size_t>(n)].color = SeriesColor(n, curves.CurveColors, rng_);

  // FindSlot of -1 gives the first free slot.
  curves.CurSlot = slot > 0 ? slot : FindSlot(s.List.SlotPar, -1);
  EnsureSlots(static_cast<size_t>(curves.CurSlot) + 1);
  s.List.SlotPar[static_cast<size_t>(curves.CurSlot)] = col;
  // Plotting again gives the curve its parameter name in the legend.
  if (static_cast<size_t>(curves.CurSlot) < legend.titles.size()) legend.titles[static_cast<size_t>(curves.CurSlot)].clear();
  if (color) styles_[static_cast<size_t>(curves.CurSlot)].color = *color;

  // The plotted values replace the read ones in place: one buffer per curve.
  PlotValues(values, lo, hi, axes.RelScale, options.RelScale, s.List.ParScale[static_cast<size_t>(col)], values);
  points_[static_cast<size_t>(curves.CurSlot)] = {1, std::move(values)};

  if (!axes.ViewFixed) RangeValueAxis();
  ViewChange c;
  c.Point(curves.CurSlot);
  c.selectRow = row;
  c.rows = c.view = c.values = true;
  return c;
}

ViewChange ViewModel::SetScale(int row, double amp, double base) {
  ViewChange c;
  // A zero factor, a row out of range or an unplotted row changes nothing.
  if (!session_ || row < 0 || row >= session_->ListCount() || amp == 0) return c;
  SessionData& s = *session_;
  LoadedFile& f = s.File1;
  const int col = s.List.RowPar1[static_cast<size_t>(row)];
  const int slot = FindSlot(s.List.SlotPar, col);
  if (slot < 0) return c;
  // The stored range back in raw units: read anew when the column comes
  // from the file (ColumnValues does), else the old pair undone.
  std::vector<double> values = ColumnValues(1, col);
  double& mn = f.ParMin[static_cast<size_t>(col)];
  double& mx = f.ParMax[static_cast<size_t>(col)];
  ScaleStruct& sc = s.List.ParScale[static_cast<size_t>(col)];
  // Columns in memory still hold limits in the old units, so these are undone; ColumnValues has
  // already refreshed columns read on demand. With old amp 2 and base 1, limits 3..9 become raw
  // 1..4, and a new amp of -1 then stores -4..-1.
  if (f.InMemory() && sc.amp != 0 && (sc.amp != 1.0 || sc.base != 0.0)) {
    const double lo = (mn - sc.base) / sc.amp, hi = (mx - sc.base) / sc.amp;
    mn = sc.amp > 0 ? lo : hi;
    mx = sc.amp > 0 ? hi : lo;
  }
  sc = {amp, base};
  CurveStyle& st = styles_[static_cast<size_t>(slot)];
  st.lineVisible = true;
  st.pointsVisible = false;
  PlotValues(values, mn, mx, axes.RelScale, options.RelScale, sc, values);
  points_[static_cast<size_t>(slot)] = {1, std::move(values)};
  // The range in the new units; a negative factor swaps its ends.
  const double lo = amp * mn + base, hi = amp * mx + base;
  mn = amp > 0 ? lo : hi;
  mx = amp > 0 ? hi : lo;
  // The axis is re-ranged here even when the view is fixed.
  RangeValueAxis();
  c.Point(slot);
  c.view = c.values = true;
  return c;
}

ViewChange ViewModel::RemoveRow(int row) {
  SessionData& s = *session_;
  LoadedFile& f = s.File1;
  ViewChange c;
  const int col = s.List.RowPar1[static_cast<size_t>(row)];
  const int slot = FindSlot(s.List.SlotPar, col);
  if (slot < 0) return c;
  points_[static_cast<size_t>(slot)].y.clear();
  styles_[static_cast<size_t>(slot)].lineVisible = true;
  // The stored limits go back to raw units before the slot is freed.
  ResetScaleOf(col);
  s.List.SlotPar[static_cast<size_t>(slot)] = -1;
  curves.CurveCount -= 1;
  c.Point(slot);
  c.selectRow = row;
  c.rows = c.view = c.values = true;

  if (curves.CurveCount > 0) {
    // Log is allowed again unless a remaining curve's minimum is at or below 0; rows not in the
    // current order come back as -1 and are skipped.
    axes.LogDecAllowed = true;
    for (int r : CollectPlottedRows(s.List.SlotPar, curves.CurveCount, s.List.RowPar1)) {
      if (r < 0) continue;
      if (f.ParMin[static_cast<size_t>(s.List.RowPar1[static_cast<size_t>(r)])] <= 0) {
        axes.LogDecAllowed = false;
        axes.LogScale = false;
        SetValueLog(false);
      }
    }
    if (!axes.ViewFixed && !axes.RelScale) RangeValueAxis();
  } else {
    // With the last curve gone, the axis hides and the view is no longer fixed.
    SetValueLog(false);
    axes.LogDecAllowed = false;
    axes.LogScale = false;
    ResetValueAxis();
    axes.ViewFixed = false;
  }
  return c;
}

void ViewModel::UpdateCriteriaLine() {
  CriteriaLine.clear();
  // The difference part reads DifferenceMaxAbs, so UpdateDifference must run first, as ShowPair
  // and SetDifference do.
  if (!session_ || !session_->CompareMode || curves.CurveCount == 0) return;
  const SessionData& s = *session_;
  const size_t column = static_cast<size_t>(s.List.SlotPar[1]);
  // A column beyond the computed results shows no RMS or FFT part.
  if (s.Criteria && column < s.Criteria->RmsResult.size())
    CriteriaLine = "RMS=" + FormatCriteriaValue(s.Criteria->RmsResult[column]) + "%   FFT=" + FormatCriteriaValue(s.Criteria->FftResult[column]);
  if (ShowDifference) {
    if (!CriteriaLine.empty()) CriteriaLine += "   ";
    CriteriaLine += "max|2-1|=" + FormatValueRound(DifferenceMaxAbs);
  }
}

void ViewModel::UpdateDifference() {
  Difference = {};
  DifferenceMin = DifferenceMax = DifferenceMaxAbs = 0;
  if (!ShowDifference || !session_ || !session_->CompareMode || curves.CurveCount == 0) return;
  // The two drawn series are compared, each on its own file's time axis.
  PairDifferenceResult d = PairDifference(TimeOf(1), points_[1].y, TimeOf(2), points_[2].y);
  DifferenceMaxAbs = d.maxAbs;
  double lo = 0, hi = 0;
  BufferLimits(d.diff, lo, hi);
  DifferenceMin = lo;
  DifferenceMax = hi;
  Difference.x = std::move(d.time);
  Difference.y = std::move(d.diff);
}

ViewChange ViewModel::SetDifference(bool on) {
  ShowDifference = on;
  UpdateDifference();
  UpdateCriteriaLine();
  ViewChange c;
  c.view = true;
  return c;
}

ViewChange ViewModel::ShowPair(int row) {
  SessionData& s = *session_;
  const int c1 = s.List.RowPar1[static_cast<size_t>(row)];
  const int c2 = s.List.RowPar2[static_cast<size_t>(row)];
  // Both columns are read before anything changes, so a failed read leaves the view as it was.
  std::vector<double> v1 = ColumnValues(1, c1);
  std::vector<double> v2 = ColumnValues(2, c2);
  curves.ClickRow = row;
  // A compare always counts its pair as two curves.
  curves.CurveCount = 2;
  s.List.SlotPar[1] = c1;
  s.List.SlotPar[2] = c2;
  axes.valueTitle = std::string(s.Cat1.ParName[static_cast<size_t>(c1)]);
  // The typed captions go, so the legend shows the file names.
  legend.titles.clear();
  // This runs after both reads, so the limits of columns read on demand are already known.
  RangeValueAxis();
  points_[1] = {1, std::move(v1)};
  points_[2] = {2, std::move(v2)};
  // Log is allowed only when both minimums are above 0; nothing here takes it away.
  if (s.File1.ParMin[static_cast<size_t>(c1)] > 0 && s.File2.ParMin[static_cast<size_t>(c2)] > 0)
    axes.LogDecAllowed = true;
  UpdateDifference();
  UpdateCriteriaLine();
  ViewChange c;
  c.Point(1);
  c.Point(2);
  c.selectRow = row;
  c.rows = c.view = c.values = true;
  return c;
}

ViewChange ViewModel::HidePair() {
  SessionData& s = *session_;
  for (int slot : {1, 2}) {
    points_[static_cast<size_t>(slot)].y.clear();
    styles_[static_cast<size_t>(slot)].lineVisible = true;
    s.List.SlotPar[static_cast<size_t>(slot)] = -1;
  }
  curves.CurSlot = 0;
  // The cleared difference below leaves the criteria line without its difference part.
  curves.CurveCount = 0;
  SetValueLog(false);
  ResetValueAxis();
  axes.LogDecAllowed = false;
  axes.LogScale = false;
  axes.ViewFixed = false;
  UpdateDifference();
  CriteriaLine.clear();
  ViewChange c;
  c.Point(1);
  c.Point(2);
  c.rows = c.view = c.values = true;
  return c;
}

ViewChange ViewModel::UncheckAll() {
  // Stopping the blink first restores the curve's width before the slots are emptied.
  ViewChange c = StopBlink();
  if (!session_) return c;
  SessionData& s = *session_;
  points_[0].y.clear();
  // Every series leaves the legend, so an open legend would be an empty box.
  legend.visible = false;
  for (size_t slot = 1; slot < points_.size(); ++slot) {
    points_[slot].y.clear();
    styles_[slot].lineVisible = true;
  }
  if (s.CompareMode) {
    s.List.SlotPar[1] = s.List.SlotPar[2] = -1;
  } else {
    for (size_t slot = 1; slot < s.List.SlotPar.size(); ++slot) {
      const int col = s.List.SlotPar[slot];
      if (col < 0) continue;
      // Each plotted column's stored limits go back to raw units before all scales are reset
      // below.
      ResetScaleOf(col);
      s.List.SlotPar[slot] = -1;
    }
    // A single file reselects the row clicked last.
    if (curves.ClickRow >= 0) c.selectRow = curves.ClickRow;
  }
  curves.CurveCount = 0;
  curves.CurSlot = 0;
  curves.BlinkSlot = 1;
  for (ScaleStruct& sc : s.List.ParScale) sc = ScaleStruct{};
  axes.LogScale = false;
  axes.LogDecAllowed = false;
  SetValueLog(false);
  ResetValueAxis();
  axes.ViewFixed = false;
  CriteriaLine.clear();
  Difference = {};
  // The marker goes back to the first point.
  marker.pos = MarkPos{};
  marker.lineShown = false;
  c.allPoints = c.rows = c.view = c.values = true;
  return c;
}

ViewChange ViewModel::EnterRow(int row) {
  ViewChange c;
  if (!session_ || RowCount() == 0 || row < 0) return c;
  // A single file toggles the row; a compare always shows the row's pair.
  if (!session_->CompareMode) return TickRow(row, !RowTicked(row));
  // Compare: Enter always shows the selected row's pair.
  curves.ClickRow = row;
  c |= UncheckAll();
  c |= TickRow(row, true);
  c.selectRow = row;
  return c;
}

ViewChange ViewModel::DoubleClickRow(int row) {
  ViewChange c;
  if (!session_ || row < 0) return c;
  curves.ClickRow = row;
  c.selectRow = row;
  c.view = true;  // the project mark, as for every double click
  // With PlotOrNothing, a double click only selects the row.
  if (options.CheckListDoubleClick != DoubleClickAction::PlotAndUncheckAll) return c;
  c |= UncheckAll();
  c |= TickRow(row, true);
  return c;
}

void ViewModel::FillSlot(int slot, bool normalise) {
  SessionData& s = *session_;
  const int col = s.List.SlotPar[static_cast<size_t>(slot)];
  std::vector<double> ys = ColumnValues(1, col);
  // The column's rescale is applied with fixed 0..1 limits and no relative mapping; normalising is
  // a separate step.
  PlotValues(ys, 0, 1, false, RelScaleInterval::ZeroOne, s.List.ParScale[static_cast<size_t>(col)], ys);
  if (normalise) NormaliseSeries(ys, options.RelScale);
  points_[static_cast<size_t>(slot)] = {1, std::move(ys)};
}

ViewChange ViewModel::SetRelative(bool on) {
  ViewChange c;
  c.view = true;
  // RelScale is set even in a compare, although no curve is refilled there.
  axes.RelScale = on;
  if (!session_ || session_->CompareMode) return c;
  const IntArray& slotPar = session_->List.SlotPar;
  try {
    int seen = 0;
    // The loop stops once CurveCount filled slots have been refilled.
    for (size_t slot = 1; slot < slotPar.size() && seen < curves.CurveCount; ++slot) {
      if (slotPar[slot] < 0) continue;
      ++seen;
      FillSlot(static_cast<int>(slot), on);
      c.Point(static_cast<int>(slot));
    }
  } catch (const std::exception& e) {
    // A column read on demand failed (the file changed under us).
    c.error = e.what();
  }
  // Relative values switch log off. Absolute values take their range from the stored limits, and
  // log is allowed when the lowest one is at least 0.
  if (on) {
    if (curves.CurveCount > 0) RangeValueAxis();
    SetValueLog(false);
    axes.LogScale = false;
  } else {
    double lo = 0, hi = 0;
    PlottedLimits(slotPar, curves.CurveCount, session_->File1.ParMin, session_->File1.ParMax, lo, hi);
    if (curves.CurveCount > 0) ApplyRange(hi, lo);
    axes.LogDecAllowed = lo >= 0;
  }
  return c;
}

ViewChange ViewModel::SetLog(bool on) {
  // No check here; callers test LogDecAllowed before turning log on.
  axes.LogScale = on;
  SetValueLog(on);
  ViewChange c;
  c.view = true;
  return c;
}

// ------------------------------------------------------------------- blink

bool ViewModel::StartBlink(int row) {
  // Only a ticked row can blink.
  if (!session_ || row < 0 || row >= session_->ListCount() || !RowTicked(row)) return false;
  StopBlink();
  curves.BlinkSlot = FindSlot(session_->List.SlotPar, session_->List.RowPar1[static_cast<size_t>(row)]);
  curves.BlinkCount = 0;
  // Nothing blinks when PlotBlink is off or the row has no curve slot.
  blinking_ = options.PlotBlink && curves.BlinkSlot > 0;
  return blinking_;
}

bool ViewModel::BlinkStep(ViewChange& change) {
  if (!blinking_) return false;
  curves.BlinkCount += 1;
  const int slot = curves.BlinkSlot;
  // Steps 1 to 4 give widths 1, 2, 1, 2. After the fourth step blinking ends with the curve back
  // at width 2.
  if (slot > 0 && slot < SlotCount()) styles_[static_cast<size_t>(slot)].width = curves.BlinkCount % 2 == 1 ? 1 : 2;
  blinking_ = curves.BlinkCount < 4;
  return blinking_;
}

ViewChange ViewModel::StopBlink() {
  ViewChange c;
  const int slot = curves.BlinkSlot;
  // A blink cut short would leave its curve at the thin width.
  if (blinking_ && slot > 0 && slot < SlotCount()) styles_[static_cast<size_t>(slot)].width = 2;
  blinking_ = false;
  return c;
}

// --------------------------------------------------------------- criteria

ViewChange ViewModel::ApplyCriteria(CompareRunResult result) {
  ViewChange c;
  if (!session_) return c;
  SessionData& s = *session_;
  // The criteria colours replace ParColor only when they cover exactly the same columns.
  if (result.ParColor.size() == s.List.ParColor.size()) s.List.ParColor = result.ParColor;
  s.Criteria = std::move(result);
  // The list is refilled in ABC order so the new colours show.
  c |= SetSortAbc(true);
  UpdateCriteriaLine();
  c.rows = true;
  return c;
}

ViewChange ViewModel::ClearCriteria() {
  ViewChange c;
  if (!session_) return c;
  session_->Criteria.reset();
  UpdateCriteriaLine();
  c.view = true;
  return c;
}

// --------------------------------------------------------------- commands

Availability ViewModel::Commands(bool loading) const {
  // The load's facts and the current axis and curve state are collected for the availability
  // table.
  AvailabilityState st;
  st.fileNamed = files.Named;
  st.loading = loading;
  st.loaded = session_ != nullptr;
  if (session_) {
    st.compareMode = session_->CompareMode;
    st.sameTime = session_->SameTime;
    st.convertAllowed = session_->ConvertAllowed;
    st.movieAllowed = session_->MovieAllowed;
    st.sortAllowed = session_->SortAllowed;
    st.relAbsAllowed = session_->RelAbsAllowed;
  }
  st.curveCount = curves.CurveCount;
  st.logDecAllowed = axes.LogDecAllowed;
  st.relScale = axes.RelScale;
  st.logScale = axes.LogScale;
  return CommandAvailability(st);
}

// ------------------------------------------------------ refresh, projects

ViewSnapshot ViewModel::TakeSnapshot() const {
  ViewSnapshot snap;
  if (!session_) return snap;
  const SessionData& s = *session_;
  snap.compare = s.CompareMode;
  snap.sortAbc = SortAbc;
  snap.relScale = axes.RelScale;
  snap.logScale = axes.LogScale;
  snap.legend.visible = legend.visible;
  snap.legend.left = legend.left;
  snap.legend.top = legend.top;
  snap.legend.fontName = legend.fontName;
  snap.legend.fontSize = legend.fontSize;
  snap.legend.bold = legend.bold;
  snap.legend.titleVisible = legend.titleVisible;
  snap.legend.titleText = legend.titleText;
  snap.legend.checkBoxes = legend.checkBoxes;
  // Captions are taken for slots 1..CurveCount by number, which is the order RestoreSnapshot gives
  // them back in.
  for (int slot = 1; slot <= curves.CurveCount && slot < SlotCount(); ++slot)
    snap.legend.captions.push_back(SeriesName(slot));
  snap.timeAxis.min = axes.timeMin;
  snap.timeAxis.max = axes.timeMax;
  snap.timeAxis.increment = axes.timeIncrement;
  snap.valueAxis.min = axes.valueMin;
  snap.valueAxis.max = axes.valueMax;
  snap.valueAxis.increment = axes.valueIncrement;
  snap.valueAxis.title = axes.valueTitle;
  snap.rangesStored = axes.ViewFixed;
  auto curveOf = [&](size_t slot) {
    const int col = s.List.SlotPar[slot];
    const CurveStyle& st = styles_[slot];
    ViewSnapshot::Curve cv{static_cast<int>(slot), std::string(s.Cat1.ParName[static_cast<size_t>(col)]), st.color, st.width,
                           st.lineVisible, st.pointsVisible, s.List.ParScale[static_cast<size_t>(col)]};
    cv.column = col;
    cv.pointColor = st.color;
    cv.pointStyle = st.pointStyle;
    cv.pointSize = st.pointSize;
    return cv;
  };
  // A compare stores only slot 1's curve, the pair's name and file 2's column.
  if (s.CompareMode) {
    const int c1 = s.List.SlotPar.size() > 1 ? s.List.SlotPar[1] : -1;
    if (c1 >= 0 && curves.CurveCount > 0) {
      snap.pairName = std::string(s.Cat1.ParName[static_cast<size_t>(c1)]);
      snap.curves.push_back(curveOf(1));
      if (s.List.SlotPar.size() > 2) snap.pairColumn2 = s.List.SlotPar[2];
    }
    return snap;
  }
  for (size_t slot = 1; slot < s.List.SlotPar.size(); ++slot)
    if (s.List.SlotPar[slot] >= 0) snap.curves.push_back(curveOf(slot));
  return snap;
}

ViewChange ViewModel::RestoreSnapshot(const ViewSnapshot& snap) {
  ViewChange c;
  if (!session_) return c;
  SessionData& s = *session_;
  // The order and relative mode are restored first, because rows depend on the order and PlotRow
  // depends on RelScale.
  if (Commands(false).SortAbc && !snap.sortAbc) c |= SetSortAbc(false);
  if (!s.CompareMode && s.RelAbsAllowed && snap.relScale) c |= SetRelative(true);
  std::unordered_map<std::string, int> rows;
  if (!snap.curves.empty() || !snap.pairName.empty()) {
    // emplace keeps the first row for a name that occurs twice.
    rows.reserve(s.List.RowPar1.size());
    for (size_t r = 0; r < s.List.RowPar1.size(); ++r)
      rows.emplace(s.Cat1.ParName[static_cast<size_t>(s.List.RowPar1[r])], static_cast<int>(r));
  }
  auto rowOf = [&](const std::string& name) {
    const auto it = rows.find(name);
    return it == rows.end() ? -1 : it->second;
  };
  // A project names its curves by column and name; a column beyond file 1
  // or one that now holds another parameter ends the restore (111, 112).
  auto checkedRow = [&](const ViewSnapshot::Curve& cv) {
    if (cv.column < 0 || cv.column >= s.Cat1.ParCount || static_cast<size_t>(cv.column) >= s.Cat1.ParName.size()) {
      c.error = ErrorText(kParameterOutOfRange);
      return -1;
    }
    if (s.Cat1.ParName[static_cast<size_t>(cv.column)] != cv.name) {
      c.error = ErrorText(kNoSuchParameter);
      return -1;
    }
    const int row = RowOfColumn(s.List.RowPar1, cv.column);
    if (row < 0) c.error = ErrorText(kNoSuchParameter);
    return row;
  };
  if (s.CompareMode) {
    int row = snap.pairName.empty() ? -1 : rowOf(snap.pairName);
    if (snap.checkColumns) {
      // With checked columns, a snapshot without a valid column shows row 0, or nothing when the
      // list is empty.
      row = snap.curves.empty() || snap.curves.front().column < 0 ? (s.ListCount() > 0 ? 0 : -1)
                                                                   : checkedRow(snap.curves.front());
      if (!c.error.empty()) return c;
    }
    if (row >= 0) c |= TickRow(row, true);
  } else {
    bool any = false;
    for (const ViewSnapshot::Curve& cv : snap.curves) {
      const int row = snap.checkColumns ? checkedRow(cv) : rowOf(cv.name);
      if (!c.error.empty()) return c;
      // A curve whose slot lies beyond SlotPar is skipped.
      if (row < 0 || cv.slot >= static_cast<int>(s.List.SlotPar.size())) continue;
      // The scale is set before PlotRow, so the curve is drawn rescaled.
      s.List.ParScale[static_cast<size_t>(s.List.RowPar1[static_cast<size_t>(row)])] = cv.scale;
      if (!any) {
        legend.visible = true;
        axes.valueVisible = true;
        any = true;
      }
      // The stored colour also becomes the colour table's entry of this
      // curve's number, so the curves drawn after it keep their colours.
      if (curves.CurveCount < 33) curves.CurveColors[static_cast<size_t>(curves.CurveCount)] = cv.color;  // curve n at n - 1
      try {
        c |= PlotRow(row, cv.slot, cv.color);
      } catch (const std::exception& e) {
        c.error = e.what();
        break;
      }
      CurveStyle& st = styles_[static_cast<size_t>(curves.CurSlot)];
      st.width = cv.width;
      st.lineVisible = cv.lineVisible;
      st.pointsVisible = cv.pointsVisible;
      // A point style outside 0..8 falls back to 0.
      st.pointStyle = cv.pointStyle >= 0 && cv.pointStyle <= 8 ? cv.pointStyle : 0;
      st.pointSize = cv.pointSize;
    }
    // Log comes back only if it is still allowed after every curve has been plotted and the view
    // is not relative.
    if (snap.logScale && axes.LogDecAllowed && !axes.RelScale) c |= SetLog(true);
  }
  // An error returns before the legend and ranges are touched.
  if (!c.error.empty()) return c;
  legend.visible = snap.legend.visible;
  legend.left = snap.legend.left;
  legend.top = snap.legend.top;
  if (!snap.legend.fontName.empty()) legend.fontName = snap.legend.fontName;
  if (snap.legend.fontSize > 0) legend.fontSize = snap.legend.fontSize;
  legend.bold = snap.legend.bold;
  legend.titleVisible = snap.legend.titleVisible;
  if (!snap.legend.titleText.empty()) legend.titleText = snap.legend.titleText;
  legend.checkBoxes = snap.legend.checkBoxes;
  // A caption typed in the legend dialog comes back on its curve; one that
  // is the curve's own name stays a default.
  for (int slot = 1; slot <= curves.CurveCount && slot < SlotCount(); ++slot) {
    // Caption i belongs to slot i + 1.
    const size_t i = static_cast<size_t>(slot) - 1;
    if (i >= snap.legend.captions.size()) break;
    const std::string& caption = snap.legend.captions[i];
    if (caption.empty() || caption == SeriesName(slot)) continue;
    if (legend.titles.size() <= static_cast<size_t>(slot)) legend.titles.resize(static_cast<size_t>(slot) + 1);
    legend.titles[static_cast<size_t>(slot)] = caption;
  }
  if (!snap.valueAxis.title.empty()) axes.valueTitle = snap.valueAxis.title;
  // Stored ranges apply only while curves are drawn; the time range only when its max is above its
  // min.
  if (snap.rangesStored && curves.CurveCount > 0) {
    if (snap.timeAxis.max > snap.timeAxis.min) {
      axes.timeMin = snap.timeAxis.min;
      axes.timeMax = snap.timeAxis.max;
      axes.timeIncrement = NiceIncrement(options.AxisDivisions, axes.timeMax, axes.timeMin);
    }
    ApplyRange(snap.valueAxis.max, snap.valueAxis.min);
    // A refresh keeps a view the user fixed; a project's ranges are a start.
    axes.ViewFixed = !snap.checkColumns;
    c.allPoints = true;
  }
  c.rows = true;
  return c;
}

}  // namespace trendix
