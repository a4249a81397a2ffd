#pragma once
#include <string>

#include "core/results/ReadMode.h"

namespace trendix {

// "Relative Scale" of the Options: how "Rel/Abs" normalises a curve.
enum class RelScaleInterval { ZeroOne = 0, MinusOneOne = 1 };

// "CheckList Double Click" of the Options.
enum class DoubleClickAction { PlotAndUncheckAll = 0, PlotOrNothing = 1 };

// "Shift file" of the Options: which file's times move in a compare.
enum class ShiftFile { None = 0, First = 1, Second = 2 };

// The general options the main window works with. The settings file and the
// Options dialog fill this; until they are read the defaults below hold.
struct SessionOptions {
  ReadModeSettings readMode;  // "SeekMode" 1 (seek), "SizeLimit" 1536
  bool SkipFirstRecord = false;
  RelScaleInterval RelScale = RelScaleInterval::ZeroOne;
  DoubleClickAction CheckListDoubleClick = DoubleClickAction::PlotAndUncheckAll;
  bool PlotBlink = true;
  // "Shift start-time tau0" and "Shift file" (compare loads only).
  bool TauShiftOn = false;
  ShiftFile TauShiftFile = ShiftFile::None;
  int AxisDivisions = 10;
  // Compare: moving the selection in the list shows the selected pair at
  // once, one key per pair.
  bool ShowPairOnSelect = false;
  int PlotZoomPct = 10;   // "Zoom step", per cent
  int PlotShiftPct = 10;  // "Scroll shift", per cent
  int MarkerTime = 5;     // "Marker Time", seconds the marker stays after a key; 0 = always
  // Kept in the settings file and in projects.
  std::string ExecFile;   // "Execute File" of the "Run" button
  bool ShowGrid = true;   // "Show grid"
  int ValueListOpacity = 255;  // 0..255
  // The interpreter "Export to Python" starts (a name on the PATH or a path).
  std::string PythonExe = "python3";
};

}  // namespace trendix
