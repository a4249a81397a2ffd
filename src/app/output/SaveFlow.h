#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <map>

#include "core/output/SaveTarget.h"

class AppContext;

// The save dialog flow every save command of the main window goes through:
// the file-save dialog of the mode (shown again when the user declines to
// overwrite), the split of the chosen name into OutDir and OutName, the
// overwrite question and the dispatcher that runs the writer of the mode.
// Writers are registered per mode by the commands that own them (data
// tables, conversion, images, projects, Grapher scripts).
class SaveFlow : public QObject {
  Q_OBJECT
 public:
  using Writer = std::function<void(const trendix::SaveTarget&)>;

  explicit SaveFlow(AppContext& context, QObject* parent = nullptr);

  void SetWriter(trendix::SaveMode mode, Writer writer) { writers_[mode] = std::move(writer); }
  const trendix::SaveRequest& Request() const { return request_; }

  // Sets SaveMode and SaveAll, shows the mode's dialog in OutDir with the
  // proposed name and dispatches what is accepted. False when cancelled.
  // `filterIndex` (1-based) preselects another filter than the mode's.
  bool Run(trendix::SaveMode mode, const QString& proposedName, int filterIndex = 0);
  // The dispatcher: also called directly with a known path (a project saved
  // under its own name). False when nothing was handed to a writer.
  bool FileSaveAs1Accept(trendix::SaveMode mode, const QString& chosenName, int filterIndex);
  void FileSaveAs1Cancel() { request_.SaveDialogAgain = false; }

 private:
  AppContext& c_;
  trendix::SaveRequest request_;
  std::map<trendix::SaveMode, Writer> writers_;
};
