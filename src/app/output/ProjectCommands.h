#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/output/ProjectDocument.h"
#include "core/output/SettingsDocument.h"
#include "core/results/ReadMode.h"

class AppContext;
class FileCommands;
class QAction;

// "Open Project...", "Save Project...", the project mark and the question
// before a modified project is left. A project is read and written by the
// core's project document; its view goes through the same snapshot as a
// refresh. Fills the context's project hooks.
class ProjectCommands : public QObject {
  Q_OBJECT
 public:
  ProjectCommands(AppContext& context, FileCommands& files, QObject* parent = nullptr);
  // The settings whose dialog fonts and styles a saved project carries.
  void SetSettings(const trendix::AppSettings* settings) { settings_ = settings; }

  void OpenProj1Click();
  void SaveProj1Click();
  // A project chosen, dropped or named on the command line.
  void FileOpen2Accept(const QString& path);
  // Writes the open view to `path`; false when the file could not be written.
  bool SaveProject(const QString& path);
  void MarkProjectModified();
  // Asks "Save changes to project ...?" when the open project is modified;
  // false when the user cancels.
  bool LeaveProject();

 private:
  void OpenProject();
  void OnLoadFinished(bool ok);
  void ShowCaption();
  trendix::ProjectFile Current() const;
  // The save flow's overwrite question; true to go ahead.
  bool MayWrite(const QString& path);

  AppContext& c_;
  FileCommands& files_;
  const trendix::AppSettings* settings_ = nullptr;
  bool lastSaveOk_ = true;  // what the flow's project writer last did
  QAction* openAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  // The project being opened, restored once its files are loaded.
  std::unique_ptr<trendix::ProjectFile> pending_;
  std::function<int(const trendix::PartPlan&)> savedChooser_;
};
