#pragma once
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// Runs one piece of long work (grading, save all, an export) on a worker
// thread, as LoadController does for loads: progress and Cancel on the
// window's thread, the outcome handed back there when the work ends.
class TaskRunner : public QObject {
  Q_OBJECT
 public:
  // Position 0..100; false asks the work to stop.
  using Progress = std::function<bool(int)>;
  // Returns false when it stopped on request. Exceptions end it with their text.
  using Work = std::function<bool(const Progress&)>;
  // completed: the work ran to its end; error: what it threw (empty if nothing).
  using Done = std::function<void(bool completed, const QString& error)>;

  explicit TaskRunner(QObject* parent = nullptr);
  ~TaskRunner() override;

  void Start(const QString& caption, Work work, Done done);
  bool Busy() const { return thread_ != nullptr; }
  QString Caption() const { return caption_; }
  void Cancel() { cancel_ = true; }
  // Stops running work at its next progress step and waits for it; its
  // outcome is handed over (as not completed) before this returns.
  void CancelAndWait();

 signals:
  void progress(int position);
  void busyChanged(bool busy);
  void finished(bool completed);

 private:
  QThread* thread_ = nullptr;
  QString caption_;
  std::atomic<bool> cancel_{false};
  std::atomic<int> lastProgress_{-1};
};
