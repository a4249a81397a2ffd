#pragma once
#include <QObject>

#include "core/output/SaveTarget.h"

class AppContext;
class QAction;
class QToolButton;
class SaveFlow;
class TSaveModForm;

// The data export commands of the main window: "Save as data ..." (and its
// tool button), "Save all data..." and "Convert...". Each goes through the
// save flow; the writing runs on the context's worker with progress and
// Cancel, and every file is written through the checked writer (a Cancel or
// a failure leaves an existing file as it was).
class DataCommands : public QObject {
  Q_OBJECT
 public:
  DataCommands(AppContext& context, SaveFlow& flow, QObject* parent = nullptr);

  void Savedata1Click();
  void DataAll1Click();
  void Convert1Click();

  // The "Save data settings" (its Grapher box is read by every table writer).
  trendix::SaveDataSettings& Settings() { return settings_; }

 private:
  void WriteData(const trendix::SaveTarget& target);
  void WriteAllData(const trendix::SaveTarget& target);
  void WriteConversion(trendix::SaveMode mode, const trendix::SaveTarget& target);
  void UpdateActions();

  AppContext& c_;
  SaveFlow& flow_;
  trendix::SaveDataSettings settings_;
  TSaveModForm* form_ = nullptr;
  QAction* saveData_ = nullptr;
  QAction* saveAll_ = nullptr;
  QAction* convert_ = nullptr;
  QToolButton* dataBtn_ = nullptr;
};
