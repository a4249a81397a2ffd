/*
 * Tests reading and writing the application settings through IniStore. It checks defaults for
 * missing keys, clamping of out-of-range values, and output in a fixed section and key order that
 * survives a round trip. It also checks that lines the user added are kept, that the window is
 * sized on first run and placed on the screens that exist, that dialog fonts reach a view
 * snapshot, and how opacity maps to the transparency slider.
 */
#include <gtest/gtest.h>

#include "core/output/IniStore.h"
#include "core/output/SettingsDocument.h"
#include "core/results/ReadMode.h"
#include "core/session/ViewSnapshot.h"

namespace trendix {
namespace {

// Parses the text under the name "trendix.ini" before reading, so every case goes through the same
// parser as a real file.
AppSettings FromText(const std::string& text) { return ReadSettings(IniStore::Parse(text, "trendix.ini")); }

TEST(Settings, MissingKeysGiveTheDefaults) {
  // Empty text gives a store with no keys, so every value below is a built-in default.
  const AppSettings s = FromText("");
  EXPECT_EQ(s.FormTop, 10);
  EXPECT_EQ(s.FormLeft, 10);
  EXPECT_EQ(s.FormWidth, 0);  // by the screen
  EXPECT_EQ(s.LegendFontName, 2);
  EXPECT_EQ(s.LegendFontSize, 10);
  EXPECT_EQ(s.LegendLeft, 60);
  EXPECT_EQ(s.LegendTop, 30);
  EXPECT_EQ(s.AxisFontName, 6);
  EXPECT_TRUE(s.AxisBold);
  EXPECT_EQ(s.AFFT, "0.3");
  EXPECT_EQ(s.Filter, "1.0e-5");
  EXPECT_EQ(s.ANDOR, 1);
  EXPECT_TRUE(s.DoFFT);
  const SessionOptions& o = s.options;
  EXPECT_TRUE(o.ShowGrid);
  EXPECT_FALSE(o.SkipFirstRecord);
  EXPECT_TRUE(o.PlotBlink);
  EXPECT_EQ(o.MarkerTime, 5);
  EXPECT_EQ(o.PlotShiftPct, 10);
  EXPECT_EQ(o.PlotZoomPct, 10);
  EXPECT_EQ(o.readMode.sizeLimitMB, 1536);
  EXPECT_EQ(o.AxisDivisions, 10);
  // A settings file without the key reads "seek"; no settings file at all starts in "total".
  EXPECT_EQ(o.readMode.mode, ReadModeOption::Seek);
  // FirstRun differs from an empty file only where a brand-new install should behave differently.
  EXPECT_EQ(AppSettings::FirstRun().options.readMode.mode, ReadModeOption::Total);
  EXPECT_EQ(s.ValFormWidth, 286);
  EXPECT_EQ(s.ValCol1Width, 22);
  EXPECT_EQ(o.ValueListOpacity, 255);
  EXPECT_FALSE(s.ValFormatExp);
}

TEST(Settings, ClampsAndRules) {
  struct Case {
    const char* text;
    std::function<bool(const AppSettings&)> check;
  };
  // Each case sets a few keys and checks how they are read. SizeLimit is held to 256..1536, and
  // PartSizeMB gives 1024 for 1536 but 1280 for 1280. MarkerTime 500 drops to 100, PlotShift -3
  // rises to 0, and PlotZoom 60 drops to 45. SeekMode 0 and 2 select Total and Auto, and any other
  // value reads as Seek. An unknown RelScale or CheckList value falls back to ZeroOne or
  // PlotAndUncheckAll.
  const Case cases[] = {
      {"[Options]\nSizeLimit=1536", [](auto& s) { return s.options.readMode.sizeLimitMB == 1536 && PartSizeMB(1536) == 1024; }},
      {"[Options]\nSizeLimit=1280", [](auto& s) { return s.options.readMode.sizeLimitMB == 1280 && PartSizeMB(1280) == 1280; }},
      {"[Options]\nSizeLimit=4096", [](auto& s) { return s.options.readMode.sizeLimitMB == 1536; }},
      {"[Options]\nSizeLimit=0", [](auto& s) { return s.options.readMode.sizeLimitMB == 256; }},
      {"[Options]\nMarkerTime=500\nPlotShift=-3\nPlotZoom=60",
       [](auto& s) { return s.options.MarkerTime == 100 && s.options.PlotShiftPct == 0 && s.options.PlotZoomPct == 45; }},
      {"[Options]\nSeekMode=0", [](auto& s) { return s.options.readMode.mode == ReadModeOption::Total; }},
      {"[Options]\nSeekMode=2", [](auto& s) { return s.options.readMode.mode == ReadModeOption::Auto; }},
      {"[Options]\nSeekMode=7", [](auto& s) { return s.options.readMode.mode == ReadModeOption::Seek; }},
      {"[Options]\nRelScale=1\nCheckList=1",
       [](auto& s) {
         return s.options.RelScale == RelScaleInterval::MinusOneOne &&
                s.options.CheckListDoubleClick == DoubleClickAction::PlotOrNothing;
       }},
      {"[Options]\nRelScale=9\nCheckList=x",
       [](auto& s) {
         return s.options.RelScale == RelScaleInterval::ZeroOne &&
                s.options.CheckListDoubleClick == DoubleClickAction::PlotAndUncheckAll;
       }},
      {"[LegendForm]\nFontName=8\n[AxisForm]\nFontName=-1", [](auto& s) { return s.LegendFontName == 2 && s.AxisFontName == 6; }},
      {"[LegendForm]\nFontName=7\nFontStyle=1\n[AxisForm]\nFontStyle=0",
       [](auto& s) { return kDialogFonts[size_t(s.LegendFontName)] == "Verdana" && s.LegendBold && !s.AxisBold; }},
      {"[FFTForm]\nDoFFT=0\nANDOR=1", [](auto& s) { return !s.DoFFT && s.ANDOR == 0; }},
      {"[ValForm]\nOpaque=300", [](auto& s) { return s.options.ValueListOpacity == 255; }},
      {"[MainForm]\nFormWidth=200\nFormHeight=900", [](auto& s) { return s.FormWidth == 0 && s.FormHeight == 0; }},
      {"[Grid]\nShow=0", [](auto& s) { return !s.options.ShowGrid; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.check(FromText(c.text))) << c.text;
}

TEST(Settings, RoundTripInTheOrderOfTheFile) {
  AppSettings s;
  s.FormTop = 33;
  s.FormLeft = -4;
  s.FormWidth = 1500;
  s.FormHeight = 950;
  s.LastFileDir = "/data/runs/";
  s.LegendFontName = 5;
  s.LegendBold = true;
  s.LegendCheckBoxes = true;
  s.AxisTitleMargin = 12;
  s.RMS = "3.5";
  s.options.readMode = {ReadModeOption::Auto, 1024};
  s.options.SkipFirstRecord = true;
  s.options.PlotBlink = false;
  s.options.PlotZoomPct = 25;
  s.options.ExecFile = "/usr/bin/xcalc";
  s.options.PythonExe = "/opt/py 3/bin/python3";
  s.options.ValueListOpacity = 128;
  s.ValCol2Width = 120;
  IniStore ini;
  WriteSettings(s, ini);
  // Sections come out in this fixed order whatever order the values were set in.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"MainForm", "FileDir", "LegendForm", "AxisForm", "FFTForm", "Grid",
                                                       "Options", "ValForm"}));
  // PairOnSelect is written though the test never sets it, so every key is written, not just
  // changed ones.
  EXPECT_EQ(ini.Keys("Options"), (std::vector<std::string>{"SkipRec", "PlotBlink", "MarkerTime", "PlotShift", "PlotZoom",
                                                           "SizeLimit", "RelScale", "CheckList", "SeekMode", "ExecFile", "PairOnSelect",
                                                           "PythonExe"}));
  const AppSettings back = ReadSettings(IniStore::Parse(ini.Serialize(), "trendix.ini"));
  IniStore again;
  WriteSettings(back, again);
  // Writing what was read back yields identical text, so no value drifts through a save and load.
  EXPECT_EQ(again.Serialize(), ini.Serialize());
  EXPECT_EQ(back.options.readMode.mode, ReadModeOption::Auto);
  EXPECT_EQ(back.options.ExecFile, "/usr/bin/xcalc");
  EXPECT_EQ(back.options.PythonExe, "/opt/py 3/bin/python3");
  // A store with no keys gives the interpreter name "python3" rather than an empty path.
  EXPECT_EQ(ReadSettings(IniStore()).options.PythonExe, "python3");
  EXPECT_EQ(back.FormLeft, -4);
}

TEST(Settings, UpdatingKeepsTheUsersLines) {
  // The comment line and the unknown key Python must survive an update.
  IniStore ini = IniStore::Parse("; mine\r\n[Options]\r\nPlotZoom=30\r\nPython=python3\r\n", "trendix.ini");
  AppSettings s = ReadSettings(ini);
  s.options.PlotZoomPct = 20;
  WriteSettings(s, ini);
  const std::string text = ini.Serialize();
  // rfind at position 0 is a prefix test. PlotZoom is rewritten in place, the user's lines stay
  // put, and missing keys such as SkipRec follow the section's existing lines.
  EXPECT_EQ(text.rfind("; mine\r\n[Options]\r\nPlotZoom=20\r\nPython=python3\r\nSkipRec=0\r\n", 0), 0u) << text;
}

TEST(Settings, FirstRunSizeByScreenWidth) {
  // Screens 1280 wide or more get 1230 by 878, narrower ones 846 by 590, always at 10,10.
  EXPECT_EQ(FirstRunWindowSize(1280), (ScreenRect{10, 10, 1230, 878}));
  EXPECT_EQ(FirstRunWindowSize(1279), (ScreenRect{10, 10, 846, 590}));
  EXPECT_EQ(FirstRunWindowSize(1024), (ScreenRect{10, 10, 846, 590}));
}

TEST(Settings, WindowPlacedOnTheScreensThatExist) {
  const ScreenRect one{0, 0, 1280, 1024};
  const ScreenRect right{1280, 0, 1920, 1080};
  struct Case {
    ScreenRect stored;
    std::vector<ScreenRect> screens;
    ScreenRect placed;
  };
  const Case cases[] = {
      {{10, 10, 1230, 878}, {one}, {10, 10, 1230, 878}},           // fits: unchanged
      {{2000, 100, 1230, 878}, {one}, {50, 100, 1230, 878}},       // was on a second monitor
      {{1900, 100, 1230, 878}, {one, right}, {1900, 100, 1230, 878}},
      {{-5000, -3000, 1230, 878}, {one}, {0, 0, 1230, 878}},
      {{10, 10, 2500, 1400}, {one}, {0, 0, 1280, 1024}},           // from a larger screen
      {{100, 900, 1000, 700}, {one}, {100, 324, 1000, 700}},       // title bar kept, bottom on screen
      {{10, 10, 1230, 878}, {{0, 0, 800, 600}}, {0, 0, 800, 600}},  // smaller than the minimum
  };
  // Each stored rectangle is moved or shrunk onto the given screens. The comments on the cases
  // state the rule each one shows.
  for (const Case& c : cases)
    EXPECT_EQ(PlaceWindow(c.stored, c.screens), c.placed) << c.stored.left << "," << c.stored.top;
}

TEST(Settings, ProjectsCarryTheDialogFonts) {
  AppSettings s = ReadSettings(IniStore::Parse("[LegendForm]\nFontName=5\nFontStyle=1\n[AxisForm]\nFontName=0\nFontSize=14\nFontStyle=0\nTitleMargin=7\n", "t.ini"));
  ViewSnapshot v;
  // Index 5 resolves to Tahoma and 0 to Arial. The single axis setting is applied to both the time
  // and the value axis.
  CarryDialogState(s, v);
  EXPECT_EQ(v.legend.fontName, "Tahoma");
  EXPECT_TRUE(v.legend.bold);
  for (const ViewSnapshot::Axis* a : {&v.timeAxis, &v.valueAxis}) {
    EXPECT_EQ(a->fontName, "Arial");
    EXPECT_EQ(a->fontSize, 14);
    EXPECT_FALSE(a->bold);
    EXPECT_EQ(a->titleMargin, 7);
  }
}

TEST(Settings, TransparencySlider) {
  // Opacity 0..255 maps onto -100..100, with 128 at the midpoint 0.
  EXPECT_EQ(TransparencySlider(128), 0);
  EXPECT_EQ(TransparencySlider(255), 100);
  EXPECT_EQ(TransparencySlider(0), -100);
}

}  // namespace
}  // namespace trendix
