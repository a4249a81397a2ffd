#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/output/SaveTarget.h"

class AppContext;
class QAction;
class SaveFlow;

// "Export to Python" and "Prepare GRF..." of the Tools menu.
//
// Export to Python writes the drawn curves as a table and a plotting script
// (the program's template with the chart's titles and limits) into a fresh
// temporary folder and starts the configured interpreter on them, detached,
// with an argument list. The script removes both files and the folder when
// its figure is closed; when the interpreter cannot start they are removed
// at once and the user is told.
//
// Prepare GRF... goes through the save flow (mode X): the Grapher script and
// one data file per curve, every file through the checked writer.
class ScriptCommands : public QObject {
  Q_OBJECT
 public:
  ScriptCommands(AppContext& context, SaveFlow& flow, QObject* parent = nullptr);

  void PyPlotClick();
  void PrepGRFClick();

  // Starts a program detached (no shell): program, arguments, working
  // folder; false when it could not be started. Tests replace it.
  std::function<bool(const QString&, const QStringList&, const QString&)> startDetached;
  // Where the Python files go; empty: the system's temporary folder. Tests set it.
  QString tempRoot;

 private:
  void WriteGrapher(const trendix::SaveTarget& target);
  void StartPython(const QString& folder, const QString& script, const QString& data, const std::string& scriptText);
  void UpdateActions();

  AppContext& c_;
  SaveFlow& flow_;
  QAction* pyPlot_ = nullptr;
  QAction* prepGrf_ = nullptr;
};
