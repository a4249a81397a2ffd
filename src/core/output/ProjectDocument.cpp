/*
 * Maps a ProjectFile to and from the keys of an IniStore and finds its data files. WriteProject
 * writes in a fixed order; because the store appends new sections and keys, this order sets the
 * layout of a new file. ReadProject reads the keys back, filling absent keys from `current` or
 * from fixed defaults and clamping values to their ranges. LocateProjectData then takes a read
 * project and tries its candidate folders through the caller's `exists` test. ProjectRelativeDir
 * gives the value stored under FileDir.
 */
#include "core/output/ProjectDocument.h"

#include <algorithm>
#include <map>

#include "core/output/IniStore.h"
#include "core/session/CurveSlots.h"

namespace trendix {

namespace {

// No project holds more curve sections than this; a larger Count is a
// damaged file, not a reason to walk billions of sections.
constexpr int kMaxProjectCurves = 100000;

// Key("Par", 3) gives "Par3".
std::string Key(const char* stem, int n) { return stem + std::to_string(n); }

// Stored folders come from either platform: "\" and "/" both separate.
std::string Portable(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// An empty folder stays empty, so joining it with a file name gives the bare name rather than
// "/name".
std::string WithSlash(const std::string& dir) { return dir.empty() || dir.back() == '/' ? dir : dir + '/'; }

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Keys written here keep their existing line in a loaded file; only new keys are appended, in this
// order.
void WriteAxis(IniStore& ini, const char* section, const ViewSnapshot::Axis& a, bool incrementFirst) {
  ini.WriteString(section, "FontName", a.fontName);
  ini.WriteInteger(section, "FontSize", a.fontSize);
  ini.WriteInteger(section, "FontStyle", a.bold ? 1 : 0);
  ini.WriteString(section, "Title", a.title);
  // The two axes write these two keys in opposite order.
  if (incrementFirst) {
    ini.WriteReal(section, "Increment", a.increment);
    ini.WriteInteger(section, "TitleMargin", a.titleMargin);
  } else {
    ini.WriteInteger(section, "TitleMargin", a.titleMargin);
    ini.WriteReal(section, "Increment", a.increment);
  }
  ini.WriteReal(section, "Min", a.min);
  ini.WriteReal(section, "Max", a.max);
}

// Not every key falls back to `cur`: FontStyle defaults to bold, TitleMargin to 0, Min to 0 and
// Max to `max`.
ViewSnapshot::Axis ReadAxis(const IniStore& ini, const char* section, const ViewSnapshot::Axis& cur, double max) {
  ViewSnapshot::Axis a;
  a.fontName = ini.ReadString(section, "FontName", cur.fontName);
  a.fontSize = std::clamp(ini.ReadInteger(section, "FontSize", cur.fontSize), 1, 72);
  // Bold only for exactly 1, so a stored 2 reads as not bold, unlike the legend, where any nonzero
  // value is bold.
  a.bold = ini.ReadInteger(section, "FontStyle", 1) == 1;
  a.title = ini.ReadString(section, "Title", cur.title);
  a.increment = ini.ReadReal(section, "Increment", cur.increment);
  a.titleMargin = std::clamp(ini.ReadInteger(section, "TitleMargin", 0), 0, 500);
  a.min = ini.ReadReal(section, "Min", 0);
  a.max = ini.ReadReal(section, "Max", max);
  return a;
}

void WriteCurve(IniStore& ini, const std::string& section, const ViewSnapshot::Curve& c) {
  ini.WriteInteger(section, "ID", c.column);
  ini.WriteString(section, "Name", c.name);
  ini.WriteReal(section, "sFact", c.scale.amp);
  ini.WriteReal(section, "sShift", c.scale.base);
  ini.WriteBool(section, "LineVis", c.lineVisible);
  ini.WriteColor(section, "LineColor", c.color);
  ini.WriteBool(section, "PointVis", c.pointsVisible);
  ini.WriteColor(section, "PointColor", c.pointColor);
  ini.WriteInteger(section, "PointStyle", c.pointStyle);
  ini.WriteInteger(section, "PointSize", c.pointSize);
}

}  // namespace

// This is a plain substring search. With outDir "/p/", fileDir "/p/data/" gives "data/", fileDir
// "/q/" gives "/q/", and fileDir "/x/p/" (match at 2) gives no key. An empty outDir always gives
// the whole fileDir.
std::optional<std::string> ProjectRelativeDir(const std::string& outDir, const std::string& fileDir) {
  const size_t p = outDir.empty() ? std::string::npos : fileDir.find(outDir);
  if (p == std::string::npos) return fileDir;
  if (p > 0) return std::nullopt;
  return fileDir.substr(outDir.size());
}

void WriteProject(const ProjectFile& p, IniStore& ini) {
  const ViewSnapshot& v = p.view;
  ini.WriteBool("Regime", "Compare", p.Compare);
  // File 2's keys are written only in a compare. FileDir is written only when it is present.
  for (int n = 1; n <= (p.Compare ? 2 : 1); ++n) {
    ini.WriteString("Path", Key("FilePath", n), p.FilePath[n]);
    if (p.FileDir[n]) ini.WriteString("Path", Key("FileDir", n), *p.FileDir[n]);
    ini.WriteString("Path", Key("FileName", n), p.FileName[n]);
  }
  ini.WriteBool("Settings", "Sort", v.sortAbc);
  ini.WriteBool("Settings", "RelAbs", v.relScale);
  ini.WriteBool("Settings", "LogDec", v.logScale);

  const ViewSnapshot::Legend& l = v.legend;
  ini.WriteString("Legend", "FontName", l.fontName);
  ini.WriteInteger("Legend", "FontSize", l.fontSize);
  ini.WriteInteger("Legend", "FontStyle", l.bold ? 1 : 0);
  ini.WriteInteger("Legend", "LeftPos", l.left);
  ini.WriteInteger("Legend", "TopPos", l.top);
  ini.WriteBool("Legend", "Show", l.visible);
  ini.WriteBool("Legend", "TitleShow", l.titleVisible);
  ini.WriteString("Legend", "TitleText", l.titleText);
  ini.WriteBool("Legend", "CheckBoxes", l.checkBoxes);
  for (size_t i = 0; i < l.captions.size(); ++i)
    ini.WriteString("Legend", Key("Caption", static_cast<int>(i) + 1), l.captions[i]);

  // The X axis writes TitleMargin before Increment, and the Y axis writes them in the reverse
  // order.
  WriteAxis(ini, "XAxis", v.timeAxis, false);
  WriteAxis(ini, "YAxis", v.valueAxis, true);

  const SessionOptions& o = p.options;
  ini.WriteBool("Grid", "Show", o.ShowGrid);
  ini.WriteBool("Options", "SkipRec", o.SkipFirstRecord);
  ini.WriteBool("Options", "PlotBlink", o.PlotBlink);
  ini.WriteInteger("Options", "MarkerTime", o.MarkerTime);
  ini.WriteInteger("Options", "PlotShift", o.PlotShiftPct);
  ini.WriteInteger("Options", "PlotZoom", o.PlotZoomPct);
  ini.WriteInteger("Options", "SizeLimit", o.readMode.sizeLimitMB);
  ini.WriteInteger("Options", "Part", p.Part);
  ini.WriteInteger("Options", "RelScale", static_cast<int>(o.RelScale));
  ini.WriteInteger("Options", "CheckList", static_cast<int>(o.CheckListDoubleClick));
  ini.WriteInteger("Options", "SeekMode", static_cast<int>(o.readMode.mode));
  ini.WriteInteger("ValForm", "Opaque", o.ValueListOpacity);

  if (p.Compare) {
    // A compare stores N as 2 or 0: 2 only when the first curve shows a real column.
    const bool shown = !v.curves.empty() && v.curves.front().column >= 0;
    ini.WriteInteger("Count", "N", shown ? 2 : 0);
    if (shown) {
      WriteCurve(ini, "Par1", v.curves.front());
      // Only the column of file 2: the curve keys would index file-1 tables.
      ini.WriteInteger("Par2", "ID", v.pairColumn2);
    }
    return;
  }
  // Curves with no slot of their own take the slot after the highest one seen so far. Slots 0, 3,
  // 0 become 1, 3, 4. A repeated slot keeps only its last curve.
  std::map<int, const ViewSnapshot::Curve*> bySlot;
  int next = 1;
  for (const ViewSnapshot::Curve& c : v.curves) {
    const int slot = c.slot > 0 ? c.slot : next;
    bySlot[slot] = &c;
    next = std::max(next, slot + 1);
  }
  // N is the highest slot, so the gaps below it become sections that hold only ID -1, and
  // ReadProject skips those.
  const int n = bySlot.empty() ? 0 : bySlot.rbegin()->first;
  ini.WriteInteger("Count", "N", n);
  for (int i = 1; i <= n; ++i) {
    const auto it = bySlot.find(i);
    if (it == bySlot.end())
      ini.WriteInteger(Key("Par", i), "ID", -1);
    else
      WriteCurve(ini, Key("Par", i), *it->second);
  }
}

ProjectFile ReadProject(const IniStore& ini, const std::string& file, const ProjectFile& current) {
  ProjectFile p;
  p.Compare = ini.ReadBool("Regime", "Compare", false);
  // A missing key stays absent rather than becoming "", which keeps "no FileDir" apart from "the
  // project's own folder".
  auto dirKey = [&](int n) -> std::optional<std::string> {
    const auto v = ini.Get("Path", Key("FileDir", n));
    if (!v) return std::nullopt;
    return WithSlash(Portable(*v));
  };
  p.FilePath[1] = WithSlash(Portable(ini.ReadString("Path", "FilePath1", "")));
  p.FileDir[1] = dirKey(1);
  p.FileName[1] = Portable(ini.ReadString("Path", "FileName1", ""));
  if (p.Compare) {
    p.FilePath[2] = WithSlash(Portable(ini.ReadString("Path", "FilePath2", "")));
    p.FileDir[2] = dirKey(2);
    // In a compare, file 2 without a FileDir key uses file 1's folder.
    if (!p.FileDir[2]) p.FileDir[2] = p.FileDir[1];
    p.FileName[2] = Portable(ini.ReadString("Path", "FileName2", current.FileName[2]));
  }

  ViewSnapshot& v = p.view;
  const ViewSnapshot& cv = current.view;
  v.compare = p.Compare;
  v.checkColumns = true;
  v.rangesStored = true;
  v.sortAbc = ini.ReadBool("Settings", "Sort", cv.sortAbc);
  v.relScale = ini.ReadBool("Settings", "RelAbs", cv.relScale);
  v.logScale = ini.ReadBool("Settings", "LogDec", cv.logScale);

  SessionOptions& o = p.options;
  const SessionOptions& co = current.options;
  // Starting from the current options, any option not read below, such as MarkerTime, keeps its
  // present value.
  o = co;
  // SkipRec defaults to off, not to the current setting.
  o.SkipFirstRecord = ini.ReadBool("Options", "SkipRec", false);
  o.PlotBlink = ini.ReadBool("Options", "PlotBlink", co.PlotBlink);
  o.PlotShiftPct = std::clamp(ini.ReadInteger("Options", "PlotShift", co.PlotShiftPct), 0, 45);
  o.PlotZoomPct = std::clamp(ini.ReadInteger("Options", "PlotZoom", co.PlotZoomPct), 0, 45);
  // A missing SizeLimit reads as 1536, and any value is clamped to 256..1536.
  o.readMode.sizeLimitMB = std::clamp(ini.ReadInteger("Options", "SizeLimit", 1536), 256, 1536);
  p.Part = std::max(-1, ini.ReadInteger("Options", "Part", -1));
  // Unknown codes fall back: RelScale 1 means -1..1 and anything else 0..1; CheckList 1 means
  // plot-or-nothing; SeekMode 1 means Seek, 2 means Auto, anything else Total.
  const int rel = ini.ReadInteger("Options", "RelScale", 0);
  o.RelScale = rel == 1 ? RelScaleInterval::MinusOneOne : RelScaleInterval::ZeroOne;
  const int dbl = ini.ReadInteger("Options", "CheckList", 0);
  o.CheckListDoubleClick = dbl == 1 ? DoubleClickAction::PlotOrNothing : DoubleClickAction::PlotAndUncheckAll;
  const int seek = ini.ReadInteger("Options", "SeekMode", 0);
  o.readMode.mode = seek == 1 ? ReadModeOption::Seek : seek == 2 ? ReadModeOption::Auto : ReadModeOption::Total;
  o.ShowGrid = ini.ReadBool("Grid", "Show", co.ShowGrid);
  o.ValueListOpacity = std::clamp(ini.ReadInteger("ValForm", "Opaque", co.ValueListOpacity), 0, 255);

  ViewSnapshot::Legend& l = v.legend;
  const ViewSnapshot::Legend& cl = cv.legend;
  l.visible = ini.ReadBool("Legend", "Show", cl.visible);
  l.left = ini.ReadInteger("Legend", "LeftPos", cl.left);
  l.top = ini.ReadInteger("Legend", "TopPos", cl.top);
  l.checkBoxes = ini.ReadBool("Legend", "CheckBoxes", cl.checkBoxes);
  l.fontSize = std::clamp(ini.ReadInteger("Legend", "FontSize", cl.fontSize), 1, 72);
  l.fontName = ini.ReadString("Legend", "FontName", cl.fontName);
  l.titleVisible = ini.ReadBool("Legend", "TitleShow", cl.titleVisible);
  l.titleText = ini.ReadString("Legend", "TitleText", cl.titleText);
  l.bold = ini.ReadInteger("Legend", "FontStyle", 0) != 0;

  v.timeAxis = ReadAxis(ini, "XAxis", cv.timeAxis, 100);
  v.valueAxis = ReadAxis(ini, "YAxis", cv.valueAxis, 1);

  // N is checked before any loop runs, so a damaged count cannot drive billions of look-ups.
  const int n = ini.ReadInteger("Count", "N", 0);
  if (n < 0 || n > kMaxProjectCurves)
    throw ProjectError("Project " + file + ": the curve count N=" + std::to_string(n) + " in [Count] is out of range");
  for (int i = 1; i <= n; ++i) {
    // Only the captions that are present are kept. If Caption2 is missing, Caption3 becomes the
    // second entry.
    if (auto caption = ini.Get("Legend", Key("Caption", i))) l.captions.push_back(*caption);
  }
  // These values carry from one curve to the next: a curve section without Name, LineColor,
  // PointStyle or PointSize takes the previous curve's value. The first curve falls back to "",
  // the first curve colour, 0 and 0.
  std::string name;
  uint32_t color = kCurveColors[0];
  int style = 0, size = 0;
  // A compare reads at most Par1 (the pair's curve) and Par2 (file 2's column).
  for (int i = 1; i <= (p.Compare ? std::min(n, 2) : n); ++i) {
    const std::string sec = Key("Par", i);
    if (!ini.HasSection(sec)) continue;
    const int id = ini.ReadInteger(sec, "ID", -1);
    if (p.Compare && i == 2) {
      v.pairColumn2 = id;
      continue;
    }
    // Free slots (ID -1) and sections without an ID add no curve.
    if (id < 0) continue;
    ViewSnapshot::Curve c;
    c.slot = -1;  // curves come back in the first free slots, in order
    c.column = id;
    name = ini.ReadString(sec, "Name", name);
    c.name = name;
    c.scale.amp = ini.ReadReal(sec, "sFact", 1.0);
    c.scale.base = ini.ReadReal(sec, "sShift", 0.0);
    c.lineVisible = ini.ReadBool(sec, "LineVis", true);
    color = ini.ReadColor(sec, "LineColor", color);
    c.color = color;
    c.pointsVisible = ini.ReadBool(sec, "PointVis", false);
    // The point colour defaults to this curve's own line colour.
    c.pointColor = ini.ReadColor(sec, "PointColor", color);
    style = ini.ReadInteger(sec, "PointStyle", style);
    // A style outside 0..8 becomes 0, and that 0 then carries on to later curves.
    if (style < 0 || style > 8) style = 0;
    c.pointStyle = style;
    size = std::clamp(ini.ReadInteger(sec, "PointSize", size), 0, 100);
    c.pointSize = size;
    v.curves.push_back(std::move(c));
    if (p.Compare) {
      v.pairName = name;
    }
  }
  return p;
}

ProjectDataPath LocateProjectData(const ProjectFile& p, int n, const std::string& projectDir,
                                  const std::function<bool(const std::string&)>& exists) {
  ProjectDataPath out;
  const std::string& name = p.FileName[n];
  // With no file name the result is empty: found is false and dir and path are "".
  if (name.empty()) return out;
  // Without its own FileDir, file 2 falls back to file 1's, and then to "".
  std::string fileDir = p.FileDir[n].value_or(n == 2 ? p.FileDir[1].value_or("") : "");
  const std::string pdir = WithSlash(projectDir);
  std::vector<std::string> tries;
  // A relative folder is tried first under the project folder. With projectDir "/proj", FileDir
  // "data/" and name "a.dat" the first try is "/proj/data/a.dat"; an absolute FileDir is tried
  // only after FilePath.
  if (!IsAbsolute(fileDir)) tries.push_back(pdir + fileDir);
  if (!p.FilePath[n].empty()) tries.push_back(p.FilePath[n]);
  if (IsAbsolute(fileDir)) tries.push_back(fileDir);
  for (const std::string& d : tries)
    if (exists(d + name)) {
      out.dir = d;
      out.path = d + name;
      out.found = true;
      return out;
    }
  // Nowhere: the stored folder is the one the question names.
  out.dir = !p.FilePath[n].empty() ? p.FilePath[n] : IsAbsolute(fileDir) ? fileDir : pdir + fileDir;
  out.path = out.dir + name;
  return out;
}

}  // namespace trendix
