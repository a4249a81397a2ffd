#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/results/Common.h"
#include "core/session/Appearance.h"

namespace trendix {

struct SessionData;

// --- texts of the movie window ---

// The time as the movie shows it: 0 gives "0.0"; otherwise rounded to 6
// decimals in the general number format, a fraction padded with zeros to
// 6 digits (0.5 gives "0.500000", 12 stays "12"). A time the general format
// writes with an exponent keeps its exponent as it is (no zeros after it).
std::string MovieTimeText(double t);
// "Tau = " + the time text + " sec".
std::string MovieTauCaption(double t);
// The name the save dialogs propose: stem + "_" + time + "sec", the time
// rounded to 6 decimals in the general number format.
std::string MovieSaveName(const std::string& stem, double t);
// The two-column table "Save Data..." writes (CR LF line ends): the "Tau ="
// line, the header and one line per cell. `stepText` is the "Cell step"
// field; a text that is not a number counts as 1.
std::string MovieTableText(double tau, std::span<const double> values, const std::string& stepText);

// The text copies the checks read back.
struct MovieFields {
  std::string NCells = "0", ParMin = "0.0", ParMax = "0.0", TauStart = "0.0", TauFin = "0.0", Points = "0.0";
};
// The checks of a prepared profile: every message of a field that cannot
// be read, then "Num Cells <= 0" when all were read and `cells` <= 0.
// Empty when the movie can play.
std::vector<std::string> MovieCheck(const MovieFields& f, int cells);

// The smallest minimum and largest padded maximum over the profile's
// columns in raw units: a column shown rescaled has its own range read
// from the held values again, since its stored one is in the shown units.
void MovieRawRange(const SessionData& s, const IntArray& cols, double& lo, double& hi);

// The player bar's buttons.
struct MovieButtons {
  bool prev = false, play = false, pause = false, stop = false, next = false;
  bool operator==(const MovieButtons&) const = default;
};

// One axis of the movie chart as the axis dialog and the playback set it.
struct MovieAxis {
  std::string title;
  AxisLook look;
  double min = 0, max = 1;
  double increment = 0;  // 0: the chart chooses
  std::string picture;   // label picture; empty: plain
  bool automatic = true;  // the X axis follows the cell count
};

// The legend of the movie chart.
struct MovieLegend {
  bool visible = true;  // the legend dialog's "Visible"
  int left = 590, top = 45;
  std::string fontName = "Courier New";
  int fontSize = 10;
  bool bold = false;
  bool titleVisible = true;
  std::string titleText;
  std::string seriesTitle;  // what the single legend row reads
};

// What a command asks the window to do besides showing the state.
struct MovieChange {
  bool draw = false;    // draw MovieValues and move the main window's marker to MovieFrame
  bool zero = false;    // draw the zero profile
  bool axes = false;    // the axes changed
  bool stopped = false; // a running playback ended
};

// The keys of the window's key preview.
enum class MovieKey { Left, Right, Space, Other };
enum class MovieButton { None, Prev, Play, Pause, Next };
// Which button a key clicks: Left and Right only when the focus is in
// neither an edit field nor the profile list (the list handles them
// itself, `inList`), Space Play or else Pause. Disabled buttons are not
// clicked.
MovieButton MovieKeyButton(MovieKey key, const MovieButtons& b, bool inEdit, bool inList);

// The profile movie: the frames of one array quantity over its cells,
// played through the time points. It reads the values of the loaded file
// it is attached to; the owner detaches it before those are released.
// Commands change the state and say what to draw; the window only shows it.
class MovieModel {
 public:
  MovieModel();

  // Attaches the loaded data (one file, values in memory) and selects
  // profile 0 unprepared; null detaches. Detaching stops playback and
  // empties MovieValues.
  void Attach(const SessionData* s);
  const SessionData* Data() const { return data_; }
  int ProfileCount() const;
  std::string ProfileName(int i) const;
  std::string ProfileStem(int i) const;
  int LastIndex() const;  // last index of the time axis; -1 without one
  double TimeAt(int frame) const;

  // --- the description's state ---
  int ProfileIndex = 0;
  int MovieCells = 0;
  IntArray MovieCols;
  ReArray MovieValues;
  int MovieFrame = 0;
  bool MovieAtEnd = false;
  double MovieMin = 0, MovieMax = 0;
  int MovieDelay = 25;
  bool MovieResync = false;
  int MovAxCount = 10;  // tick count of both axes (the axis dialog's "Count")

  // --- what the controls show ---
  MovieFields fields;
  std::string Caption = "Tau = 0 sec";  // StaticText1
  int Slider = 0;
  bool SliderEnabled = true;
  bool StepEnabled = false;
  bool BarShown = false;     // the player bar, shown and enabled once a profile is prepared
  bool SaveEnabled = false;  // "Save Data..." and "Save Plot..."
  bool Playing = false;
  bool LegendShown = false;
  MovieButtons Buttons;
  MovieAxis XAxis, YAxis;
  MovieLegend Legend;

  // --- commands ---
  // MoviePrepare for profile `index`: the messages of the checks (empty
  // on success; the player then stands stopped at frame 0).
  std::vector<std::string> Prepare(int index, MovieChange& change);
  // The slider was moved (by the user or by a command) to `pos`.
  MovieChange SliderChanged(int pos);
  // The buttons; `delay` is the frame delay field.
  MovieChange Play(int delay);
  MovieChange Pause();
  MovieChange Stop();
  MovieChange Previous(int delay);
  MovieChange Next(int delay);
  // One frame of playback: the next time point, or the end state. The
  // window draws what it says and calls again after MovieDelay ms while
  // Playing stays true.
  MovieChange Tick();
  // The window closed: playback stops and MovieValues is emptied.
  void Close();
  // "Cell step" edited: the next Play, Previous or Next starts from the slider.
  void StepEdited() { MovieResync = true; }

  // Zoom of the chart: only the Y range zooms.
  MovieChange Zoomed(double yLo, double yHi);
  MovieChange UndoZoom();

  // --- the axis and legend dialogs ---
  AxisDialogInput AxisDialogState(bool yAxis) const;
  // "" or the message that keeps the dialog open. An accepted Y dialog
  // with typed limits also sets MovieMin and MovieMax for the next playback.
  std::string ApplyAxisDialog(const AxisDialogInput& in);
  LegendDialogInput LegendDialogState() const;
  std::string ApplyLegendDialog(const LegendDialogInput& in);
  // The legend dragged to chart position (left, top).
  void MoveLegend(int left, int top);

  // The table of the current frame and the names the save dialogs propose.
  std::string TableText(const std::string& stepText) const;
  std::string SaveName() const;

 private:
  void Fill(int frame);
  MovieChange Draw();
  void SetSlider(int pos, MovieChange& change);
  void PlaybackAxis();
  void ShowLegendIfWanted();
  void EndState();

  const SessionData* data_ = nullptr;
};

}  // namespace trendix
