#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/analysis/AxisRules.h"
#include "core/results/FileType.h"
#include "core/session/Appearance.h"
#include "core/session/Availability.h"
#include "core/session/CurveSlots.h"
#include "core/session/Marker.h"
#include "core/session/Navigation.h"
#include "core/session/Options.h"
#include "core/session/RefreshSession.h"
#include "core/session/SessionData.h"
#include "core/session/ViewSnapshot.h"

namespace trendix {

// What a pending file choice is for.
enum class OpenPurpose { Open, Compare };

// The files the window names and loads: index 1 and 2 (0 unused, as the
// file fields are numbered by file).
struct RunFiles {
  std::string FilePath[3], FileName[3], FileDir[3];
  FileType FileKind[3] = {};
  bool CompareMode = false;
  int OpenSlot = 1;  // the file a file dialog chooses
  OpenPurpose Purpose = OpenPurpose::Open;
  bool Named = false;  // "Refresh" has files to load
  std::string StartDir, OutDir;
  // What the window shows of them: the caption after the program's name
  // (with its leading blank) and the "Path1 = ..." labels.
  std::string Caption;
  std::string PathLabel[3];
  bool PathLabel2Shown = false;
  // The open project: its folder (with the separator) and file name; the
  // name is empty while none is open. Naming other files closes it.
  std::string ProjectDir, ProjectName;
  bool ProjectModified = false;

  // Splits a path into directory (with the separator) and name, and takes
  // the kind from the name.
  void SetFilePath(int n, const std::string& path);
  void Clear(int n);
  // A path as given on the command line, completed against StartDir.
  std::string Resolve(const std::string& arg) const;
};

// How a curve slot is drawn. Kept per slot for the life of the window, as
// a chart series keeps its pen: a curve that takes a freed slot takes the
// slot's colour.
struct CurveStyle {
  uint32_t color = 0;  // 0x00BBGGRR
  int width = 2;
  bool lineVisible = true;
  bool pointsVisible = false;
  int pointStyle = 1;  // index into PointStyleNames(): a circle
  int pointSize = 3;
  int pointStep = 1;
  uint32_t pointColor = 0x0000FF;  // point fill, red
};

// The drawn points of one slot: x is the time axis of `file`, y the values
// as drawn (rescaled, normalised).
struct CurvePoints {
  int file = 1;
  std::vector<double> y;
  std::vector<double> x;  // own times instead of the file's, when not empty
};

// The counters of the curve set (the description's names).
struct CurveState {
  int CurveCount = 0;
  int CurSlot = 0;    // slot of the curve plotted last
  int ClickRow = -1;  // list row being ticked or unticked
  int MouseRow = -1;  // list row under the last mouse press
  int BlinkSlot = 1;
  int BlinkCount = 0;
  CurveColorTable CurveColors = kCurveColors;
};

// The axes and scales of the main chart.
struct AxisState {
  bool RelScale = false;       // "Rel/Abs" ticked
  bool LogScale = false;       // "Log/Dec" ticked
  bool LogDecAllowed = false;  // the curve rules allow "Log/Dec"
  bool ViewFixed = false;      // the user set the view: ticks do not re-range Y
  // Value (left) axis as last set by SetAxisRange or its reset.
  bool valueVisible = false;
  bool valueLog = false;  // drawn logarithmic
  double valueMin = kOpenAxisMin, valueMax = kOpenAxisMax;
  std::string valuePicture = kInitialAxisFormat;
  double valueIncrement = 0;
  std::string valueTitle;
  // Time (bottom) axis.
  double timeMin = 0, timeMax = 1, timeIncrement = 0;
  std::string timePicture = kPlainAxisFormat;
  std::string timeTitle = "Время, с";
  // Room for the tick labels (0: as they need); the axis dialog's "Margin".
  int timeLabelSize = 0, valueLabelSize = 0;
  AxisLook timeLook, valueLook;
  // The ranges before the first zoom, which undo zoom restores.
  bool zoomSaved = false;
  ViewRange savedTime, savedValue;
};

struct LegendState {
  bool visible = false;
  int left = 876, top = 37;  // wanted position in chart pixels
  bool shown = true;         // the legend dialog's "Visible"
  bool checkBoxes = false;
  std::string fontName = "Courier New";
  int fontSize = 10;  // points
  bool bold = false;
  bool titleVisible = false;
  std::string titleText = "Legend";
  // Texts typed in the legend dialog per slot; empty: the parameter name.
  std::vector<std::string> titles;
};

// What a command changed, for the views that render the model.
struct ViewChange {
  bool list = false;        // rows were rebuilt (order or count)
  bool rows = false;        // ticks, colours or enabled states of rows
  bool allPoints = false;   // every slot's points
  std::vector<int> points;  // slots whose points changed
  int selectRow = -1;       // row to select afterwards
  bool newFiles = false;    // other files were named: the find field starts empty
  bool view = false;        // the view changed: an open project is marked
  std::string error;        // a column read failed; the command changed nothing else
  bool values = false;      // the value list refills (marker moved, curves changed)
  bool showValues = false;  // the value list is to be shown

  void Point(int slot) { points.push_back(slot); }
  ViewChange& operator|=(const ViewChange& o);
};

// The one owner of what is loaded and what is drawn: the run files, the
// loaded session, the curve set, the axes and the legend. Commands apply
// the viewer's rules and return what changed; the window, the chart and the
// list only render it. No Qt here, so every rule is tested without a window.
class ViewModel {
 public:
  ViewModel();
  ~ViewModel();

  RunFiles files;
  SessionOptions options;
  CurveState curves;
  AxisState axes;
  LegendState legend;
  bool SortAbc = true;
  int SelectedRow = -1;
  std::string CriteriaLine;  // the RMS/FFT line above the chart; empty hides it
  // Compare: run 2 - run 1 of the shown pair on its own right-hand axis.
  bool ShowDifference = false;
  CurvePoints Difference;
  double DifferenceMin = 0, DifferenceMax = 0, DifferenceMaxAbs = 0;
  MarkerState marker;
  // Called before the loaded data is released or replaced, so that what
  // still reads it (the profile movie) lets go first.
  std::function<void()> beforeRelease;

  // The loaded session; null while nothing is loaded.
  SessionData* Session() { return session_.get(); }
  const SessionData* Session() const { return session_.get(); }
  bool CompareMode() const { return files.CompareMode; }

  // --- files and loads ---
  // Names the file (or the two files of a compare) that "Refresh" loads.
  void NameFiles(const std::string& path1, const std::string& path2 = {});
  // A file dialog accepted `path` for files.OpenSlot: resets the view for a
  // new load (the compare colours when slot 2 is named).
  void AcceptFile(const std::string& path);
  // What "Refresh" loads with the current files and options.
  RefreshConfig LoadConfig() const;
  // Empties the list and the chart and releases the loaded data.
  ViewChange ClearView();
  void ClearLoadedData();
  // A numbered failure: nothing stays loaded or named.
  ViewChange FailLoad();
  // Takes over a successful load: list in alphabetical order, time axis.
  ViewChange ApplyLoaded(RefreshResult& result);

  // --- the list ---
  int RowCount() const;
  std::string RowText(int row) const;
  bool RowTicked(int row) const;
  uint32_t RowColor(int row) const;
  bool RowEnabled(int row) const;
  int ColumnOfRow(int row) const;
  // The row showing parameter `name`; -1 when there is none.
  int RowOfName(const std::string& name) const;
  // The row the find field's text leads to; -1 when nothing starts with it.
  int FindRow(const std::string& text) const;
  ViewChange SetSortAbc(bool abc);
  // The rows whose names hold `pattern` anywhere, case-insensitive; "*"
  // stands for any run of characters and "?" for one. Ascending rows.
  std::vector<int> FilterRows(const std::string& pattern) const;

  // --- curves ---
  // A tick or untick of a list row, in either mode. A failed column read
  // leaves the view as it was and comes back as `error`.
  ViewChange TickRow(int row, bool ticked);
  // Plots list row `row` in the next free slot; a restored curve gives its
  // slot and colour instead. Throws when the column cannot be read.
  ViewChange PlotRow(int row, int slot = -1, std::optional<uint32_t> color = std::nullopt);
  ViewChange RemoveRow(int row);
  ViewChange ShowPair(int row);
  ViewChange HidePair();
  ViewChange UncheckAll();
  // "A*Par+B": the drawn row shown as amp * value + base (amp != 0); its
  // stored range follows, swapped for a negative factor.
  ViewChange SetScale(int row, double amp, double base);
  // Enter on the list: toggles the selected row, or shows its compare pair.
  ViewChange EnterRow(int row);
  // A double click on a row: per the option, only that row drawn.
  ViewChange DoubleClickRow(int row);

  ViewChange SetDifference(bool on);
  ViewChange SetRelative(bool on);
  ViewChange SetLog(bool on);
  // Y range of the drawn curves: PlottedLimits, or the relative band.
  void RangeValueAxis();

  // --- blink of a clicked curve ---
  // A click on a row: starts a blink when the row's curve is drawn. True
  // when the blink timer is to run.
  bool StartBlink(int row);
  // One step of the blink; true while it goes on.
  bool BlinkStep(ViewChange& change);
  // Ends a running blink with its curve back at the normal width.
  ViewChange StopBlink();

  // --- what the views draw ---
  int SlotCount() const { return static_cast<int>(styles_.size()); }
  const CurveStyle& Style(int slot) const;
  const CurvePoints& Points(int slot) const;
  const ReArray& TimeOf(int file) const;
  bool InLegend(int slot) const;
  std::string SeriesName(int slot) const;
  // The slot of column `column` of file 1; -1 when it is not drawn.
  int SlotOfColumn(int column) const;

  // --- comparison criteria ---
  // Takes over a finished grading: red rows for the failed parameters, the
  // results for the criteria line and the saved tables, the list sorted
  // alphabetically again.
  ViewChange ApplyCriteria(CompareRunResult result);
  // The criteria are no longer valid (the dialog was cancelled).
  ViewChange ClearCriteria();

  // --- commands ---
  Availability Commands(bool loading) const;

  // --- zoom and navigation (every one sets or clears ViewFixed) ---
  ViewRange TimeRange() const { return {axes.timeMin, axes.timeMax}; }
  ViewRange ValueRange() const { return {axes.valueMin, axes.valueMax}; }
  // Zoom by a per cent of the chart on both axes, then the zoomed event.
  ViewChange ZoomPercent(double percent);
  // The rectangle zoom: the ranges the user drew, then the zoomed event.
  ViewChange ZoomTo(ViewRange time, ViewRange value);
  // After any zoom: X increment, Y picture and increment anew, view fixed.
  ViewChange Zoomed();
  // Restores the ranges of the first zoom, then the time axis follows the
  // data and the value axis the curves again.
  ViewChange UndoZoom();
  // The X/Y arrow buttons: narrow or widen one axis by "Zoom step".
  ViewChange ArrowZoom(bool timeAxis, bool narrow);
  // Panning with the right button: the ranges as dragged.
  ViewChange Scrolled(ViewRange time, ViewRange value);
  // One wheel step (delta +-120 a notch); nothing without curves.
  ViewChange Wheel(int delta, KeyMods mods);
  // A key of the chart's key map (the chart focused, curves drawn); false
  // when nothing was done. Each key first takes the marker line away.
  bool ChartKeyPress(ChartKey key, KeyMods mods, ViewChange& change);
  // "Show grid".
  ViewChange SetGrid(bool on);

  // --- marker and value list ---
  // Places the marker: snapped to the data (dbl) or at time tt, point ii.
  ViewChange MarkerMove(double tt, int ii, bool dbl);
  // The value list's time field: "Tau point: format error." or "".
  std::string MarkerAtText(const std::string& text, ViewChange& change);
  ViewChange ClearMarker();
  // The value grid rows 1.. (row r shows slot r; free slots are blank).
  std::vector<ValueRow> ValueRows() const;
  // The value of every drawn curve at the marker, one record read in seek mode.
  std::vector<double> MarkerValues() const;
  // The list row a value grid row stands for; -1 for a free slot.
  int ListRowOfGridRow(int gridRow) const;
  // Column 0 of the value grid: shows or hides a curve's line; ends a solo view.
  ViewChange ToggleLine(int gridRow);
  // Right click in column 0: only that curve, or all of them back.
  ViewChange SoloView(int gridRow);
  ViewChange SetValueFormat(bool exponent);
  // A selected value cell blinks its own curve, whatever "Plot blinking" says.
  bool StartBlinkSlot(int slot);

  // --- appearance ---
  // Applies an accepted axis dialog; "" or the message that keeps it open.
  std::string ApplyAxisDialog(const AxisDialogInput& in);
  // The legend dialog: fills `in`, applies an accepted one.
  LegendDialogInput LegendDialogState() const;
  std::string ApplyLegendDialog(const LegendDialogInput& in);
  // The legend dragged to chart position (left, top).
  ViewChange MoveLegend(int left, int top);
  // "Line properties" on slot `slot`: the style and colour, the series refilled.
  ViewChange ApplyLineStyle(int slot, const CurveStyle& style);
  // The slot "Line properties" acts on: CompareLine in compare mode, else
  // the slot of MouseRow; -1 when that row is not drawn.
  int LineTargetSlot() const;

  // --- refresh and projects ---
  ViewSnapshot TakeSnapshot() const;
  // Applied after a reload of the same files; curves that cannot be read
  // again end the restore with `error`.
  ViewChange RestoreSnapshot(const ViewSnapshot& snap);

 private:
  void ApplyRange(double hi, double lo);
  void ResetValueAxis();
  void SetValueLog(bool on);
  std::vector<double> ColumnValues(int file, int column);
  void FillSlot(int slot, bool normalise);
  void ResetScaleOf(int column);
  void EnsureSlots(size_t count);
  void UpdateCriteriaLine();
  void UpdateDifference();
  void ApplyTimeRange(double hi, double lo);
  void FullTimeRange();
  void SaveZoomStart();

  std::unique_ptr<SessionData> session_;
  std::vector<CurveStyle> styles_;   // per slot, 0 = the marker
  std::vector<CurvePoints> points_;  // per slot
  bool blinking_ = false;
  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace trendix
