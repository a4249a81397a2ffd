#pragma once
#include <QObject>
#include <QStringList>

#include <memory>

#include "core/session/ViewModel.h"

class AppContext;

// Open, compare, refresh, dropped files and the command line: the road from
// a file name to loaded data and a filled list. The load itself runs on the
// loader's worker; its result is taken over here on the window's thread.
class FileCommands : public QObject {
  Q_OBJECT
 public:
  explicit FileCommands(AppContext& context, QObject* parent = nullptr);

  void Open1Click();
  void Compare1Click();
  void Refresh1Click();
  // A file dialog accepted `path` for the file being chosen.
  void FileOpen1Accept(const QString& path);
  void RefreshFile();
  void DropFiles(const QStringList& paths);
  // The command line: one data file, two to compare, or one project.
  void StartWithArguments(const QStringList& args);
  // A numbered message; `files` are the paths it concerns.
  void ShowErrorCode(int code, const QStringList& files = {}, const QString& detail = {});
  void FailLoad(int code, const QString& detail = {});

 private:
  void ChooseFirstFile(trendix::OpenPurpose purpose, const QString& title);
  void OnLoadFinished(std::shared_ptr<trendix::RefreshResult> result);
  QString Resolve(const QString& arg) const;

  AppContext& c_;
  std::unique_ptr<trendix::ViewSnapshot> pendingRestore_;
};
