/*
 * Plays one profile of the attached data as a movie: each frame is the row of File1's values at
 * the profile's columns for one time point. Prepare checks the profile, sets axes and fields and
 * leaves the player stopped at frame 0. Play with repeated Tick, and Pause, Stop, Previous and
 * Next, then move MovieFrame and keep Slider and Buttons in step through SetSlider and
 * SliderChanged. Fill copies a frame into MovieValues or sets MovieAtEnd past the last time point,
 * and each command returns a MovieChange saying what to redraw.
 */
#include "core/session/MovieModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/analysis/AxisRules.h"
#include "core/session/SessionData.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"

namespace trendix {

namespace {

// Rounds to 6 decimals, with half-even ties at the last digit; e.g. 1.0000004 becomes 1000000.4,
// then 1000000, then 1.
double Round6(double t) { return RoundHalfEven(t * 1e6) / 1e6; }

// Trims spaces at both ends and allows one leading '+', which from_chars alone would reject. The
// text is accepted only if the int uses every remaining character. Empty, out-of-range or trailing
// text gives false and leaves out as it was.
bool ParseInt(const std::string& text, int& out) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return false;
  const char* first = text.data() + b;
  if (*first == '+') ++first;
  int v = 0;
  auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
  if (ec != std::errc() || ptr != text.data() + e) return false;
  out = v;
  return true;
}

// A field the chart can use: a finite number ("nan" or "inf" of a diverged
// run is not one).
bool ParseFinite(const std::string& text, double& out) {
  // out is written only on success, so a caller's default survives a bad field.
  double v = 0;
  if (!ParseReal(text, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// "### ##0.###" with a no-break space (UTF-8) as the group mark.
const char* const kMoviePlainFormat = "###\xC2\xA0##0.###";

// Copies a computed range into an axis, with the range's format as the label picture. The title,
// look and automatic flag are kept.
void ApplyRange(MovieAxis& axis, const AxisRange& r) {
  axis.max = r.max;
  axis.min = r.min;
  axis.increment = r.increment;
  axis.picture = r.format;
}

}  // namespace

std::string MovieTimeText(double t) {
  // Zero gets its own text rather than the padded general form.
  if (t == 0) return "0.0";
  std::string s = FormatGeneral(Round6(t));
  const size_t dot = s.find('.');
  if (dot == std::string::npos || s.find('E') != std::string::npos) return s;
  const size_t after = s.size() - dot - 1;
  // Pads only. For example, "0.25" has after = 2, so four zeros give "0.250000".
  if (after < 6) s.append(6 - after, '0');
  return s;
}

std::string MovieTauCaption(double t) { return "Tau = " + MovieTimeText(t) + " sec"; }

std::string MovieSaveName(const std::string& stem, double t) {
  return stem + "_" + FormatGeneral(Round6(t)) + "sec";
}

std::string MovieTableText(double tau, std::span<const double> values, const std::string& stepText) {
  double step = 1.0;
  // A step text that is not a number counts as 1, which selects the plain integer cell column.
  if (!ParseReal(stepText, step)) step = 1.0;
  std::string out;
  // Reserves about 32 characters per line for the cell lines and the two heading lines.
  out.reserve(32 * (values.size() + 2));
  out += "  Tau = " + FormatFixed(tau, 12, 6) + "\r\n";
  out += "# Cell     ";
  out += "    Par\r\n";
  for (size_t k = 0; k < values.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    // With step 1 the cell column is i itself. Otherwise it is i * step; for example, step 0.5
    // gives 0.5, 1 and 1.5 for cells 1 to 3, written by FormatFixed(…, 9, 5).
    out += step != 1.0 ? FormatFixed(i * step, 9, 5) : FormatFixed(i, 4, 0);
    out += "  ";
    out += FormatE(values[k]);
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> MovieCheck(const MovieFields& f, int cells) {
  std::vector<std::string> m;
  // n and v are parse targets only: MovieCheck reports whether fields can be read, not what they
  // hold.
  int n = 0;
  double v = 0;
  if (!ParseInt(f.NCells, n)) m.push_back("Number of cells format error.");
  if (!ParseFinite(f.ParMax, v)) m.push_back("Max. value format error");
  if (!ParseFinite(f.ParMin, v)) m.push_back("Min. value format error.");
  if (!ParseFinite(f.TauStart, v)) m.push_back("Tau Start format error.");
  if (m.empty() && cells <= 0) m.push_back("Num Cells <= 0");
  return m;
}

void MovieRawRange(const SessionData& s, const IntArray& cols, double& lo, double& hi) {
  const LoadedFile& f = s.File1;
  const auto& scale = s.List.ParScale;
  bool first = true;
  for (int32_t col : cols) {
    // A column outside either stored limit array is skipped.
    if (col < 0 || static_cast<size_t>(col) >= f.ParMin.size() || static_cast<size_t>(col) >= f.ParMax.size()) continue;
    const size_t c = static_cast<size_t>(col);
    double mn = f.ParMin[c], mx = f.ParMax[c];
    // A column with a ParScale amp other than 1 or a base other than 0 is shown rescaled. Its
    // range therefore comes from BufferLimits over the held column, which needs the values in
    // memory.
    const bool scaled = c < scale.size() && (scale[c].amp != 1.0 || scale[c].base != 0.0);
    if (scaled && c < f.Values.Cols() && f.Values.Rows() > 0) {
      const ReArray column = f.Values.Column(c);
      BufferLimits(column, mn, mx);
    }
    // The first usable column seeds lo and hi, so their incoming values never take part.
    if (first || mn < lo) lo = mn;
    if (first || mx > hi) hi = mx;
    first = false;
  }
  // With no usable column, both limits are 0.
  if (first) lo = hi = 0;
}

MovieButton MovieKeyButton(MovieKey key, const MovieButtons& b, bool inEdit, bool inList) {
  switch (key) {
    // Left and Right click Prev and Next when the focus is in the profile list or in no edit
    // field, and only if that button is enabled. For example, inEdit true with inList false gives
    // None.
    case MovieKey::Left: return (inList || !inEdit) && b.prev ? MovieButton::Prev : MovieButton::None;
    case MovieKey::Right: return (inList || !inEdit) && b.next ? MovieButton::Next : MovieButton::None;
    case MovieKey::Space:
      // Space prefers Play; it gives Pause only when Play is disabled, as it is during playback.
      if (b.play) return MovieButton::Play;
      if (b.pause) return MovieButton::Pause;
      return MovieButton::None;
    case MovieKey::Other: break;
  }
  return MovieButton::None;
}

MovieModel::MovieModel() {
  XAxis.title = "\xD0\x9D\xD0\xBE\xD0\xBC\xD0\xB5\xD1\x80 \xD1\x8F\xD1\x87\xD0\xB5\xD0\xB9\xD0\xBA\xD0\xB8";  // "Номер ячейки"
  Legend.visible = true;
}

// Resets the player to an unprepared state for the new data. The axes, legend, fields, MovieMin,
// MovieMax, MovieDelay and MovAxCount keep their values.
void MovieModel::Attach(const SessionData* s) {
  Playing = false;
  data_ = s;
  MovieValues.clear();
  MovieCols.clear();
  MovieCells = 0;
  ProfileIndex = 0;
  MovieFrame = 0;
  Slider = 0;
  MovieAtEnd = false;
  MovieResync = false;
  BarShown = SaveEnabled = StepEnabled = false;
  SliderEnabled = true;
  LegendShown = false;
  Buttons = {};
  Caption = "Tau = 0 sec";
}

int MovieModel::ProfileCount() const {
  // The count is the shorter of the name and column lists, so any index below it is valid in both.
  return data_ ? static_cast<int>(std::min(data_->Cat1.ProfileNames.size(), data_->Cat1.ProfileCols.size())) : 0;
}

std::string MovieModel::ProfileName(int i) const {
  return i >= 0 && i < ProfileCount() ? data_->Cat1.ProfileNames[static_cast<size_t>(i)] : std::string();
}

std::string MovieModel::ProfileStem(int i) const {
  if (!data_ || i < 0 || static_cast<size_t>(i) >= data_->Cat1.ProfileStems.size()) return {};
  return data_->Cat1.ProfileStems[static_cast<size_t>(i)];
}

// Gives -1 when detached or when the time axis is empty, so Fill then treats frame 0 as past the
// end.
int MovieModel::LastIndex() const { return data_ ? static_cast<int>(data_->File1.Time.size()) - 1 : -1; }

double MovieModel::TimeAt(int frame) const {
  // A frame outside the time axis reads as time 0.
  if (!data_ || frame < 0 || frame > LastIndex()) return 0;
  return data_->File1.Time[static_cast<size_t>(frame)];
}

void MovieModel::Fill(int frame) {
  // A frame past the last time point only sets MovieAtEnd and leaves MovieValues untouched, so the
  // last frame stays drawn.
  if (frame > LastIndex()) {
    MovieAtEnd = true;
    return;
  }
  MovieAtEnd = false;
  if (!data_ || frame < 0) return;
  const Re2Array& v = data_->File1.Values;
  // A time axis longer than the rows of values leaves those frames unfilled.
  if (static_cast<size_t>(frame) >= v.Rows()) return;
  const auto row = v.Row(static_cast<size_t>(frame));
  // Only as many values as both MovieValues and MovieCols hold are written. A column past the
  // row's width gives NaN.
  const size_t n = std::min(MovieValues.size(), MovieCols.size());
  for (size_t i = 0; i < n; ++i) {
    const size_t c = static_cast<size_t>(MovieCols[i]);
    MovieValues[i] = c < row.size() ? row[c] : std::nan("");
  }
}

// Always asks for a draw and puts the current caption in the legend; past the end it also sets the
// end buttons.
MovieChange MovieModel::Draw() {
  MovieChange c;
  c.draw = true;
  Legend.seriesTitle = Caption;
  if (MovieAtEnd) EndState();
  return c;
}

// In MovieButtons order (prev, play, pause, stop, next), only Previous and Stop stay enabled.
void MovieModel::EndState() { Buttons = {true, false, false, true, false}; }

void MovieModel::SetSlider(int pos, MovieChange& c) {
  // For example, pos 12 with LastIndex 9 becomes 9. An unchanged position returns without calling
  // SliderChanged, so nothing is refilled or redrawn.
  pos = std::clamp(pos, 0, std::max(0, LastIndex()));
  if (pos == Slider) return;
  const MovieChange s = SliderChanged(pos);
  c.draw |= s.draw;
}

MovieChange MovieModel::SliderChanged(int pos) {
  MovieChange c;
  Slider = pos;
  MovieFrame = pos;
  Caption = MovieTauCaption(TimeAt(pos));
  // While playing, Tick fills and draws the frame itself, so here only the slider and the caption
  // follow.
  if (!Playing) {
    Fill(MovieFrame);
    c = Draw();
  }
  if (MovieAtEnd) Buttons.next = Buttons.play = false;
  // Prev and Next are disabled at the ends. They are enabled again only outside playback, so
  // playback keeps its own button set.
  if (MovieFrame <= 0)
    Buttons.prev = false;
  else if (!Playing)
    Buttons.prev = true;
  if (MovieFrame >= LastIndex())
    Buttons.next = false;
  else if (!Playing)
    Buttons.next = true;
  return c;
}

void MovieModel::PlaybackAxis() {
  // A maximum below 1e-6 (zero and negatives included) or above 1e6 switches the Y labels to the
  // exponent picture. The limits are MovieMin and MovieMax as Prepare, UndoZoom or the axis dialog
  // left them.
  YAxis.picture = MovieMax < 1e-6 || MovieMax > 1e6 ? kExponentAxisFormat : kMoviePlainFormat;
  YAxis.max = MovieMax;
  YAxis.min = MovieMin;
  YAxis.increment = NiceIncrement(MovAxCount, YAxis.max, YAxis.min);
}

void MovieModel::ShowLegendIfWanted() {
  if (Legend.visible) LegendShown = true;
}

std::vector<std::string> MovieModel::Prepare(int index, MovieChange& c) {
  // Any playback is stopped first and the player set back to frame 0; the change Stop reports is
  // the base of the result.
  c = Stop();
  if (!data_ || index < 0 || index >= ProfileCount()) {
    MovieCells = 0;
    MovieValues.clear();
    MovieCols.clear();
    BarShown = SaveEnabled = StepEnabled = false;
    return {"Num Cells <= 0"};
  }
  ProfileIndex = index;
  const IntArray& cols = data_->Cat1.ProfileCols[static_cast<size_t>(index)];
  MovieCells = static_cast<int>(cols.size());
  YAxis.title = ProfileName(index);
  // MovieMin and MovieMax get the raw range and the axes get the rounded one. The fields keep the
  // raw values, which UndoZoom rounds again.
  MovieRawRange(*data_, cols, MovieMin, MovieMax);
  ApplyRange(YAxis, SetAxisRange(MovieMax, MovieMin, MovAxCount));
  ApplyRange(XAxis, SetAxisRange(MovieCells, 0, MovAxCount));
  fields.NCells = std::to_string(MovieCells);
  fields.ParMin = FormatValueRound(MovieMin);
  fields.ParMax = FormatValueRound(MovieMax);
  // Runs after the fields are set, because it reads fields.ParMax and fields.ParMin.
  UndoZoom();
  const ReArray& t = data_->File1.Time;
  // Points starts at the first time, as TauStart does.
  fields.TauStart = fields.Points = t.empty() ? std::string() : FormatGeneral(Round6(t.front()));
  fields.TauFin = t.empty() ? std::string() : FormatGeneral(Round6(t.back()));
  MovieValues.assign(static_cast<size_t>(MovieCells), 0.0);
  MovieCols = cols;
  // Columns the held values do not have (a cut file) are refused rather
  // than read past the row.
  const size_t width = data_->File1.Values.Cols();
  const bool colsOk = std::all_of(cols.begin(), cols.end(), [&](int32_t k) { return k >= 0 && size_t(k) < width; });
  // A column outside the values passes cell count 0, so readable fields still yield "Num Cells <=
  // 0".
  std::vector<std::string> msgs = MovieCheck(fields, colsOk ? MovieCells : 0);
  if (!msgs.empty()) {
    BarShown = SaveEnabled = StepEnabled = false;
    MovieValues.clear();
    c.axes = true;
    return msgs;
  }
  // MovieFrame is 0 here since Stop reset it, so the first frame is filled before the slider is
  // set.
  Fill(MovieFrame);
  BarShown = StepEnabled = SaveEnabled = true;
  MovieFrame = 0;
  SetSlider(0, c);
  Caption = MovieTauCaption(TimeAt(0));
  Legend.seriesTitle = Caption;
  // Next is enabled only when there is a second time point.
  Buttons.next = LastIndex() > 0;
  c.axes = c.zero = true;
  return msgs;
}

MovieChange MovieModel::Play(int delay) {
  MovieChange c;
  if (!BarShown || Playing || !data_) return c;
  MovieDelay = delay;
  // After a "Cell step" edit, playback resumes from the slider rather than from the frame last
  // played.
  if (MovieResync) {
    MovieResync = false;
    MovieFrame = Slider;
  }
  PlaybackAxis();
  // Restores the profile's size and columns, since Close may have emptied MovieValues.
  MovieValues.resize(static_cast<size_t>(MovieCells));
  MovieCols = data_->Cat1.ProfileCols[static_cast<size_t>(ProfileIndex)];
  StepEnabled = false;
  LegendShown = false;
  SliderEnabled = false;
  // Only Pause and Stop are enabled while playing.
  Buttons = {false, false, true, true, false};
  Playing = true;
  c.axes = true;
  return c;
}

MovieChange MovieModel::Tick() {
  MovieChange c;
  if (!Playing) return c;
  if (!data_) {
    Playing = false;
    c.stopped = true;
    return c;
  }
  // The frame advances before it is filled, so the first frame played is the one after MovieFrame.
  MovieFrame += 1;
  // The slider stops at the last index while Fill gets the unclamped frame. For example, LastIndex
  // 9 and MovieFrame 10 leave the slider at 9 and set MovieAtEnd.
  SetSlider(std::min(MovieFrame, LastIndex()), c);
  Fill(MovieFrame);
  if (MovieAtEnd) {
    // The frame goes back to the last time point, so TableText and SaveName read a real time
    // rather than 0.
    MovieFrame = std::max(0, LastIndex());
    EndState();
    Playing = false;
    // Nothing plays any more: the slider and the cell step can be used.
    SliderEnabled = StepEnabled = true;
    c.stopped = true;
    return c;
  }
  // During playback SliderChanged skipped the draw, so it is done here.
  c.draw |= Draw().draw;
  return c;
}

MovieChange MovieModel::Pause() {
  MovieChange c;
  c.stopped = Playing;
  Playing = false;
  // Previous, Play and Stop are enabled, and Next only before the end.
  Buttons = {true, true, false, true, !MovieAtEnd};
  StepEnabled = SliderEnabled = true;
  ShowLegendIfWanted();
  return c;
}

MovieChange MovieModel::Stop() {
  MovieChange c;
  c.stopped = Playing;
  Playing = false;
  // Play is enabled, and Next too when there is a second time point. MovieFrame is reset before
  // SetSlider, which does nothing if the slider already stood at 0.
  Buttons = {false, true, false, false, LastIndex() > 0};
  MovieFrame = 0;
  SetSlider(0, c);
  Legend.seriesTitle = Caption;
  LegendShown = false;
  fields.Points = fields.TauStart;
  StepEnabled = SliderEnabled = true;
  MovieAtEnd = false;
  c.zero = true;
  return c;
}

MovieChange MovieModel::Previous(int delay) {
  MovieChange c;
  if (Playing || !BarShown) return c;
  MovieDelay = delay;
  StepEnabled = true;
  if (MovieResync) {
    MovieResync = false;
    MovieFrame = Slider;
  }
  Buttons.play = true;
  Buttons.pause = false;
  Buttons.stop = true;
  Buttons.next = true;
  MovieFrame -= 1;
  // Stepping left from frame 0 keeps the frame at 0 and leaves the slider where it is.
  if (MovieFrame >= 0)
    SetSlider(MovieFrame, c);
  else
    MovieFrame = 0;
  if (MovieFrame < 1) Buttons.prev = false;
  ShowLegendIfWanted();
  return c;
}

MovieChange MovieModel::Next(int delay) {
  MovieChange c;
  if (Playing || !BarShown || !data_) return c;
  MovieDelay = delay;
  if (MovieResync) {
    MovieResync = false;
    MovieFrame = Slider;
  }
  Buttons.prev = true;
  Buttons.play = true;
  Buttons.pause = false;
  Buttons.stop = true;
  StepEnabled = true;
  ShowLegendIfWanted();
  // Values emptied by Close are rebuilt, with the playback axis, before the step.
  if (MovieValues.empty()) {
    MovieValues.resize(static_cast<size_t>(MovieCells));
    MovieCols = data_->Cat1.ProfileCols[static_cast<size_t>(ProfileIndex)];
    PlaybackAxis();
    c.axes = true;
  }
  if (MovieFrame + 1 > LastIndex())
    Fill(MovieFrame + 1);  // no later time point: the end
  else
    SetSlider(MovieFrame + 1, c);
  if (MovieAtEnd) Buttons.next = Buttons.play = false;
  return c;
}

void MovieModel::Close() {
  Playing = false;
  MovieValues.clear();
}

MovieChange MovieModel::Zoomed(double yLo, double yHi) {
  MovieChange c;
  // Nothing happens without values or with an empty or inverted range. X goes back to the full
  // cell range, e.g. 0..40 for 40 cells.
  if (MovieValues.empty() || !(yHi > yLo)) return c;
  XAxis.min = 0;
  XAxis.max = MovieCells;
  XAxis.increment = NiceIncrement(MovAxCount, MovieCells, 0);
  YAxis.min = yLo;
  YAxis.max = yHi;
  YAxis.increment = NiceIncrement(MovAxCount, yHi, yLo);
  c.axes = true;
  return c;
}

MovieChange MovieModel::UndoZoom() {
  MovieChange c;
  if (MovieCells <= 0) return c;
  XAxis.automatic = true;
  XAxis.min = 0;
  XAxis.max = MovieCells;
  XAxis.increment = NiceIncrement(MovAxCount, MovieCells, 0);
  double hi = 0, lo = 0;
  // Y is rebuilt from the field texts. If SetAxisRange does not apply them, Y, MovieMin and
  // MovieMax stay as they were.
  if (ParseFinite(fields.ParMax, hi) && ParseFinite(fields.ParMin, lo)) {
    const AxisRange r = SetAxisRange(hi, lo, MovAxCount);
    if (r.applied) {
      ApplyRange(YAxis, r);
      MovieMax = YAxis.max;
      MovieMin = YAxis.min;
    }
  }
  c.axes = true;
  return c;
}

AxisDialogInput MovieModel::AxisDialogState(bool yAxis) const {
  const MovieAxis& a = yAxis ? YAxis : XAxis;
  AxisDialogInput in;
  in.time = !yAxis;
  in.title = a.title;
  in.look = a.look;
  in.count = MovAxCount;
  // The Count shown comes from the current range when that gives 3 to 20 ticks, e.g. 0..50 with
  // increment 5 gives 10; otherwise it is MovAxCount.
  if (a.increment > 0) {
    const double n = RoundHalfEven((a.max - a.min) / a.increment);
    if (n > 2 && n <= 20) in.count = static_cast<int>(n);
  }
  in.minText = FormatGeneral(a.min);
  in.maxText = FormatGeneral(a.max);
  return in;
}

std::string MovieModel::ApplyAxisDialog(const AxisDialogInput& in) {
  double lo = 0, hi = 0;
  // Typed limits are checked first, so a rejected dialog changes nothing.
  if (in.limitsTyped) {
    const std::string msg = CheckAxisLimits(in.minText, in.maxText, lo, hi);
    if (!msg.empty()) return msg;
  }
  MovieAxis& a = in.time ? XAxis : YAxis;
  a.title = in.title;
  a.look = in.look;
  if (in.limitsTyped) {
    a.automatic = false;
    a.min = lo;
    a.max = hi;
  }
  // The count is shared by both axes.
  MovAxCount = in.count;
  // A range of 1e-6 or less keeps the old increment.
  if (a.max - a.min > 1e-6) a.increment = NiceIncrement(MovAxCount, a.max, a.min);
  if (!in.time) {
    // The next playback takes the limits the dialog showed or was given.
    double v = 0;
    if (ParseFinite(in.minText, v)) MovieMin = v;
    if (ParseFinite(in.maxText, v)) MovieMax = v;
  }
  return {};
}

LegendDialogInput MovieModel::LegendDialogState() const {
  LegendDialogInput in;
  in.visible = Legend.visible;
  in.checkBoxes = false;
  in.leftText = std::to_string(Legend.left);
  in.topText = std::to_string(Legend.top);
  in.fontName = Legend.fontName;
  in.fontSize = Legend.fontSize;
  in.bold = Legend.bold;
  in.titleVisible = Legend.titleVisible;
  in.titleText = Legend.titleText;
  // The single legend row is the series title.
  in.texts = {Legend.seriesTitle};
  return in;
}

std::string MovieModel::ApplyLegendDialog(const LegendDialogInput& in) {
  int left = 0, top = 0;
  const std::string msg = CheckLegendPosition(in.leftText, in.topText, left, top);
  // A rejected position leaves the whole legend unchanged.
  if (!msg.empty()) return msg;
  Legend.visible = in.visible;
  // LegendShown follows the dialog at once. Elsewhere it is set only outside playback, through
  // ShowLegendIfWanted.
  LegendShown = in.visible;
  Legend.left = left;
  Legend.top = top;
  Legend.fontName = in.fontName;
  Legend.fontSize = in.fontSize;
  Legend.bold = in.bold;
  Legend.titleVisible = in.titleVisible;
  Legend.titleText = in.titleText;
  // The row text is taken whether or not the title is shown.
  if (!in.texts.empty()) Legend.seriesTitle = in.texts.front();
  return {};
}

void MovieModel::MoveLegend(int left, int top) {
  Legend.left = left;
  Legend.top = top;
}

std::string MovieModel::TableText(const std::string& stepText) const {
  // The table uses the time of MovieFrame and the values last filled.
  return MovieTableText(TimeAt(MovieFrame), MovieValues, stepText);
}

// An out-of-range profile index gives an empty stem, so the name starts with "_".
std::string MovieModel::SaveName() const { return MovieSaveName(ProfileStem(ProfileIndex), TimeAt(MovieFrame)); }

}  // namespace trendix
