/*
 * Maps AppSettings to and from the keys of an IniStore. Reading replaces values that are missing
 * or out of range with defaults or clamped ends; writing puts back the same keys, skipping only
 * sizes whose zero or -1 value means "use the computed size". PlaceWindow fits a stored window
 * rectangle onto the current screens. CarryDialogState copies dialog fonts and styles into a view
 * snapshot, and TransparencySlider converts opacity to the slider scale.
 */
#include "core/output/SettingsDocument.h"

#include <algorithm>
#include <cmath>

#include "core/output/IniStore.h"
#include "core/session/ViewSnapshot.h"

namespace trendix {

// The position in this list is the number the settings file stores. FontIndex and CarryDialogState
// index into it, and the header's default indices 2 and 6 assume this order, so reordering or
// removing entries changes what stored values mean.
const std::vector<std::string> kDialogFonts = {"Arial", "Consolas", "Courier New", "Lucida Console",
                                                "MS Sans Serif", "Tahoma", "Times New Roman", "Verdana"};

namespace {

// A stored index outside the list keeps the default; e.g. 9 with eight fonts gives def.
int FontIndex(const IniStore& ini, const char* section, int def) {
  const int i = ini.ReadInteger(section, "FontName", def);
  return i >= 0 && i < static_cast<int>(kDialogFonts.size()) ? i : def;
}

// A field with a range: values outside it take the nearest end.
int Ranged(const IniStore& ini, const char* section, const char* key, int def, int lo, int hi) {
  // For a font size with range 1..72, a stored 100 becomes 72 and 0 becomes 1.
  return std::clamp(ini.ReadInteger(section, key, def), lo, hi);
}

// A choice with items 0..count-1: anything else keeps the default.
int Choice(const IniStore& ini, const char* section, const char* key, int def, int count) {
  // Unlike Ranged, an out-of-range value falls back to the default instead of the nearest end:
  // SeekMode 5 with count 3 gives the default 1.
  const int v = ini.ReadInteger(section, key, def);
  return v >= 0 && v < count ? v : def;
}

}  // namespace

// This differs from ReadSettings, which falls back to SeekMode value 1 when the key is missing.
AppSettings AppSettings::FirstRun() {
  AppSettings s;
  s.options.readMode.mode = ReadModeOption::Total;
  return s;
}

// A screen width of 1280 gives 1230 x 878, and 1279 gives the minimum size.
ScreenRect FirstRunWindowSize(int screenWidth) {
  if (screenWidth > 1279) return {10, 10, 1230, 878};
  return {10, 10, kMainMinWidth, kMainMinHeight};
}

AppSettings ReadSettings(const IniStore& ini) {
  AppSettings s;
  // The default-constructed d supplies each missing key's value, so the struct initializers are
  // the defaults here.
  const AppSettings d;
  s.FormTop = ini.ReadInteger("MainForm", "FormTop", d.FormTop);
  s.FormLeft = ini.ReadInteger("MainForm", "FormLeft", d.FormLeft);
  // A size below the window's minimum (or a missing one) takes the first-run size.
  s.FormWidth = ini.ReadInteger("MainForm", "FormWidth", 0);
  s.FormHeight = ini.ReadInteger("MainForm", "FormHeight", 0);
  s.PanelWidth = std::clamp<int>(ini.ReadInteger("MainForm", "PanelWidth", 0), 0, 4000);
  // Both dimensions are cleared together, so 1000 x 500 becomes 0 x 0 rather than keeping a lone
  // width.
  if (s.FormWidth < kMainMinWidth || s.FormHeight < kMainMinHeight) s.FormWidth = s.FormHeight = 0;

  s.LastFileDir = ini.ReadString("FileDir", "LastFileDir", d.LastFileDir);

  s.LegendFontName = FontIndex(ini, "LegendForm", d.LegendFontName);
  s.LegendFontSize = Ranged(ini, "LegendForm", "FontSize", d.LegendFontSize, 1, 72);
  // Only a stored 1 means bold; any other number reads as plain.
  s.LegendBold = ini.ReadInteger("LegendForm", "FontStyle", 0) == 1;
  s.LegendLeft = ini.ReadInteger("LegendForm", "LeftPos", d.LegendLeft);
  s.LegendTop = ini.ReadInteger("LegendForm", "TopPos", d.LegendTop);
  s.LegendShow = ini.ReadBool("LegendForm", "Show", d.LegendShow);
  s.LegendTitleShow = ini.ReadBool("LegendForm", "TitleShow", d.LegendTitleShow);
  s.LegendCheckBoxes = ini.ReadBool("LegendForm", "CheckBoxes", d.LegendCheckBoxes);

  s.AxisFontName = FontIndex(ini, "AxisForm", d.AxisFontName);
  s.AxisFontSize = Ranged(ini, "AxisForm", "FontSize", d.AxisFontSize, 1, 72);
  s.options.AxisDivisions = Ranged(ini, "AxisForm", "Increment", d.options.AxisDivisions, 1, 100);
  s.AxisTitleMargin = Ranged(ini, "AxisForm", "TitleMargin", d.AxisTitleMargin, 0, 500);
  // The literal default 1 makes a missing key read as bold, in step with AxisBold's initializer.
  s.AxisBold = ini.ReadInteger("AxisForm", "FontStyle", 1) == 1;

  s.AFFT = ini.ReadString("FFTForm", "AFFT", d.AFFT);
  s.RMS = ini.ReadString("FFTForm", "RMS", d.RMS);
  s.PDC = ini.ReadString("FFTForm", "PDC", d.PDC);
  s.Filter = ini.ReadString("FFTForm", "Filter", d.Filter);
  s.DoFFT = ini.ReadBool("FFTForm", "DoFFT", d.DoFFT);
  // Without the FFT criterion only "FFT or RMS" is left.
  s.ANDOR = s.DoFFT ? Choice(ini, "FFTForm", "ANDOR", d.ANDOR, 2) : 0;

  SessionOptions& o = s.options;
  o.ShowGrid = ini.ReadBool("Grid", "Show", d.options.ShowGrid);
  // These Options keys take literal defaults rather than d.options, so changing a SessionOptions
  // initializer does not change what a missing key gives.
  o.SkipFirstRecord = ini.ReadBool("Options", "SkipRec", false);
  o.ShowPairOnSelect = ini.ReadBool("Options", "PairOnSelect", false);
  o.PlotBlink = ini.ReadBool("Options", "PlotBlink", true);
  o.MarkerTime = Ranged(ini, "Options", "MarkerTime", 5, 0, 100);
  o.PlotShiftPct = Ranged(ini, "Options", "PlotShift", 10, 0, 45);
  o.PlotZoomPct = Ranged(ini, "Options", "PlotZoom", 10, 0, 45);
  // 1536 or more is 1536 (read in parts of 1024); the field starts at 256.
  o.readMode.sizeLimitMB = Ranged(ini, "Options", "SizeLimit", 1536, 256, 1536);
  // Choice keeps the number within 0..count-1 before the cast to the enum.
  o.RelScale = static_cast<RelScaleInterval>(Choice(ini, "Options", "RelScale", 0, 2));
  o.CheckListDoubleClick = static_cast<DoubleClickAction>(Choice(ini, "Options", "CheckList", 0, 2));
  o.readMode.mode = static_cast<ReadModeOption>(Choice(ini, "Options", "SeekMode", 1, 3));
  o.ExecFile = ini.ReadString("Options", "ExecFile", "");
  o.PythonExe = ini.ReadString("Options", "PythonExe", "python3");
  // The fallback applies to an empty stored value as well as a missing key.
  if (o.PythonExe.empty()) o.PythonExe = "python3";

  s.ValFormWidth = Ranged(ini, "ValForm", "FormWidth", d.ValFormWidth, 100, 4000);
  s.ValCol1Width = Ranged(ini, "ValForm", "Col1Width", d.ValCol1Width, 0, 4000);
  // The lower bound -1 keeps the "split by the grid's width" meaning readable. WriteSettings skips
  // negative widths, so that meaning survives a save.
  s.ValCol2Width = Ranged(ini, "ValForm", "Col2Width", -1, -1, 4000);
  s.ValCol3Width = Ranged(ini, "ValForm", "Col3Width", -1, -1, 4000);
  o.ValueListOpacity = Ranged(ini, "ValForm", "Opaque", 255, 0, 255);
  s.ValFormatExp = ini.ReadBool("ValForm", "Format", false);
  return s;
}

void WriteSettings(const AppSettings& s, IniStore& ini) {
  ini.WriteInteger("MainForm", "FormTop", s.FormTop);
  ini.WriteInteger("MainForm", "FormLeft", s.FormLeft);
  // A zero size is not written, so the next read finds no key and returns 0 again, keeping the
  // first-run size.
  if (s.FormWidth > 0 && s.FormHeight > 0) {
    ini.WriteInteger("MainForm", "FormWidth", s.FormWidth);
    ini.WriteInteger("MainForm", "FormHeight", s.FormHeight);
  }
  if (s.PanelWidth > 0) ini.WriteInteger("MainForm", "PanelWidth", s.PanelWidth);  // our own key
  ini.WriteString("FileDir", "LastFileDir", s.LastFileDir);

  ini.WriteInteger("LegendForm", "FontName", s.LegendFontName);
  ini.WriteInteger("LegendForm", "FontSize", s.LegendFontSize);
  ini.WriteInteger("LegendForm", "FontStyle", s.LegendBold ? 1 : 0);
  ini.WriteInteger("LegendForm", "LeftPos", s.LegendLeft);
  ini.WriteInteger("LegendForm", "TopPos", s.LegendTop);
  ini.WriteBool("LegendForm", "Show", s.LegendShow);
  ini.WriteBool("LegendForm", "TitleShow", s.LegendTitleShow);
  ini.WriteBool("LegendForm", "CheckBoxes", s.LegendCheckBoxes);

  const SessionOptions& o = s.options;
  ini.WriteInteger("AxisForm", "FontName", s.AxisFontName);
  ini.WriteInteger("AxisForm", "FontSize", s.AxisFontSize);
  ini.WriteInteger("AxisForm", "Increment", o.AxisDivisions);
  ini.WriteInteger("AxisForm", "TitleMargin", s.AxisTitleMargin);
  ini.WriteInteger("AxisForm", "FontStyle", s.AxisBold ? 1 : 0);

  ini.WriteString("FFTForm", "AFFT", s.AFFT);
  ini.WriteString("FFTForm", "RMS", s.RMS);
  ini.WriteString("FFTForm", "PDC", s.PDC);
  ini.WriteString("FFTForm", "Filter", s.Filter);
  // ANDOR is written as held. ReadSettings forces it to 0 when DoFFT is false, so the stored value
  // takes effect only while DoFFT is true.
  ini.WriteInteger("FFTForm", "ANDOR", s.ANDOR);
  ini.WriteBool("FFTForm", "DoFFT", s.DoFFT);

  ini.WriteBool("Grid", "Show", o.ShowGrid);

  ini.WriteBool("Options", "SkipRec", o.SkipFirstRecord);
  ini.WriteBool("Options", "PlotBlink", o.PlotBlink);
  ini.WriteInteger("Options", "MarkerTime", o.MarkerTime);
  ini.WriteInteger("Options", "PlotShift", o.PlotShiftPct);
  ini.WriteInteger("Options", "PlotZoom", o.PlotZoomPct);
  ini.WriteInteger("Options", "SizeLimit", o.readMode.sizeLimitMB);
  ini.WriteInteger("Options", "RelScale", static_cast<int>(o.RelScale));
  ini.WriteInteger("Options", "CheckList", static_cast<int>(o.CheckListDoubleClick));
  ini.WriteInteger("Options", "SeekMode", static_cast<int>(o.readMode.mode));
  ini.WriteString("Options", "ExecFile", o.ExecFile);
  // Keys of our own come after the described ones.
  ini.WriteBool("Options", "PairOnSelect", o.ShowPairOnSelect);
  ini.WriteString("Options", "PythonExe", o.PythonExe);

  ini.WriteInteger("ValForm", "FormWidth", s.ValFormWidth);
  ini.WriteInteger("ValForm", "Col1Width", s.ValCol1Width);
  if (s.ValCol2Width >= 0) ini.WriteInteger("ValForm", "Col2Width", s.ValCol2Width);
  if (s.ValCol3Width >= 0) ini.WriteInteger("ValForm", "Col3Width", s.ValCol3Width);
  ini.WriteInteger("ValForm", "Opaque", o.ValueListOpacity);
  ini.WriteBool("ValForm", "Format", s.ValFormatExp);
}

// The screen with the largest overlap area wins; ties go to the earlier screen because of the
// strict comparison. With no overlap anywhere, the first screen's area 0 beats the starting -1.
ScreenRect PlaceWindow(ScreenRect w, const std::vector<ScreenRect>& screens) {
  if (screens.empty()) return w;
  auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
    // The area is multiplied in long long so that large screen sizes cannot overflow int.
    const long long x = std::max(0, std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left));
    const long long y = std::max(0, std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top));
    return x * y;
  };
  size_t best = 0;
  long long bestArea = -1;
  for (size_t i = 0; i < screens.size(); ++i) {
    const long long a = overlap(w, screens[i]);
    if (a > bestArea) {
      bestArea = a;
      best = i;
    }
  }
  const ScreenRect& s = screens[best];
  // The lower bound drops to the screen's size when the screen is smaller than the minimum. On a
  // 1920-wide screen, a width of 3000 becomes 1920 and 500 becomes 846; on an 800-wide screen
  // every width becomes 800.
  w.width = std::clamp(w.width, std::min(kMainMinWidth, s.width), std::max(s.width, 1));
  w.height = std::clamp(w.height, std::min(kMainMinHeight, s.height), std::max(s.height, 1));
  // The title bar (the top strip) must lie on the screen: move the window in.
  w.left = std::clamp(w.left, s.left, s.left + s.width - w.width);
  w.top = std::clamp(w.top, s.top, s.top + s.height - w.height);
  return w;
}

void CarryDialogState(const AppSettings& s, ViewSnapshot& view) {
  ViewSnapshot::Legend& l = view.legend;
  // The index is used without a bounds check here; ReadSettings keeps it in range through
  // FontIndex.
  l.fontName = kDialogFonts[static_cast<size_t>(s.LegendFontName)];
  l.fontSize = s.LegendFontSize;
  l.bold = s.LegendBold;
  l.checkBoxes = s.LegendCheckBoxes;
  l.titleVisible = s.LegendTitleShow;
  // Both axes receive the same font, size, style and title margin.
  for (ViewSnapshot::Axis* a : {&view.timeAxis, &view.valueAxis}) {
    a->fontName = kDialogFonts[static_cast<size_t>(s.AxisFontName)];
    a->fontSize = s.AxisFontSize;
    a->bold = s.AxisBold;
    a->titleMargin = s.AxisTitleMargin;
  }
}

// 255 gives 100, 0 gives -100, and 128 gives 50.2, rounded to 50, hence 0. The slider therefore
// moves in steps of 2.
int TransparencySlider(int opacity) {
  return static_cast<int>(std::nearbyint(opacity * 100.0 / 255.0)) * 2 - 100;
}

}  // namespace trendix
