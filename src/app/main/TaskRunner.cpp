/*
 * Runs one Work at a time on a QThread: Start wires a progress callback to the shared atomics, and
 * the finished handler, run on the owner's thread, clears thread_ and calls Done before emitting
 * finished.
 */
#include "app/main/TaskRunner.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <memory>

TaskRunner::TaskRunner(QObject* parent) : QObject(parent) {}

TaskRunner::~TaskRunner() { CancelAndWait(); }

void TaskRunner::Start(const QString& caption, Work work, Done done) {
  // A second Start while work runs is dropped, together with its Done.
  if (thread_) return;
  cancel_ = false;
  lastProgress_ = -1;
  caption_ = caption;
  struct Outcome {
    bool completed = false;
    std::string error;
  };
  auto outcome = std::make_shared<Outcome>();
  Progress progress = [this](int position) {
    // A repeated position is not emitted again: 40 then 40 emits once.
    if (position != lastProgress_.exchange(position)) emit this->progress(position);
    return !cancel_.load();
  };
  thread_ = QThread::create([work = std::move(work), progress, outcome]() {
    try {
      outcome->completed = work(progress);
    } catch (const std::exception& e) {
      outcome->error = e.what();
    } catch (...) {
      outcome->error = "Unknown error";
    }
  });
  QThread* t = thread_;
  connect(t, &QThread::finished, this, [this, t, outcome, done = std::move(done)] {
    if (thread_ == t) thread_ = nullptr;
    t->deleteLater();
    emit busyChanged(false);
    // Work that stopped on request or threw reports false.
    const bool completed = outcome->completed && outcome->error.empty();
    if (done) done(completed, QString::fromStdString(outcome->error));
    emit finished(completed);
  });
  emit busyChanged(true);
  t->start();
}

void TaskRunner::CancelAndWait() {
  if (!thread_) return;
  cancel_ = true;
  QThread* t = thread_;
  // The finished handler runs from the event loop and clears thread_.
  while (thread_ == t) {
    // Only the queued finished handler clears thread_, so events are pumped while waiting.
    t->wait(10);
    QCoreApplication::processEvents();
  }
}
