/*
 * Keeps a loaded run up to date while the checkable Follow action is on. A one-second timer and a
 * file-system watcher both call Check, which compares the stored file stamps with fresh ones and
 * asks FileCommands for either a refresh or a full reload. When the context reports loadFinished,
 * Loaded takes new stamps; after a refresh of its own it also moves the time axis with
 * FollowTimeWindow, then reports the last time and the pace. pending_, reload_, shown_ and
 * lastBefore_ carry state from Check to Loaded, while wall_ and lastAtWall_ measure the pace
 * between loads.
 */
#include "app/main/FollowCommands.h"

#include <QAction>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QTimer>

#include "app/main/AppContext.h"
#include "app/main/FileCommands.h"
#include "core/analysis/AxisRules.h"
#include "core/util/NumberFormat.h"

using namespace trendix;

namespace {

// Returns 0 when there is no session or the time column is empty, so a pace measured from an empty
// file starts at time 0.
double LastTime(const ViewModel& m) {
  const SessionData* s = m.Session();
  if (!s || s->File1.Time.empty()) return 0;
  return s->File1.Time.back();
}

}  // namespace

FollowCommands::FollowCommands(AppContext& context, FileCommands& files, QObject* parent)
    : QObject(parent), c_(context), files_(files) {
  action_ = new QAction("Follow the run", this);
  action_->setObjectName("Follow");
  action_->setCheckable(true);
  action_->setToolTip("Refresh by itself while the simulation appends records");
  c_.AddAction("Follow", action_);
  if (QMenu* m = c_.Menu("File")) m->addAction(action_);
  poll_ = new QTimer(this);
  poll_->setObjectName("FollowTimer");
  poll_->setInterval(1000);
  watcher_ = new QFileSystemWatcher(this);
  connect(action_, &QAction::toggled, this, &FollowCommands::SetOn);
  connect(poll_, &QTimer::timeout, this, &FollowCommands::Check);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FollowCommands::Check);
  connect(&c_, &AppContext::loadFinished, this, &FollowCommands::Loaded);
}

void FollowCommands::SetOn(bool on) {
  // On a direct call, setChecked re-enters SetOn through toggled. The inner call does the work,
  // and this outer call then stops at the next test because the timer already matches.
  if (action_->isChecked() != on) action_->setChecked(on);  // comes back here through toggled
  // Whether the timer is active is the on/off state, so a repeated request changes nothing.
  if (on == poll_->isActive()) return;
  if (!on) {
    poll_->stop();
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    emit statusChanged(QString());
    return;
  }
  Watch();
  // The pace is measured from this moment and from the last time now loaded.
  wall_.start();
  lastAtWall_ = LastTime(c_.Model());
  poll_->start();
}

void FollowCommands::Watch() {
  const RunFiles& f = c_.Model().files;
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  // Slot 0 of stamp_ and FilePath is not used: 1 is the file and 2 the compare file.
  for (int i = 1; i <= (f.CompareMode ? 2 : 1); ++i) {
    stamp_[i] = StampOf(f.FilePath[static_cast<size_t>(i)]);
    // A missing file is not given to the watcher, but its stamp is kept for the timer's
    // comparison.
    if (stamp_[i].exists) watcher_->addPath(QString::fromStdString(f.FilePath[static_cast<size_t>(i)]));
  }
}

void FollowCommands::Check() {
  ViewModel& m = c_.Model();
  // This also drops a watcher signal that arrives after Follow was turned off, and any check while
  // a load runs.
  if (!poll_->isActive() || c_.Busy() || !m.files.Named || !m.Session()) return;
  FollowStep step = FollowStep::None;
  for (int i = 1; i <= (m.files.CompareMode ? 2 : 1); ++i) {
    const FollowStep s = NextFollowStep(stamp_[i], StampOf(m.files.FilePath[static_cast<size_t>(i)]));
    // Reload outranks Refresh across both files: file 1 giving Refresh and file 2 giving Reload
    // ends as Reload.
    if (s == FollowStep::Reload || (s == FollowStep::Refresh && step == FollowStep::None)) step = s;
  }
  if (step == FollowStep::None) return;
  pending_ = true;
  reload_ = step == FollowStep::Reload;
  // The shown range and the last time before the load are kept for Loaded.
  shown_ = {m.axes.timeMin, m.axes.timeMax};
  lastBefore_ = LastTime(m);
  if (reload_)
    files_.RefreshFile();  // from scratch: the old view may not fit the new file
  else
    files_.Refresh1Click();
}

void FollowCommands::Loaded(bool ok) {
  if (!poll_->isActive()) return;
  Watch();  // the stamps of what is loaded now (also after an open by the user)
  // A load not started here, such as an open by the user or F5, only restarts the pace
  // measurement.
  if (!pending_) {
    lastAtWall_ = LastTime(c_.Model());
    wall_.restart();
    return;
  }
  pending_ = false;
  // After a failed load the status is left as it was and the pace is not reset.
  if (!ok) return;
  ViewModel& m = c_.Model();
  const double last = LastTime(m);
  if (reload_) {
    c_.AppendLog(">> The file shrank or was replaced: loaded anew.");
  } else {
    const TimeWindow w = FollowTimeWindow(shown_, lastBefore_, last);
    m.axes.timeMin = w.min;
    m.axes.timeMax = w.max;
    m.axes.timeIncrement = NiceIncrement(m.options.AxisDivisions, w.max, w.min);
    c_.Publish(ViewChange{});
  }
  // restart returns milliseconds since the last start: 2500 ms gives 2.5 s.
  const double seconds = wall_.restart() / 1000.0;
  const double rate = SimulationRate(last - lastAtWall_, seconds);
  lastAtWall_ = last;
  emit statusChanged(QString("Follow: %1 s, %2 s/s")
                         .arg(QString::fromStdString(FormatValueRound(last)))
                         .arg(QString::number(rate, 'g', 3)));
}
