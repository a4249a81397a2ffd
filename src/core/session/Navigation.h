#pragma once
#include <span>
#include <string>

namespace trendix {

// A visible axis range.
struct ViewRange {
  double lo = 0, hi = 1;
  double Width() const { return hi - lo; }
};

// The modifier keys held with a wheel step or a key. "Ctrl" and "Shift"
// of the key maps mean that modifier alone.
struct KeyMods {
  bool ctrl = false, shift = false, alt = false;
  bool CtrlAlone() const { return ctrl && !shift && !alt; }
  bool ShiftAlone() const { return shift && !ctrl && !alt; }
  bool None() const { return !ctrl && !shift && !alt; }
};

// Zoom by a per cent of the chart: c = (hi - lo)(P - 100)/100, the range
// becomes [lo + c, hi - c]; P above 100 magnifies.
ViewRange ZoomRange(ViewRange r, double percent);

// The axis arrow buttons: e = (hi - lo) * percent/100; narrow gives
// [lo + e, hi - e], otherwise [lo - e, hi + e].
ViewRange ArrowRange(ViewRange r, double percent, bool narrow);

// The whole range moved by `by` (both limits).
ViewRange ShiftRange(ViewRange r, double by);

// What a wheel step does.
enum class WheelAction { None, ZoomIn, ZoomOut, ScrollValue, ScrollTime };
WheelAction WheelActionFor(KeyMods mods, int delta);

// The keys of the chart's key map.
enum class ChartKey { Left, Right, Up, Down, Home, End, NumPlus, NumMinus, NumZero };

// Value and time format of the value list.
std::string ValueText(double x, bool exponent);

// One line of the value list's text: the name padded with blanks to 22
// characters, "* " and the rounded value.
std::string ValueLine(const std::string& name, double x);

// The value list's selection as text: cells joined by a tab, each row
// ended by CR LF.
std::string CopyCells(std::span<const std::span<const std::string>> rows);

}  // namespace trendix
