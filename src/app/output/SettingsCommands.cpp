/*
 * Keeps the program's settings file. Attach loads the file, or first-run defaults, then pushes the
 * options, the last folder, the criteria dialog's texts and the window placement into the model
 * and widgets, and installs the saveSettings hook. SaveSettings gathers the same values back and
 * writes them through the IniStore that was loaded, but not when no path was attached or the file
 * was damaged. "Options..." opens the options dialog, whose choice comes back through
 * ApplyOptions. "Defauts..." resets only the window geometry and the value list's widths, then
 * applies them.
 */
#include "app/output/SettingsCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QWidget>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/analysis/AnalysisCommands.h"
#include "app/analysis/TFFTForm.h"
#include "app/output/TOptForm.h"
#include "app/plot/TValForm.h"
#include "core/results/ErrorCodes.h"

using namespace trendix;

namespace {

// Available geometry of each screen, leaving out task bars and docks.
std::vector<ScreenRect> Screens() {
  std::vector<ScreenRect> out;
  QScreen* primary = QGuiApplication::primaryScreen();
  QList<QScreen*> all = QGuiApplication::screens();
  // The primary screen first: a window off every screen goes there.
  if (primary) all.removeAll(primary), all.prepend(primary);
  for (QScreen* s : all) {
    const QRect r = s->availableGeometry();
    out.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return out;
}

// The criteria dialog, when the window has one.
TFFTForm* CriteriaForm(AppContext& c) {
  // Found as a child of the dialog parent; null when there is no parent or no AnalysisCommands.
  QWidget* w = c.DialogParent();
  AnalysisCommands* a = w ? w->findChild<AnalysisCommands*>() : nullptr;
  return a ? &a->FftForm() : nullptr;
}

}  // namespace

SettingsCommands::SettingsCommands(AppContext& context, QObject* parent) : QObject(parent), c_(context) {
  QWidget* window = c_.DialogParent();
  auto make = [&](const QString& name, const QString& text, const QKeySequence& key) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    if (window) window->addAction(a);
    c_.AddAction(name, a);
    if (QMenu* menu = c_.Menu("Settings")) menu->addAction(a);
    return a;
  };
  connect(make("Options1", "Options...", QKeySequence("Ctrl+T")), &QAction::triggered, this,
          &SettingsCommands::Options1Click);
  connect(make("Defauts1", "Defauts...", QKeySequence()), &QAction::triggered, this, &SettingsCommands::Defauts1Click);
}

SettingsCommands::~SettingsCommands() = default;

QString SettingsCommands::DefaultPath() {
  const QString beside = QCoreApplication::applicationDirPath();
  // Next to the executable when that folder is writable; otherwise the per-user config folder,
  // which is created if missing.
  if (QFileInfo(beside).isWritable()) return beside + "/trendix.ini";
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(config);
  return config + "/trendix.ini";
}

void SettingsCommands::Attach(const QString& path) {
  // Every field is reset first, so attaching again starts clean, and a file that does not exist
  // yields first-run defaults.
  path_ = path;
  broken_ = false;
  ini_ = IniStore();
  settings_ = AppSettings::FirstRun();
  if (QFileInfo::exists(path)) {
    try {
      ini_ = IniStore::Load(path.toStdString());
      settings_ = ReadSettings(ini_);
    } catch (const std::exception& e) {
      // A damaged file is reported and kept for the user to mend; the
      // defaults hold meanwhile and it is not written over.
      broken_ = true;
      c_.Ask().Message(QString::fromStdString(e.what()), "The defaults are used; the file is left as it is.");
    }
  }
  ViewModel& m = c_.Model();
  m.options = settings_.options;
  // An empty stored folder leaves OutDir unchanged.
  if (!settings_.LastFileDir.empty()) m.files.OutDir = settings_.LastFileDir;
  if (TFFTForm* fft = CriteriaForm(c_)) {
    FftInputTexts t;
    t.AFFTEdit = settings_.AFFT;
    t.RMSEdit = settings_.RMS;
    t.PDCEdit = settings_.PDC;
    t.FilterEdit = settings_.Filter;
    t.RadioIndex = settings_.ANDOR;  // item 0 "FFT or RMS", 1 "FFT and RMS"
    t.DoCheck = settings_.DoFFT;
    fft->SetTexts(t);
  }
  ApplyWindow();
  // SaveSettings becomes reachable through the context only once a file is attached.
  c_.saveSettings = [this] { SaveSettings(); };
  c_.Publish({});
}

void SettingsCommands::ApplyWindow() {
  QWidget* w = c_.DialogParent();
  if (!w) return;
  const std::vector<ScreenRect> screens = Screens();
  ScreenRect r{settings_.FormLeft, settings_.FormTop, settings_.FormWidth, settings_.FormHeight};
  // A zero or negative size means no saved window: the first-run size is derived from the primary
  // screen's width (1280 when there is no screen), while the stored position is kept. PlaceWindow
  // then fits the rectangle onto the screens.
  if (r.width <= 0 || r.height <= 0) {
    const ScreenRect first = FirstRunWindowSize(screens.empty() ? 1280 : screens.front().width);
    r.width = first.width;
    r.height = first.height;
  }
  r = PlaceWindow(r, screens);
  w->resize(r.width, r.height);
  w->move(r.left, r.top);
  if (auto* list = w->findChild<TValForm*>()) {
    list->SetWidths(settings_.ValFormWidth, settings_.ValCol1Width, settings_.ValCol2Width, settings_.ValCol3Width);
    list->FollowOpacity();
  }
  // The parameter panel as wide as the user left it.
  if (auto* split = w->findChild<QSplitter*>("MainSplitter"); split && settings_.PanelWidth > 0) {
    const QList<int> sizes = split->sizes();
    // Applied only to a two-pane splitter that is wider than the saved panel. With a total of 1000
    // and PanelWidth 300, the sizes become {300, 700}; with PanelWidth 1200, they stay as they
    // are.
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    if (total > settings_.PanelWidth) split->setSizes({settings_.PanelWidth, total - settings_.PanelWidth});
  }
}

void SettingsCommands::SaveSettings() {
  // Nothing is written before Attach, or over a file that failed to load.
  if (path_.isEmpty() || broken_) return;
  const ViewModel& m = c_.Model();
  settings_.options = m.options;
  if (QWidget* w = c_.DialogParent()) {
    const bool full = w->isMaximized() || w->isFullScreen();
    // A maximized or full-screen window stores its normal geometry, so the next start restores the
    // normal size rather than the screen's.
    const QRect g = full ? w->normalGeometry() : w->geometry();
    settings_.FormLeft = full ? g.x() : w->pos().x();
    settings_.FormTop = full ? g.y() : w->pos().y();
    // Stored sizes never fall below the main window's minimum.
    settings_.FormWidth = std::max(g.width(), kMainMinWidth);
    settings_.FormHeight = std::max(g.height(), kMainMinHeight);
    if (auto* split = w->findChild<QSplitter*>("MainSplitter"); split && !split->sizes().isEmpty())
      settings_.PanelWidth = split->sizes().front();
    if (auto* list = w->findChild<TValForm*>()) {
      settings_.ValFormWidth = list->width();
      settings_.ValCol1Width = list->ColumnWidth(0);
      settings_.ValCol2Width = list->ColumnWidth(1);
      settings_.ValCol3Width = list->ColumnWidth(2);
    }
  }
  if (TFFTForm* fft = CriteriaForm(c_)) {
    const FftInputTexts t = fft->Texts();
    settings_.AFFT = t.AFFTEdit;
    settings_.RMS = t.RMSEdit;
    settings_.PDC = t.PDCEdit;
    settings_.Filter = t.FilterEdit;
    // Any radio index other than 0 is stored as 1.
    settings_.ANDOR = t.RadioIndex == 0 ? 0 : 1;
    settings_.DoFFT = t.DoCheck;
  }
  const RunFiles& f = m.files;
  // The next start opens in the project's folder, else in the second file's folder in compare
  // mode, else in the first file's folder.
  settings_.LastFileDir = !f.ProjectName.empty() ? f.ProjectDir : f.CompareMode ? f.FileDir[2] : f.FileDir[1];
  try {
    WriteSettings(settings_, ini_);
    ini_.Save(path_.toStdString());
  } catch (const std::exception& e) {
    // A write error is shown; the settings stay in memory.
    c_.Ask().Message(QString::fromStdString(e.what()));
  }
}

void SettingsCommands::Options1Click() {
  // Created on first use and kept for later opens.
  if (!form_) form_ = new TOptForm(c_, *this, c_.DialogParent());
  form_->Show();
}

void SettingsCommands::ApplyOptions(const SessionOptions& chosen) {
  ViewModel& m = c_.Model();
  const SessionOptions before = m.options;
  m.options = chosen;
  // A changed option marks an open project as modified.
  if (!m.files.ProjectName.empty() && c_.markProjectModified) c_.markProjectModified();
  ViewChange change;
  // A new normalisation redraws relative curves.
  if (chosen.RelScale != before.RelScale && m.axes.RelScale && m.Session()) {
    change |= m.SetRelative(false);
    change |= m.SetRelative(true);
  }
  change.view = false;
  c_.Publish(change);
  // A new read mode only takes effect on reload. With files named, the user may save the project
  // first, and the refresh is triggered either way.
  if (chosen.readMode.mode != before.readMode.mode && m.files.Named) {
    const bool save = c_.Ask().Confirm(
        "To apply new ReadMode settings save current project and open/refresh file again.\n\r"
        "Would you like to save a project?");
    if (save)
      if (QAction* save = c_.Action("SaveProj1")) save->trigger();
    if (QAction* refresh = c_.Action("Refresh1")) refresh->trigger();
  }
}

void SettingsCommands::Defauts1Click() {
  // Only "Yes" goes on; "No" and "Cancel" both stop.
  if (c_.Ask().ConfirmOrCancel("Do you really want to apply default settings?") != Prompts::Answer::Yes) return;
  if (c_.collapseConsole) c_.collapseConsole();
  settings_.FormLeft = settings_.FormTop = 10;
  // A zero width and height make ApplyWindow choose the first-run size.
  settings_.FormWidth = settings_.FormHeight = 0;
  settings_.ValFormWidth = 286;
  settings_.ValCol1Width = 22;
  settings_.ValCol2Width = settings_.ValCol3Width = -1;
  ApplyWindow();
}
