// The view model's zoom, navigation, marker, value list and appearance
// commands.
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/results/BlockFile.h"
#include "core/results/SelvarReader.h"
#include "core/session/ViewModel.h"
#include "core/util/NumberFormat.h"
#include "core/util/TimeIndex.h"

namespace trendix {

namespace {

// Shown in the value list instead of a number when the marker has no sample for that curve or the
// value is NaN.
constexpr const char* kNoSample = "********";

}  // namespace

// ------------------------------------------------------------------- zoom

void ViewModel::ApplyTimeRange(double hi, double lo) {
  // The new min and max are stored even when r.applied is false. The label picture and increment
  // change only when SetAxisRange applied the range.
  const AxisRange r = SetAxisRange(hi, lo, options.AxisDivisions);
  axes.timeMin = r.min;
  axes.timeMax = r.max;
  if (!r.applied) return;
  axes.timePicture = r.format;
  axes.timeIncrement = r.increment;
}

void ViewModel::FullTimeRange() {
  if (!session_) return;
  // In compare mode the time axis is OtherTime, otherwise file 1's times. back() is used as the
  // high end and front() as the low end, so the axis is taken to be ascending.
  const ReArray& axis = session_->CompareMode ? session_->OtherTime : session_->File1.Time;
  if (axis.empty()) return;
  ApplyTimeRange(axis.back(), axis.front());
  // Recomputes the increment over the whole data span. This replaces whatever increment
  // ApplyTimeRange may have set.
  axes.timeIncrement = NiceIncrement(options.AxisDivisions, axis.back(), axis.front());
}

void ViewModel::SaveZoomStart() {
  // Only the first zoom step records the view. Later zooms keep it, so UndoZoom returns to the
  // view from before any zoom. UndoZoom clears zoomSaved.
  if (axes.zoomSaved) return;
  axes.zoomSaved = true;
  axes.savedTime = TimeRange();
  axes.savedValue = ValueRange();
}

ViewChange ViewModel::ZoomPercent(double percent) {
  // Both axes are scaled by the same percent around their current ranges.
  return ZoomTo(ZoomRange(TimeRange(), percent), ZoomRange(ValueRange(), percent));
}

ViewChange ViewModel::ZoomTo(ViewRange time, ViewRange value) {
  // Must run before the ranges are overwritten, or the saved view would already be the zoomed one.
  SaveZoomStart();
  axes.timeMin = time.lo;
  axes.timeMax = time.hi;
  axes.valueMin = value.lo;
  axes.valueMax = value.hi;
  return Zoomed();
}

ViewChange ViewModel::Zoomed() {
  ViewChange c;
  c.view = true;
  // With no curves this only asks for a redraw. Increments and ViewFixed are left as they are.
  if (curves.CurveCount <= 0) return c;
  axes.timeIncrement = NiceIncrement(options.AxisDivisions, axes.timeMax, axes.timeMin);
  ApplyRange(axes.valueMax, axes.valueMin);
  // Zero here and 25 in UndoZoom are the two value label margins this code sets.
  axes.valueLabelSize = 0;
  axes.ViewFixed = true;
  return c;
}

ViewChange ViewModel::UndoZoom() {
  ViewChange c;
  c.view = true;
  if (axes.zoomSaved) {
    axes.timeMin = axes.savedTime.lo;
    axes.timeMax = axes.savedTime.hi;
    axes.valueMin = axes.savedValue.lo;
    axes.valueMax = axes.savedValue.hi;
    // Clearing the flag lets the next zoom save a fresh starting view.
    axes.zoomSaved = false;
  }
  axes.ViewFixed = false;
  // Without a session or curves, the value axis is reset and the time axis keeps whatever was
  // restored above.
  if (!session_ || curves.CurveCount <= 0) {
    ResetValueAxis();
    return c;
  }
  // With curves, both axes are ranged again from the data, so the restored ranges are overwritten
  // here.
  FullTimeRange();
  RangeValueAxis();
  if (axes.RelScale && !session_->CompareMode) axes.valueLabelSize = 25;
  return c;
}

ViewChange ViewModel::ArrowZoom(bool timeAxis, bool narrow) {
  ViewChange c;
  if (curves.CurveCount <= 0) return c;
  axes.ViewFixed = true;
  // The step is options.PlotZoomPct. narrow is passed to ArrowRange, which decides the direction.
  const ViewRange r = ArrowRange(timeAxis ? TimeRange() : ValueRange(), options.PlotZoomPct, narrow);
  if (timeAxis)
    ApplyTimeRange(r.hi, r.lo);
  else
    ApplyRange(r.hi, r.lo);
  c.view = true;
  return c;
}

// Takes both ranges as given, with no ordering or bounds check, and freezes the view.
ViewChange ViewModel::Scrolled(ViewRange time, ViewRange value) {
  ViewChange c;
  axes.timeMin = time.lo;
  axes.timeMax = time.hi;
  axes.valueMin = value.lo;
  axes.valueMax = value.hi;
  axes.ViewFixed = true;
  c.view = true;
  return c;
}

ViewChange ViewModel::Wheel(int delta, KeyMods mods) {
  ViewChange c;
  if (curves.CurveCount <= 0) return c;
  switch (WheelActionFor(mods, delta)) {
    // With PlotZoomPct 10, ZoomIn calls ZoomPercent(110) and ZoomOut calls ZoomPercent(90). Both
    // go through ZoomTo, so the pre-zoom view is saved.
    case WheelAction::ZoomIn: c |= ZoomPercent(100.0 + options.PlotZoomPct); break;
    case WheelAction::ZoomOut: c |= ZoomPercent(100.0 - options.PlotZoomPct); break;
    case WheelAction::ScrollValue: {
      // Shifts by delta thousandths of the current width. For example, delta 120 on a width of 50
      // shifts by 6.
      const ViewRange r = ShiftRange(ValueRange(), delta * ValueRange().Width() / 1000.0);
      axes.valueMin = r.lo;
      axes.valueMax = r.hi;
      break;
    }
    case WheelAction::ScrollTime: {
      const ViewRange r = ShiftRange(TimeRange(), delta * TimeRange().Width() / 1000.0);
      axes.timeMin = r.lo;
      axes.timeMax = r.hi;
      break;
    }
    case WheelAction::None: break;
  }
  // Set even for WheelAction::None, so any wheel event over curves freezes the view.
  axes.ViewFixed = true;
  c.view = true;
  return c;
}

ViewChange ViewModel::SetGrid(bool on) {
  // Only stores the flag and asks for a redraw.
  options.ShowGrid = on;  // kept with the settings and projects
  ViewChange c;
  c.view = true;
  return c;
}

// ------------------------------------------------------------------- keys

bool ViewModel::ChartKeyPress(ChartKey key, KeyMods mods, ViewChange& c) {
  // Returning false means the key was not handled here, and nothing is changed.
  if (!session_ || curves.CurveCount <= 0) return false;
  // Every handled key first removes the drawn marker line. The marker line is put back only where
  // MarkerMove runs.
  c |= ClearMarker();
  const SessionData& s = *session_;
  // A fraction of the visible span. For example, PlotShiftPct 20 gives 0.2.
  const double sh = options.PlotShiftPct / 100.0;
  const ViewRange x = TimeRange(), y = ValueRange();
  const bool ctrl = mods.CtrlAlone();
  const ReArray& t1 = s.File1.Time;
  // Outside compare mode, t2 is file 1's time, so last2 equals last1.
  const ReArray& t2 = s.CompareMode ? s.File2.Time : s.File1.Time;
  if (t1.empty()) return false;
  const int last1 = static_cast<int>(t1.size()) - 1;
  const int last2 = static_cast<int>(t2.size()) - 1;
  MarkPos& p = marker.pos;
  const double span = x.Width();
  // Refreshes the value list after a step. Outside compare mode it also moves marker.pos to file
  // 1's sample at idx1 and draws the marker there.
  auto listAfterStep = [&] {
    c.values = c.showValues = true;
    if (!s.CompareMode) {
      p.time = t1[static_cast<size_t>(p.idx1)];
      p.index = p.idx1;
      p.valid1 = p.valid2 = true;
      c |= MarkerMove(p.time, p.index, false);
      c.showValues = true;
    }
  };
  switch (key) {
    case ChartKey::Left:
    case ChartKey::Right: {
      if (ctrl) {
        axes.ViewFixed = true;
        // Ctrl pans the time axis without moving the marker. With span 100 and sh 0.2, the view
        // moves by ±20.
        const double by = key == ChartKey::Right ? span * sh : -span * sh;
        ApplyTimeRange(x.hi + by, x.lo + by);
        break;
      }
      const bool right = key == ChartKey::Right;
      // Shift steps 10 samples, but only when both files share one time axis or there is only one
      // file.
      const int w = mods.ShiftAlone() && (!s.CompareMode || s.SameTime) ? 10 : 1;
      // With a shared time axis both files use index i. File 2 is clamped to its last index, and
      // valid2 becomes false once i passes the end of file 2.
      if (s.CompareMode && s.SameTime) {
        const int i = p.idx1 + (right ? w : -w);
        if (i >= 0 && i <= last1) {
          p.idx1 = i;
          p.idx2 = std::min(i, last2);
          p.valid1 = true;
          p.valid2 = p.idx2 == i;
          c |= MarkerMove(t1[static_cast<size_t>(i)], i, false);
        }
      } else if (s.CompareMode) {
        // With different time axes, StepPair picks the next pair of positions and the marker time.
        p = StepPair(t1, t2, p, right);
        c |= MarkerMove(p.time, p.index, false);
      } else {
        // A step past either end leaves idx1 unchanged. listAfterStep still runs and redraws the
        // marker at the current sample.
        const int i = p.idx1 + (right ? w : -w);
        if (i >= 0 && i <= last1) {
          p.idx1 = p.idx2 = i;
          const double ti = t1[static_cast<size_t>(i)];
          if (!right && ti < x.lo) {
            axes.ViewFixed = true;
            // Scrolls so the sample sits sh of the span from the left edge. With ti 50, span 100
            // and sh 0.2, the view becomes 30..130.
            ApplyTimeRange(ti + span * (1 - sh), ti - span * sh);
          } else if (right && ti > x.hi) {
            axes.ViewFixed = true;
            // The mirror case puts the sample sh of the span from the right edge. With ti 50, the
            // view becomes -30..70.
            ApplyTimeRange(ti + span * sh, ti - span * (1 - sh));
          }
        }
      }
      listAfterStep();
      break;
    }
    case ChartKey::Up:
    case ChartKey::Down: {
      // Up and Down are handled only with Ctrl alone. Otherwise false lets the caller use them.
      if (!ctrl) return false;
      axes.ViewFixed = true;
      const double by = key == ChartKey::Up ? y.Width() * sh : -y.Width() * sh;
      ApplyRange(y.hi + by, y.lo + by);
      break;
    }
    case ChartKey::NumPlus:
    case ChartKey::NumMinus:
      if (!ctrl) return false;
      axes.ViewFixed = true;
      // NumPlus zooms with 100+PlotZoomPct and NumMinus with 100-PlotZoomPct.
      c |= ZoomPercent(100.0 + (key == ChartKey::NumPlus ? 1 : -1) * options.PlotZoomPct);
      break;
    case ChartKey::NumZero:
      if (!ctrl) return false;
      c |= UndoZoom();
      break;
    // Shows one span starting at the first sample.
    case ChartKey::Home: {
      axes.ViewFixed = true;
      p.idx1 = p.idx2 = 0;
      double b = t1.front();
      if (!s.CompareMode || s.SameTime) {
        p.valid1 = p.valid2 = true;
      } else {
        const double f1 = t1.front(), f2 = t2.front();
        // A file is valid at Home when its first sample is no later than the other's, within 1e-5.
        // For example, starts of 0 and 0.5 mark file 1 valid only, and b becomes 0.
        p.valid1 = f1 <= f2 + 1e-5;
        p.valid2 = f2 <= f1 + 1e-5;
        b = p.valid1 ? f1 : f2;
      }
      ApplyTimeRange(b + span, b);
      p.time = b;
      p.index = 0;
      c.values = true;
      break;
    }
    case ChartKey::End: {
      axes.ViewFixed = true;
      p.idx1 = last1;
      double b = t1.back();
      p.index = last1;
      if (!s.CompareMode) {
        p.idx2 = last1;
        p.valid1 = p.valid2 = true;
      } else {
        p.idx2 = last2;
        const double e1 = t1.back(), e2 = t2.back();
        // A file is valid at End when it ends no earlier than the other, within 1e-5. The marker
        // index comes from that file.
        p.valid1 = e1 >= e2 - 1e-5;
        p.valid2 = e2 >= e1 - 1e-5;
        b = p.valid1 ? e1 : e2;
        p.index = p.valid1 ? last1 : last2;
      }
      ApplyTimeRange(b, b - span);
      p.time = b;
      c.values = true;
      break;
    }
  }
  // Also true when an earlier command had fixed the view, so a handled key then always asks for a
  // redraw.
  if (axes.ViewFixed) c.view = true;
  return true;
}

// ----------------------------------------------------------------- marker

ViewChange ViewModel::ClearMarker() {
  ViewChange c;
  // Reports a change of point set 0, which holds the marker line, only when something was drawn.
  if (!points_[0].y.empty() || marker.lineShown) c.Point(0);
  points_[0].y.clear();
  points_[0].x.clear();
  marker.lineShown = false;
  return c;
}

ViewChange ViewModel::MarkerMove(double tt, int ii, bool dbl) {
  ViewChange c;
  if (!session_) return c;
  const SessionData& s = *session_;
  const ReArray& axis = s.CompareMode ? s.OtherTime : s.File1.Time;
  if (dbl) {
    // A double click snaps to sample positions chosen by SnapMarker from tt. Otherwise tt and ii
    // are taken as they are.
    marker.pos = SnapMarker(s.CompareMode, s.SameTime, s.File1.Time, s.File2.Time, s.OtherTime, tt);
  } else {
    marker.pos.time = tt;
    marker.pos.index = ii;
  }
  const double t = marker.pos.time;
  // Two points at the same time, from valueMin to valueMax, make a vertical line. A later change
  // of the value range does not update this line.
  points_[0] = CurvePoints{1, {axes.valueMin, axes.valueMax}, {t, t}};
  marker.lineShown = true;
  c.Point(0);
  // The line is drawn even outside the data. The value list is refreshed only when tt lies on the
  // time axis.
  if (axis.empty() || tt < axis.front() || tt > axis.back()) return c;
  c.values = c.showValues = true;
  return c;
}

std::string ViewModel::MarkerAtText(const std::string& text, ViewChange& c) {
  double t = 0;
  // A format error is returned as text, and an empty string means success.
  if (!ParseReal(text, t)) return "Tau point: format error.";
  if (!session_ || curves.CurveCount <= 0) return {};
  c |= ClearMarker();
  const ReArray& axis = session_->CompareMode ? session_->OtherTime : session_->File1.Time;
  if (axis.empty()) return {};
  // Clamps the typed time to the data. Any value beyond the ends lands on the first or last
  // sample.
  t = std::clamp(t, axis.front(), axis.back());
  if (t < axes.timeMin || t > axes.timeMax) {
    axes.ViewFixed = true;
    const double w = TimeRange().Width();
    // Centres on t and keeps the width. A view of 0..100 and t of 250 gives 200..300.
    ApplyTimeRange(t + w / 2, t - w / 2);
    c.view = true;
  }
  // dbl true makes MarkerMove snap to real samples, so the index 0 is ignored.
  c |= MarkerMove(t, 0, true);
  return {};
}

std::vector<double> ViewModel::MarkerValues() const {
  std::vector<double> out;
  if (!session_ || curves.CurveCount <= 0) return out;
  const SessionData& s = *session_;
  const IntArray& sp = s.List.SlotPar;
  // One entry per slot, in the same indexing as SlotPar. Entry 0 and unused slots stay NaN.
  out.assign(sp.size(), std::nan(""));
  if (s.CompareMode) {
    // In compare mode the values are read from the drawn curve points of slots 1 and 2, at idx1
    // and idx2. The index is checked against the point count.
    const int idx[3] = {0, marker.pos.idx1, marker.pos.idx2};
    for (int slot : {1, 2}) {
      const std::vector<double>& y = points_[static_cast<size_t>(slot)].y;
      if (idx[slot] >= 0 && static_cast<size_t>(idx[slot]) < y.size()) out[static_cast<size_t>(slot)] = y[static_cast<size_t>(idx[slot])];
    }
    return out;
  }
  const LoadedFile& f = s.File1;
  const int64_t rec = marker.pos.idx1;
  if (rec < 0 || rec >= f.Records()) return out;
  // Only the slots that hold a column are read, with cols and slots kept index-aligned.
  std::vector<int> cols;
  std::vector<size_t> slots;
  for (size_t slot = 1; slot < sp.size(); ++slot)
    if (sp[slot] >= 0) {
      cols.push_back(sp[slot]);
      slots.push_back(slot);
    }
  std::vector<double> v(cols.size(), std::nan(""));
  if (f.InMemory()) {
    for (size_t i = 0; i < cols.size(); ++i) v[i] = f.Values.At(static_cast<size_t>(rec), static_cast<size_t>(cols[i]));
  } else {
    // One record of the file: a value per curve, never a column.
    std::vector<std::span<double>> outs;
    for (double& x : v) outs.emplace_back(&x, 1);
    try {
      BlockFile file(f.path);
      ReadColumns(file, f.Geometry(), f.FirstRec + rec, cols, outs);
    } catch (const std::exception&) {
      // Any read error leaves every curve without a value.
      std::fill(v.begin(), v.end(), std::nan(""));  // the file changed: no values to show
    }
  }
  for (size_t i = 0; i < cols.size(); ++i) {
    const ScaleStruct& sc = s.List.ParScale[static_cast<size_t>(cols[i])];
    // Both paths apply the list scale. For example, amp 2, base 1 and a raw value of 3 give 7.
    out[slots[i]] = sc.amp * v[i] + sc.base;
  }
  return out;
}

std::vector<ValueRow> ViewModel::ValueRows() const {
  std::vector<ValueRow> rows;
  if (!session_ || curves.CurveCount <= 0) return rows;
  const SessionData& s = *session_;
  const IntArray& sp = s.List.SlotPar;
  const std::vector<double> v = MarkerValues();
  // Rows run up to the last used slot. Unused slots before it become blank rows with a space as
  // star.
  size_t last = 0;
  for (size_t slot = 1; slot < sp.size(); ++slot)
    if (sp[slot] >= 0) last = slot;
  // Compare mode shows at most slots 1 and 2.
  if (s.CompareMode) last = std::min<size_t>(last, 2);
  for (size_t slot = 1; slot <= last; ++slot) {
    ValueRow r;
    r.slot = static_cast<int>(slot);
    r.color = slot < styles_.size() ? styles_[slot].color : 0;
    const int col = sp[slot];
    if (col < 0) {
      r.star = " ";
      rows.push_back(r);
      continue;
    }
    r.star = styles_[slot].lineVisible ? "*" : " ";
    // In compare mode slot 2 names its column from file 2's catalogue.
    const Catalogue& cat = s.CompareMode && slot == 2 ? s.Cat2 : s.Cat1;
    r.name = std::string(cat.ParName[static_cast<size_t>(col)]);
    // Validity is checked only in compare mode. Outside it, only NaN gives kNoSample.
    const bool valid = !s.CompareMode || (slot == 1 ? marker.pos.valid1 : marker.pos.valid2);
    r.value = valid && !std::isnan(v[slot]) ? ValueText(v[slot], marker.ExpFormat) : kNoSample;
    rows.push_back(r);
  }
  return rows;
}

int ViewModel::ListRowOfGridRow(int r) const {
  // Grid rows are slot numbers. The result is -1 for row 0, rows past SlotPar, unused slots, and
  // compare rows above 2.
  if (!session_ || r < 1) return -1;
  const SessionData& s = *session_;
  const IntArray& sp = s.List.SlotPar;
  if (static_cast<size_t>(r) >= sp.size() || sp[static_cast<size_t>(r)] < 0) return -1;
  if (s.CompareMode) {
    if (r > 2) return -1;
    // Grid row 1 looks up the column in RowPar1 and row 2 in RowPar2.
    return RowOfColumn(r == 1 ? s.List.RowPar1 : s.List.RowPar2, sp[static_cast<size_t>(r)]);
  }
  return RowOfColumn(s.List.RowPar1, sp[static_cast<size_t>(r)]);
}

ViewChange ViewModel::ToggleLine(int r) {
  ViewChange c;
  // A slot is accepted when it maps to a list row, or when it is in the legend in compare mode.
  if (ListRowOfGridRow(r) < 0 && !(session_ && session_->CompareMode && InLegend(r))) return c;
  CurveStyle& st = styles_[static_cast<size_t>(r)];
  st.lineVisible = !st.lineVisible;
  // A manual toggle cancels a pending solo restore, so the next SoloView saves the current
  // visibility anew.
  if (!marker.VisibleSaved.empty()) marker.VisibleSaved[0] = false;
  c.values = true;
  return c;
}

ViewChange ViewModel::SoloView(int r) {
  ViewChange c;
  // Works on value rows, where row r is at rows[r-1] and styles_[r].
  const std::vector<ValueRow> rows = ValueRows();
  const size_t n = rows.size();
  if (r < 1 || static_cast<size_t>(r) > n) return c;
  std::vector<bool>& saved = marker.VisibleSaved;
  // saved[0] tells whether a solo view is active, and saved[1..n] hold the visibility to put back.
  if (saved.size() < n + 1) saved.resize(n + 1, false);
  auto vis = [&](size_t row) -> bool& {
    // A sink for rows beyond styles_, so writes to them are dropped.
    static bool none = false;
    return row < styles_.size() ? styles_[row].lineVisible : none;
  };
  if (saved[0]) {
    for (size_t row = 1; row <= n; ++row)
      if (saved[row] && rows[row - 1].slot > 0 && !rows[row - 1].name.empty()) vis(row) = true;
    saved[0] = false;
  } else {
    for (size_t row = 1; row <= n; ++row) {
      // Records the named, visible rows and hides them all.
      saved[row] = !rows[row - 1].name.empty() && rows[row - 1].star == "*";
      if (saved[row]) vis(row) = false;
    }
    saved[0] = true;
    // Row r is shown only if it was visible before. Soloing a hidden row hides everything.
    if (saved[static_cast<size_t>(r)]) vis(static_cast<size_t>(r)) = true;
  }
  c.values = true;
  return c;
}

ViewChange ViewModel::SetValueFormat(bool exponent) {
  // Read by ValueRows when it formats the marker values.
  marker.ExpFormat = exponent;
  ViewChange c;
  c.values = true;
  return c;
}

bool ViewModel::StartBlinkSlot(int slot) {
  // Runs first, so a refused slot still ends any blink in progress.
  StopBlink();
  if (!InLegend(slot) || slot >= SlotCount()) return false;
  curves.BlinkSlot = slot;
  curves.BlinkCount = 0;
  blinking_ = true;
  return true;
}

// ------------------------------------------------------------- appearance

std::string ViewModel::ApplyAxisDialog(const AxisDialogInput& in) {
  double lo = 0, hi = 0;
  if (in.limitsTyped) {
    // Typed limits are checked before anything changes. An error message returns with the axes
    // untouched.
    const std::string msg = CheckAxisLimits(in.minText, in.maxText, lo, hi);
    if (!msg.empty()) return msg;
  }
  AxisLook& look = in.time ? axes.timeLook : axes.valueLook;
  look = in.look;
  (in.time ? axes.timeTitle : axes.valueTitle) = in.title;
  if (in.limitsTyped) {
    (in.time ? axes.timeMin : axes.valueMin) = lo;
    (in.time ? axes.timeMax : axes.valueMax) = hi;
  }
  (in.time ? axes.timeLabelSize : axes.valueLabelSize) = in.margin;
  // The division count is one option shared by both axes.
  options.AxisDivisions = in.count;
  const ViewRange r = in.time ? TimeRange() : ValueRange();
  // A range of 1e-6 or less keeps the previous increment.
  if (r.Width() > 1e-6) (in.time ? axes.timeIncrement : axes.valueIncrement) = NiceIncrement(in.count, r.hi, r.lo);
  // Typed value limits hold the view; typed time limits never freeze Y.
  axes.ViewFixed = !in.time && in.limitsTyped;
  // Also clears the value label margin just stored from in.margin.
  if (!in.time && in.limitsTyped) axes.valueLabelSize = 0;
  return {};
}

LegendDialogInput ViewModel::LegendDialogState() const {
  LegendDialogInput in;
  in.visible = legend.shown;
  in.checkBoxes = legend.checkBoxes;
  in.leftText = std::to_string(legend.left);
  in.topText = std::to_string(legend.top);
  in.fontName = legend.fontName;
  in.fontSize = legend.fontSize;
  in.bold = legend.bold;
  in.titleVisible = legend.titleVisible;
  in.titleText = legend.titleText;
  // The texts follow the legend slots in order. ApplyLegendDialog matches them back by that order.
  for (int s = 1; s < SlotCount(); ++s)
    if (InLegend(s)) in.texts.push_back(SeriesName(s));
  return in;
}

std::string ViewModel::ApplyLegendDialog(const LegendDialogInput& in) {
  int left = 0, top = 0;
  // An invalid position returns a message and changes nothing.
  const std::string msg = CheckLegendPosition(in.leftText, in.topText, left, top);
  if (!msg.empty()) return msg;
  legend.shown = in.visible;
  // shown keeps the user's choice. visible also needs at least one curve.
  legend.visible = in.visible && curves.CurveCount > 0;
  legend.checkBoxes = in.checkBoxes;
  legend.left = left;
  legend.top = top;
  legend.fontName = in.fontName;
  legend.fontSize = in.fontSize;
  legend.bold = in.bold;
  legend.titleVisible = in.titleVisible;
  // A hidden title keeps its old text.
  if (in.titleVisible) legend.titleText = in.titleText;
  size_t i = 0;
  // Texts are matched by position to the legend slots. Surplus texts are ignored, and slots
  // without one keep their title.
  for (int s = 1; s < SlotCount() && i < in.texts.size(); ++s) {
    if (!InLegend(s)) continue;
    if (legend.titles.size() <= static_cast<size_t>(s)) legend.titles.resize(static_cast<size_t>(s) + 1);
    legend.titles[static_cast<size_t>(s)] = in.texts[i++];
  }
  return {};
}

ViewChange ViewModel::MoveLegend(int left, int top) {
  legend.left = left;
  legend.top = top;
  // Returns an empty change, so no redraw is requested.
  return {};
}

int ViewModel::LineTargetSlot() const {
  if (!session_ || curves.CurveCount <= 0) return -1;
  // In compare mode the target is slot 2 only when CompareLine is 2, otherwise slot 1.
  if (session_->CompareMode) return marker.CompareLine == 2 ? 2 : 1;
  return SlotOfColumn(ColumnOfRow(curves.MouseRow));
}

ViewChange ViewModel::ApplyLineStyle(int slot, const CurveStyle& style) {
  ViewChange c;
  if (!session_ || slot <= 0 || slot >= SlotCount() || !InLegend(slot)) return c;
  CurveStyle& st = styles_[static_cast<size_t>(slot)];
  // The width is not taken from the new style and stays as it was.
  const int width = st.width;
  st = style;
  st.width = width;
  // A point step of 0 or less becomes 1.
  st.pointStep = std::max(1, style.pointStep);
  // CurveColors is indexed from 0, so only slots 1..33 have an entry.
  if (slot <= 33) curves.CurveColors[static_cast<size_t>(slot - 1)] = style.color;
  // The curve is drawn again from its values; the series keeps every point.
  if (!session_->CompareMode) {
    try {
      FillSlot(slot, axes.RelScale);
    } catch (const std::exception& e) {
      // A failed refill is reported in c.error instead of thrown. The new style stays applied.
      c.error = e.what();
    }
  }
  c.Point(slot);
  c.rows = c.values = c.view = true;
  // Outside compare mode the row under the mouse is selected again.
  if (!session_->CompareMode) c.selectRow = curves.MouseRow;
  return c;
}

}  // namespace trendix
