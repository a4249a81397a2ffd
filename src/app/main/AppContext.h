#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/main/Prompts.h"
#include "core/session/ViewModel.h"

class DetachedWindows;
class LoadController;
class Prompts;
class SaveFlow;
class TaskRunner;
class QAction;
class QMenu;
class QToolBar;
class QWidget;

// What every window and dialog of the program works on: the view model,
// the loader, the options, the prompts and the named actions. Commands
// change the model and publish what changed; the main window, the chart and
// the list render it. Dialogs and detached windows receive this, never the
// main window.
class AppContext : public QObject {
  Q_OBJECT
 public:
  explicit AppContext(std::unique_ptr<Prompts> prompts, QObject* parent = nullptr);
  ~AppContext() override;

  trendix::ViewModel& Model() { return model_; }
  const trendix::ViewModel& Model() const { return model_; }
  trendix::SessionOptions& Options() { return model_.options; }
  LoadController& Loader() { return *loader_; }
  Prompts& Ask() { return *prompts_; }
  void SetPrompts(std::unique_ptr<Prompts> prompts);
  bool Busy() const;
  // Starts a load on the loader's worker; `busyChanged` tells when it runs
  // and when it ended (before its result is taken over).
  void StartLoad(trendix::RefreshConfig config);
  trendix::Availability Commands() const;

  // Long work other than loads (grading, save all, exports) on a worker.
  TaskRunner& Tasks() { return *tasks_; }
  bool Working() const;
  // Stops running work and waits for it: before a load, an open, a close.
  void StopWork();
  // The save dialog flow every save command goes through.
  void SetSaveFlow(SaveFlow* flow) { saveFlow_ = flow; }
  SaveFlow* Saves() const { return saveFlow_; }

  // Named actions, for the menus, the tool buttons and the key maps.
  void AddAction(const QString& name, QAction* action);
  QAction* Action(const QString& name) const { return actions_.value(name); }
  // The main window's menus ("File", "Tools", "Settings", "Window", "Help")
  // and tool bar, where a feature puts its commands.
  void AddMenu(const QString& name, QMenu* menu) { menus_.insert(name, menu); }
  QMenu* Menu(const QString& name) const { return menus_.value(name); }
  void SetToolBar(QToolBar* bar) { toolBar_ = bar; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The window dialogs are parented to (for placement and modality only:
  // no command reaches into its widgets).
  void SetDialogParent(QWidget* w) { dialogParent_ = w; }
  // The detached plot windows and the Window menu that lists them.
  void SetWindows(DetachedWindows* w) { windows_ = w; }
  DetachedWindows* Windows() const { return windows_; }
  QWidget* DialogParent() const { return dialogParent_; }

  // Tells the views what changed; a failed column read is shown, and a
  // change of the view marks an open project.
  void Publish(const trendix::ViewChange& change);

  // The log pane.
  const QStringList& Log() const { return log_; }
  void SetLog(const QStringList& lines);
  void AppendLog(const QString& line);

  // Project hooks; unset while there are no projects. `leaveProject` is
  // asked before a project is left (open, compare, drop, close): false
  // keeps it.
  std::function<void(const QString& path)> openProject;
  std::function<bool()> leaveProject;
  std::function<void()> markProjectModified;
  // Writes the settings file when the program ends.
  std::function<void()> saveSettings;
  // Collapses the command console if it is expanded ("Defauts...").
  std::function<void()> collapseConsole;

 signals:
  void changed(const trendix::ViewChange& change);
  void logChanged();
  // A load started or ended: commands follow.
  void busyChanged(bool busy);
  void progress(int position);
  void loadFinished(bool ok);
  // The loaded data is about to be released or replaced (open, compare,
  // refresh, drop, a project, a read-mode change, closing).
  void releasing();

 private:
  trendix::ViewModel model_;
  std::unique_ptr<Prompts> prompts_;
  LoadController* loader_ = nullptr;
  TaskRunner* tasks_ = nullptr;
  SaveFlow* saveFlow_ = nullptr;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QToolBar* toolBar_ = nullptr;
  QWidget* dialogParent_ = nullptr;
  DetachedWindows* windows_ = nullptr;
  QStringList log_;
};
