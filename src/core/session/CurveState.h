#pragma once
#include "core/session/CurveSlots.h"

namespace trendix {

// The curve bookkeeping of the main chart beside the slot table of the
// loaded session (SlotPar lives in the session's list state).
struct CurveState {
  int CurveCount = 0;
  int CurSlot = 0;     // slot of the curve plotted last
  int ClickRow = -1;   // list row being ticked or unticked
  int MouseRow = -1;   // list row under the last mouse press
  int BlinkSlot = 1;
  int BlinkCount = 0;
  bool ViewFixed = false;      // the user set the view: ticks do not re-range Y
  bool RelScale = false;       // "Rel/Abs" ticked
  bool LogScale = false;       // "Log/Dec" ticked
  bool LogDecAllowed = false;  // the curve rules allow "Log/Dec"
  CurveColorTable CurveColors = kCurveColors;
};

}  // namespace trendix
