/*
 * Stateless helpers for chart navigation and the value list's text: range arithmetic for zoom, the
 * arrow buttons and shifts, the mapping from a wheel step and its modifiers to an action, and the
 * formatting and copying of value-list cells.
 */
#include "core/session/Navigation.h"

#include "core/util/NumberFormat.h"

namespace trendix {

ViewRange ZoomRange(ViewRange r, double percent) {
  // For a width of 10 at 110 per cent, c = 1 and the range narrows by 1 at each end. At 90 per
  // cent, c = -1 and the range widens.
  const double c = (r.hi - r.lo) * (percent - 100.0) / 100.0;
  return {r.lo + c, r.hi - c};
}

ViewRange ArrowRange(ViewRange r, double percent, bool narrow) {
  const double e = (r.hi - r.lo) * percent / 100.0;
  return narrow ? ViewRange{r.lo + e, r.hi - e} : ViewRange{r.lo - e, r.hi + e};
}

ViewRange ShiftRange(ViewRange r, double by) { return {r.lo + by, r.hi + by}; }

WheelAction WheelActionFor(KeyMods mods, int delta) {
  if (delta == 0) return WheelAction::None;
  // Ctrl held together with Shift or Alt fails every test below and gives None.
  if (mods.CtrlAlone()) return delta > 0 ? WheelAction::ZoomIn : WheelAction::ZoomOut;
  if (mods.None()) return WheelAction::ScrollValue;
  if (mods.ShiftAlone()) return WheelAction::ScrollTime;
  return WheelAction::None;
}

std::string ValueText(double x, bool exponent) { return exponent ? FormatValueExp(x) : FormatValueRound(x); }

std::string ValueLine(const std::string& name, double x) {
  std::string line = name;
  // A name of 22 characters or more is not cut, so "* " follows it directly.
  if (line.size() < 22) line.append(22 - line.size(), ' ');
  return line + "* " + FormatValueRound(x);
}

std::string CopyCells(std::span<const std::span<const std::string>> rows) {
  std::string out;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      out += row[c];
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace trendix
