#pragma once
#include <string>
#include <vector>

#include "core/session/Options.h"

namespace trendix {

class IniStore;

// A rectangle of the screen in device pixels.
struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The fonts the legend and axis dialogs offer, by the index the settings
// file stores.
extern const std::vector<std::string> kDialogFonts;

// Everything "trendix.ini" keeps, in the order of the file. Options that the
// view model works with are mapped into SessionOptions; the rest (dialog
// fonts, criteria texts, window sizes) stay here until their dialogs take
// them, and are written back unchanged.
struct AppSettings {
  // [MainForm]; width and height 0: the first-run size by the screen.
  int FormTop = 10, FormLeft = 10, FormWidth = 0, FormHeight = 0;
  int PanelWidth = 0;  // the parameter panel's width by the splitter; 0 the layout's own
  // [FileDir]
  std::string LastFileDir;
  // [LegendForm]
  int LegendFontName = 2;  // "Courier New"
  int LegendFontSize = 10;
  bool LegendBold = false;
  int LegendLeft = 60, LegendTop = 30;
  bool LegendShow = true;
  bool LegendTitleShow = false;
  bool LegendCheckBoxes = false;
  // [AxisForm]
  int AxisFontName = 6;  // "Times New Roman"
  int AxisFontSize = 10;
  int AxisTitleMargin = 0;
  bool AxisBold = true;
  // [FFTForm]: the dialog's field texts, as typed.
  std::string AFFT = "0.3", RMS = "2.0", PDC = "5.0", Filter = "1.0e-5";
  int ANDOR = 1;  // 0 "FFT or RMS", 1 "FFT and RMS"
  bool DoFFT = true;
  // [Grid], [Options], ValForm Opaque, AxisForm Increment (AxisDivisions)
  SessionOptions options;
  // [ValForm]; column widths -1: split by the grid's width.
  int ValFormWidth = 286, ValCol1Width = 22, ValCol2Width = -1, ValCol3Width = -1;
  bool ValFormatExp = false;

  // The defaults of a program started without a settings file: the read
  // mode is "total" then (a settings file without the key gives "seek").
  static AppSettings FirstRun();
};

// The main window's size the first time: 1230 x 878 on screens wider than
// 1279 pixels, otherwise its minimum size 846 x 590.
constexpr int kMainMinWidth = 846, kMainMinHeight = 590;
ScreenRect FirstRunWindowSize(int screenWidth);

// Reads every key with its default and clamp (fields and steps of the
// Options dialog, the size-limit rule, font indices of the fixed list).
AppSettings ReadSettings(const IniStore& ini);
// Writes every key in the order of the file; existing lines stay where they are.
void WriteSettings(const AppSettings& s, IniStore& ini);

// The stored window rectangle placed on the screens there are now: it goes
// to the screen it overlaps most (the first screen when none), is cut to
// that screen's size (not below the window's minimum unless the screen is
// smaller) and moved wholly onto it, so that a file from a larger or a
// second monitor never opens the window out of reach.
ScreenRect PlaceWindow(ScreenRect stored, const std::vector<ScreenRect>& screens);

struct ViewSnapshot;
// Puts what the legend and axis dialogs hold (fonts, styles, the title
// margin, the legend's check boxes and title) into a view to be saved.
void CarryDialogState(const AppSettings& s, ViewSnapshot& view);

// The value-list transparency slider for an opacity 0..255:
// round(opacity * 100 / 255) * 2 - 100.
int TransparencySlider(int opacity);

}  // namespace trendix
