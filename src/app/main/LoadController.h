#pragma once
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

#include "core/session/RefreshSession.h"

class QThread;

// Runs a load on a worker thread. Progress and the part question reach the
// window's thread; the result is handed over there when the load ends.
class LoadController : public QObject {
  Q_OBJECT
 public:
  explicit LoadController(QObject* parent = nullptr);
  ~LoadController() override;

  // Asked on the window's thread for the part of a too-big file.
  std::function<int(const trendix::PartPlan&)> partChooser;

  void Start(trendix::RefreshConfig config);
  bool Busy() const { return thread_ != nullptr; }
  // Asks a running load to stop at its next progress step and waits for it.
  void CancelAndWait();
  // Asks a running load to stop; its result arrives as cancelled.
  void Cancel() { cancel_ = true; }

 signals:
  void progress(int position);
  void finished(std::shared_ptr<trendix::RefreshResult> result);

 private:
  QThread* thread_ = nullptr;
  std::atomic<bool> cancel_{false};
  std::atomic<int> lastProgress_{-1};
};
