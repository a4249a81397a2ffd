/*
 * Checks the project document. WriteProject must put sections and keys into an IniStore in the
 * fixed order. ReadProject must get every value back and fill gaps from the current project or
 * from the previous Par section. Paths must resolve relative to the project. A saved view must
 * restore into a freshly loaded ViewModel, or stop with an error at the first curve that no longer
 * fits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "Fixtures.h"
#include "ViewLoad.h"
#include "core/output/IniStore.h"
#include "core/output/ProjectDocument.h"
#include "core/results/ErrorCodes.h"
#include "core/session/ViewModel.h"

namespace trendix {
namespace {

using test::TempDir;

// Goes through the serialised text, so values must survive formatting and parsing. current
// supplies the values the text lacks.
ProjectFile Reread(const ProjectFile& p, const ProjectFile& current = {}) {
  IniStore ini;
  WriteProject(p, ini);
  return ReadProject(IniStore::Parse(ini.Serialize(), "p.tdx"), "p.tdx", current);
}

// The point colour starts equal to the line colour.
ViewSnapshot::Curve MakeCurve(int slot, int column, const std::string& name, uint32_t color) {
  ViewSnapshot::Curve c;
  c.slot = slot;
  c.column = column;
  c.name = name;
  c.color = color;
  c.pointColor = color;
  return c;
}

TEST(ProjectDocument, SectionsAndKeysInTheOrderOfTheFile) {
  ProjectFile p;
  p.FilePath[1] = "/w/run/";
  p.FileDir[1] = "run/";
  p.FileName[1] = "a.res";
  // Slots 1 and 3 are used, so three Par sections are written. The Count N is 3 and slot 2 stays
  // free.
  p.view.curves = {MakeCurve(1, 4, "P", 0xFF), MakeCurve(3, 0, "N", 0x9900)};
  p.view.legend.captions = {"P", "N"};
  IniStore ini;
  WriteProject(p, ini);
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Regime", "Path", "Settings", "Legend", "XAxis", "YAxis", "Grid",
                                                       "Options", "ValForm", "Count", "Par1", "Par2", "Par3"}));
  EXPECT_EQ(ini.Keys("Path"), (std::vector<std::string>{"FilePath1", "FileDir1", "FileName1"}));
  EXPECT_EQ(ini.Keys("Legend"), (std::vector<std::string>{"FontName", "FontSize", "FontStyle", "LeftPos", "TopPos", "Show",
                                                          "TitleShow", "TitleText", "CheckBoxes", "Caption1", "Caption2"}));
  EXPECT_EQ(ini.Keys("XAxis"), (std::vector<std::string>{"FontName", "FontSize", "FontStyle", "Title", "TitleMargin",
                                                         "Increment", "Min", "Max"}));
  EXPECT_EQ(ini.Keys("YAxis"), (std::vector<std::string>{"FontName", "FontSize", "FontStyle", "Title", "Increment",
                                                         "TitleMargin", "Min", "Max"}));
  EXPECT_EQ(ini.Keys("Options"), (std::vector<std::string>{"SkipRec", "PlotBlink", "MarkerTime", "PlotShift", "PlotZoom",
                                                           "SizeLimit", "Part", "RelScale", "CheckList", "SeekMode"}));
  EXPECT_EQ(ini.ReadInteger("Count", "N", 0), 3);
  // The free slot 2 is a section holding only ID -1.
  EXPECT_EQ(ini.Keys("Par2"), std::vector<std::string>{"ID"});
  EXPECT_EQ(ini.ReadInteger("Par2", "ID", 0), -1);
  EXPECT_EQ(ini.Keys("Par3"), (std::vector<std::string>{"ID", "Name", "sFact", "sShift", "LineVis", "LineColor",
                                                        "PointVis", "PointColor", "PointStyle", "PointSize"}));
  // 0x9900 is written as the decimal 39168.
  EXPECT_EQ(ini.ReadString("Par3", "LineColor", ""), "39168");
}

TEST(ProjectDocument, RoundTripKeepsEveryValue) {
  ProjectFile p;
  p.FilePath[1] = "/data/run 1/";
  p.FileDir[1] = "";
  p.FileName[1] = "a.res";
  p.options.SkipFirstRecord = true;
  p.options.PlotBlink = false;
  p.options.PlotShiftPct = 25;
  p.options.readMode = {ReadModeOption::Auto, 1280};
  p.options.RelScale = RelScaleInterval::MinusOneOne;
  p.options.ShowGrid = false;
  p.options.ValueListOpacity = 128;
  p.Part = 2;
  ViewSnapshot& v = p.view;
  v.sortAbc = false;
  v.relScale = true;
  v.legend.left = 300;
  v.legend.titleText = "Pressure";
  v.legend.bold = true;
  v.timeAxis = {"Arial", 12, false, "Time, s", 4, 0.5, 1.25, 7.5};
  v.valueAxis.min = -1.0 / 3.0;
  v.valueAxis.max = 2e-7;
  ViewSnapshot::Curve c = MakeCurve(1, 7, "T.CH6(1,2)", 0x123456);
  c.scale = {-2.5, 1.0 / 7.0};
  c.lineVisible = false;
  c.pointsVisible = true;
  c.pointColor = 0xABCDEF;
  c.pointStyle = 8;
  c.pointSize = 5;
  v.curves = {c};
  v.legend.captions = {"T.CH6(1,2)"};
  const ProjectFile b = Reread(p);
  EXPECT_EQ(b.FilePath[1], p.FilePath[1]);
  // An empty FileDir comes back as an empty string, not as a missing key.
  EXPECT_EQ(b.FileDir[1], std::optional<std::string>(""));
  EXPECT_EQ(b.FileName[1], "a.res");
  EXPECT_TRUE(b.options.SkipFirstRecord);
  EXPECT_FALSE(b.options.PlotBlink);
  EXPECT_EQ(b.options.PlotShiftPct, 25);
  EXPECT_EQ(b.options.readMode.mode, ReadModeOption::Auto);
  EXPECT_EQ(b.options.readMode.sizeLimitMB, 1280);
  EXPECT_EQ(b.options.RelScale, RelScaleInterval::MinusOneOne);
  EXPECT_FALSE(b.options.ShowGrid);
  EXPECT_EQ(b.options.ValueListOpacity, 128);
  EXPECT_EQ(b.Part, 2);
  EXPECT_FALSE(b.view.sortAbc);
  EXPECT_TRUE(b.view.relScale);
  EXPECT_EQ(b.view.legend.left, 300);
  EXPECT_EQ(b.view.legend.titleText, "Pressure");
  EXPECT_TRUE(b.view.legend.bold);
  EXPECT_EQ(b.view.legend.captions, v.legend.captions);
  EXPECT_EQ(b.view.timeAxis.fontName, "Arial");
  EXPECT_EQ(b.view.timeAxis.title, "Time, s");
  EXPECT_FALSE(b.view.timeAxis.bold);
  EXPECT_EQ(b.view.timeAxis.titleMargin, 4);
  EXPECT_DOUBLE_EQ(b.view.timeAxis.max, 7.5);
  EXPECT_NEAR(b.view.valueAxis.min, -1.0 / 3.0, 1e-15);
  EXPECT_DOUBLE_EQ(b.view.valueAxis.max, 2e-7);
  ASSERT_EQ(b.view.curves.size(), 1u);
  const ViewSnapshot::Curve& r = b.view.curves[0];
  EXPECT_EQ(r.column, 7);
  EXPECT_EQ(r.name, "T.CH6(1,2)");
  EXPECT_DOUBLE_EQ(r.scale.amp, -2.5);
  EXPECT_NEAR(r.scale.base, 1.0 / 7.0, 1e-15);
  EXPECT_FALSE(r.lineVisible);
  EXPECT_TRUE(r.pointsVisible);
  EXPECT_EQ(r.color, 0x123456u);
  EXPECT_EQ(r.pointColor, 0xABCDEFu);
  EXPECT_EQ(r.pointStyle, 8);
  EXPECT_EQ(r.pointSize, 5);
  // These two flags come back true after reading, though p never set them.
  EXPECT_TRUE(b.view.checkColumns);
  EXPECT_TRUE(b.view.rangesStored);
}

// The text has no Options, XAxis or YAxis sections. Par2 marks a free slot and Par3 lacks most
// keys.
TEST(ProjectDocument, HandWrittenProjectWithDefaultsFromThePreviousSection) {
  const std::string text =
      "[Regime]\r\nCompare=0\r\n[Path]\r\nFilePath1=C:\\w\\run\\\r\nFileDir1=run\\\r\nFileName1=a.res\r\n"
      "[Settings]\r\nSort=1\r\n[Count]\r\nN=3\r\n"
      "[Par1]\r\nID=2\r\nName=P\r\nLineColor=255\r\nPointStyle=3\r\nPointSize=6\r\n"
      "[Par2]\r\nID=-1\r\n"
      "[Par3]\r\nID=5\r\nName=Q\r\nPointStyle=12\r\n";
  ProjectFile current;
  current.options.PlotZoomPct = 35;
  const ProjectFile p = ReadProject(IniStore::Parse(text, "hand.tdx"), "hand.tdx", current);
  // Backslashes become forward slashes.
  EXPECT_EQ(p.FilePath[1], "C:/w/run/");
  EXPECT_EQ(p.FileDir[1], std::optional<std::string>("run/"));
  EXPECT_EQ(p.options.PlotZoomPct, 35);  // current
  // Without an Options section, the read mode is Total with 1536 MB, and Part is -1.
  EXPECT_EQ(p.options.readMode.mode, ReadModeOption::Total);
  EXPECT_EQ(p.options.readMode.sizeLimitMB, 1536);
  EXPECT_EQ(p.Part, -1);
  EXPECT_DOUBLE_EQ(p.view.timeAxis.max, 100);
  EXPECT_DOUBLE_EQ(p.view.valueAxis.max, 1);
  // Par2's ID -1 gives no curve, so the two curves come from Par1 and Par3.
  ASSERT_EQ(p.view.curves.size(), 2u);
  const ViewSnapshot::Curve& q = p.view.curves[1];
  EXPECT_EQ(q.column, 5);
  EXPECT_EQ(q.slot, -1);
  EXPECT_EQ(q.color, 255u);  // the colour read last
  EXPECT_EQ(q.pointStyle, 0);  // not a style: "Square"
  EXPECT_EQ(q.pointSize, 6);  // the previous section's
  EXPECT_DOUBLE_EQ(q.scale.amp, 1);
}

// A negative count and one of two billion are both refused with the file named in the message.
TEST(ProjectDocument, AbsurdCountIsRefused) {
  for (const char* n : {"-1", "2000000000"}) {
    const IniStore ini = IniStore::Parse(std::string("[Count]\nN=") + n + "\n", "/p/x.tdx");
    try {
      ReadProject(ini, "/p/x.tdx", {});
      ADD_FAILURE() << n;
    } catch (const ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find("/p/x.tdx"), std::string::npos);
    }
  }
}

// In compare mode only file 1's column is kept as a curve, and Par2 holds just file 2's column of
// the pair. The count is 2 and both files get path keys.
TEST(ProjectDocument, ComparePar2HoldsTheFileTwoColumnOnly) {
  ProjectFile p;
  p.Compare = true;
  p.FileName[1] = "a.res";
  p.FileName[2] = "b.res";
  p.FileDir[1] = p.FileDir[2] = "";
  p.view.compare = true;
  p.view.curves = {MakeCurve(1, 3, "P", 1)};
  p.view.pairName = "P";
  p.view.pairColumn2 = 9;
  IniStore ini;
  WriteProject(p, ini);
  EXPECT_EQ(ini.ReadInteger("Count", "N", 0), 2);
  EXPECT_EQ(ini.Keys("Par2"), std::vector<std::string>{"ID"});
  EXPECT_EQ(ini.ReadInteger("Par2", "ID", 0), 9);
  EXPECT_EQ(ini.Keys("Path"), (std::vector<std::string>{"FilePath1", "FileDir1", "FileName1", "FilePath2", "FileDir2",
                                                        "FileName2"}));
  const ProjectFile b = Reread(p);
  EXPECT_TRUE(b.Compare);
  EXPECT_EQ(b.FileName[2], "b.res");
  EXPECT_EQ(b.view.pairName, "P");
  EXPECT_EQ(b.view.pairColumn2, 9);
  ASSERT_EQ(b.view.curves.size(), 1u);
  EXPECT_EQ(b.view.curves[0].column, 3);
}

TEST(ProjectDocument, RelativeDirOfTheData) {
  struct Case {
    const char* out;
    const char* dir;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"/w/run/", "/w/run/", ""},             // beside the data
      {"/w/", "/w/run/", "run/"},             // a parent folder
      {"/elsewhere/", "/w/run/", "/w/run/"},  // elsewhere: the whole folder
      {"/run/", "/w/run/", std::nullopt},     // further in: no key
  };
  // ProjectRelativeDir takes the output folder and the data folder. It returns "" beside the data,
  // a relative path below the output folder, the whole folder elsewhere, and nullopt when no key
  // is to be written.
  for (const Case& c : cases) EXPECT_EQ(ProjectRelativeDir(c.out, c.dir), c.key) << c.out << " " << c.dir;
}

TEST(ProjectDocument, DataFoundBesideAMovedProjectThenAtTheStoredPath) {
  std::set<std::string> files;
  auto exists = [&](const std::string& p) { return files.count(p) > 0; };
  ProjectFile p;
  p.FilePath[1] = "/old/run/";
  p.FileDir[1] = "run/";
  p.FileName[1] = "a.res";
  files = {"/new/run/a.res", "/old/run/a.res"};
  // The copy under the project folder plus FileDir is tried before the stored FilePath.
  ProjectDataPath d = LocateProjectData(p, 1, "/new", exists);
  EXPECT_TRUE(d.found);
  EXPECT_EQ(d.path, "/new/run/a.res");  // moved together: the copy beside the project
  files = {"/old/run/a.res"};
  // Here the project folder has a trailing slash, unlike "/new" above.
  d = LocateProjectData(p, 1, "/new/", exists);
  EXPECT_EQ(d.path, "/old/run/a.res");
  files = {};
  d = LocateProjectData(p, 1, "/new/", exists);
  EXPECT_FALSE(d.found);
  // When nothing is found, the stored path is still returned.
  EXPECT_EQ(d.path, "/old/run/a.res");  // the question names the stored path
  // Compare: FileDir2 defaults to FileDir1; an absolute FileDir is used as it is.
  p.Compare = true;
  p.FileName[2] = "b.res";
  p.FileDir[1] = "/abs/";
  files = {"/abs/b.res"};
  // FileDir2 is unset, so file 2 takes FileDir1 "/abs/", which is absolute and used as it is.
  d = LocateProjectData(p, 2, "/new/", exists);
  EXPECT_EQ(d.path, "/abs/b.res");
  p.FileName[1].clear();
  // An empty file name gives an empty path.
  EXPECT_TRUE(LocateProjectData(p, 1, "/new/", exists).path.empty());
}

// --- the view saved into a project and opened again --------------------

double Signal(int64_t r, int k) { return k == 2 ? static_cast<double>(r) - 5 : 10.0 + static_cast<double>(r) * (k + 1); }

// Writes an 11-record file with time 0.5 s per record. Key k holds 10 + r·(k+1), except the third
// key, which holds r − 5 and so goes negative.
std::string MakeSignals(const TempDir& dir, const std::string& name, const std::vector<std::string>& keys) {
  SelvarContent c;
  for (const std::string& k : keys) c.keys.push_back({k, 1, 1, 1, 1});
  c.title = "Signals";
  c.records = 11;
  const int n = static_cast<int>(keys.size());
  // n is captured by value because the lambda is kept in c.
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = 0.5 * static_cast<double>(r);
    for (int k = 0; k < n; ++k) rec[k + 1] = Signal(r, k);
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

bool Load(ViewModel& m, const std::string& a, const std::string& b = {}) {
  return test::LoadView(m, a, b);
}

// Saves the model's view as a project text and reads it back.
ProjectFile ThroughFile(const ViewModel& m) {
  // Takes the compare flag, view and options from the model, then saves and rereads them with no
  // current project.
  ProjectFile p;
  p.Compare = m.CompareMode();
  p.view = m.TakeSnapshot();
  p.options = m.options;
  IniStore ini;
  WriteProject(p, ini);
  return ReadProject(IniStore::Parse(ini.Serialize(), "v.tdx"), "v.tdx", {});
}

// P, Z and N are ticked into slots 1 to 3, then Z is unticked, freeing slot 2. After the round
// trip the two curves sit in slots 1 and 2, with their colours, N's scale and the axis ranges
// kept.
TEST(ProjectView, OneFileViewComesBackWithSlotsCompacted) {
  TempDir dir;
  const std::string f = MakeSignals(dir, "s.res", {"P", "Z", "N", "K"});
  ViewModel m;
  ASSERT_TRUE(Load(m, f));
  m.TickRow(m.RowOfName("P"), true);
  m.TickRow(m.RowOfName("Z"), true);
  // N's scale {2.0, 0.5} is set on its column and must come back in the new session's ParScale,
  // drawing the same points.
  m.Session()->List.ParScale[static_cast<size_t>(m.ColumnOfRow(m.RowOfName("N")))] = {2.0, 0.5};
  m.TickRow(m.RowOfName("N"), true);
  m.TickRow(m.RowOfName("Z"), false);  // slot 2 free
  const ViewSnapshot before = m.TakeSnapshot();
  const ProjectFile p = ThroughFile(m);

  ViewModel o;
  ASSERT_TRUE(Load(o, f));
  const ViewChange c = o.RestoreSnapshot(p.view);
  EXPECT_TRUE(c.error.empty()) << c.error;
  EXPECT_EQ(o.curves.CurveCount, 2);
  EXPECT_EQ(o.SeriesName(1), "P");
  EXPECT_EQ(o.SeriesName(2), "N");  // the two curves in slots 1 and 2
  EXPECT_EQ(o.Style(1).color, m.Style(1).color);
  EXPECT_EQ(o.Style(2).color, m.Style(3).color);
  const ScaleStruct sc = o.Session()->List.ParScale[static_cast<size_t>(o.ColumnOfRow(o.RowOfName("N")))];
  EXPECT_DOUBLE_EQ(sc.amp, 2.0);
  EXPECT_DOUBLE_EQ(sc.base, 0.5);
  EXPECT_EQ(o.Points(2).y, m.Points(3).y);
  EXPECT_DOUBLE_EQ(o.axes.valueMin, m.axes.valueMin);
  EXPECT_DOUBLE_EQ(o.axes.valueMax, m.axes.valueMax);
  EXPECT_DOUBLE_EQ(o.axes.timeMax, m.axes.timeMax);
  EXPECT_EQ(o.legend.visible, before.legend.visible);
}

TEST(ProjectView, ColumnOutOfRangeOrRenamedStopsWithTheCurvesSoFar) {
  TempDir dir;
  const std::string f = MakeSignals(dir, "s.res", {"P", "Z", "N"});
  ViewModel m;
  ASSERT_TRUE(Load(m, f));
  m.TickRow(m.RowOfName("P"), true);
  m.TickRow(m.RowOfName("Z"), true);
  ProjectFile p = ThroughFile(m);
  struct Case {
    int column;
    const char* name;
    const char* message;
  };
  // Keeping Z's real column means the second case differs only in name.
  const int zColumn = p.view.curves[1].column;
  const Case cases[] = {{99, "Z", "Number of Parameters out of range"}, {zColumn, "Q", "No such Parameter Name"}};
  for (const Case& k : cases) {
    ProjectFile q = p;
    q.view.curves[1].column = k.column;
    q.view.curves[1].name = k.name;
    ViewModel o;
    ASSERT_TRUE(Load(o, f));
    const ViewChange c = o.RestoreSnapshot(q.view);
    EXPECT_NE(c.error.find(k.message), std::string::npos) << c.error;
    // Restoring stops at the bad second curve but keeps P, which was restored before it.
    EXPECT_EQ(o.curves.CurveCount, 1);
    EXPECT_EQ(o.SeriesName(1), "P");
  }
}

TEST(ProjectView, CompareViewComesBackAndAnEmptyOneDrawsTheFirstRow) {
  TempDir dir;
  const std::string a = MakeSignals(dir, "a.res", {"P", "Z", "N"});
  const std::string b = MakeSignals(dir, "b.res", {"N", "P", "Z"});
  ViewModel m;
  ASSERT_TRUE(Load(m, a, b));
  // File b lists the keys in another order, so Z has different columns in the two files. Both
  // slots must still get the same columns as before.
  m.TickRow(m.RowOfName("Z"), true);
  const ProjectFile p = ThroughFile(m);
  EXPECT_EQ(p.view.pairName, "Z");
  ViewModel o;
  ASSERT_TRUE(Load(o, a, b));
  EXPECT_TRUE(o.RestoreSnapshot(p.view).error.empty());
  EXPECT_EQ(o.Session()->List.SlotPar[1], m.Session()->List.SlotPar[1]);
  EXPECT_EQ(o.Session()->List.SlotPar[2], m.Session()->List.SlotPar[2]);

  ViewModel empty;
  ASSERT_TRUE(Load(empty, a, b));
  // A view with no ticked row still restores without error. It draws the first row, whose two
  // files fill two curves, with slot 1 on row 0's column.
  ProjectFile none = ThroughFile(empty);
  ViewModel e2;
  ASSERT_TRUE(Load(e2, a, b));
  EXPECT_TRUE(e2.RestoreSnapshot(none.view).error.empty());
  EXPECT_EQ(e2.curves.CurveCount, 2);
  EXPECT_EQ(e2.Session()->List.SlotPar[1], e2.ColumnOfRow(0));
}

}  // namespace
}  // namespace trendix
