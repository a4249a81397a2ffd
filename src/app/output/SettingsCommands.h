#pragma once
#include <QObject>
#include <QString>

#include "core/output/IniStore.h"
#include "core/output/SettingsDocument.h"

class AppContext;
class QAction;
class TOptForm;

// "trendix.ini": read once at start (before the command line acts),
// written when the program ends; "Options..." and "Defauts..." of the
// Settings menu. The general options live in the view model's options; the
// dialog edits a copy and this applies it.
class SettingsCommands : public QObject {
  Q_OBJECT
 public:
  explicit SettingsCommands(AppContext& context, QObject* parent = nullptr);
  ~SettingsCommands() override;

  // Beside the program when that folder is writable (portable use),
  // otherwise in the user's configuration folder.
  static QString DefaultPath();
  // Reads the file at `path` (the first-run defaults when there is none),
  // applies it to the model and the window, and writes it back at the end.
  void Attach(const QString& path);
  // Writes the file now.
  void SaveSettings();
  const trendix::AppSettings& Settings() const { return settings_; }

  void Options1Click();
  void Defauts1Click();
  // OK of the Options dialog with the options it shows.
  void ApplyOptions(const trendix::SessionOptions& chosen);
  TOptForm* OptionsForm() const { return form_; }

 private:
  void ApplyWindow();

  AppContext& c_;
  QString path_;
  bool broken_ = false;  // the file did not read: it is left as it is
  trendix::IniStore ini_;
  trendix::AppSettings settings_ = trendix::AppSettings::FirstRun();
  TOptForm* form_ = nullptr;
};
