#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "core/session/FollowRun.h"

class AppContext;
class FileCommands;
class QAction;
class QFileSystemWatcher;
class QTimer;

// "Follow": while on, the loaded run is refreshed whenever the simulation
// has appended records, through the same road as F5, so curves, colours and
// scales stay. A file-system watcher reports changes; a poll once a second
// catches what watchers miss (appends on network file systems). A file that
// shrank or was replaced is loaded anew, with a line in the log.
class FollowCommands : public QObject {
  Q_OBJECT
 public:
  FollowCommands(AppContext& context, FileCommands& files, QObject* parent = nullptr);

  QAction* Action() const { return action_; }
  void SetOn(bool on);
  // Looks at the files now (the timer and the watcher call this).
  void Check();

 signals:
  // "Follow: 123.4 s, 2.5 s/s": the last time in the file and the pace.
  void statusChanged(const QString& text);

 private:
  void Loaded(bool ok);
  void Watch();

  AppContext& c_;
  FileCommands& files_;
  QAction* action_ = nullptr;
  QTimer* poll_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  trendix::FileStamp stamp_[3];
  // Set while a refresh of ours runs: what the time axis showed before.
  bool pending_ = false;
  bool reload_ = false;
  trendix::TimeWindow shown_;
  double lastBefore_ = 0;
  QElapsedTimer wall_;
  double lastAtWall_ = 0;
};
