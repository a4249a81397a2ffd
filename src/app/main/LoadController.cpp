#include "app/main/LoadController.h"

#include <QCoreApplication>
#include <QThread>

LoadController::LoadController(QObject* parent) : QObject(parent) {}

LoadController::~LoadController() { CancelAndWait(); }

void LoadController::Start(trendix::RefreshConfig config) {
  cancel_ = false;
  lastProgress_ = -1;
  config.progress = [this](int position) {
    if (position != lastProgress_.exchange(position)) emit progress(position);
    return !cancel_.load();
  };
  if (partChooser) {
    config.choosePart = [this](const trendix::PartPlan& plan) {
      int index = -1;
      QMetaObject::invokeMethod(
          this, [&] { index = partChooser(plan); }, Qt::BlockingQueuedConnection);
      return index;
    };
  }
  auto result = std::make_shared<trendix::RefreshResult>();
  thread_ = QThread::create([config = std::move(config), result]() mutable { *result = trendix::RefreshSession(config); });
  QThread* t = thread_;
  connect(t, &QThread::finished, this, [this, t, result] {
    if (thread_ == t) thread_ = nullptr;
    t->deleteLater();
    // A Cancel pressed before the hand-over wins over a load that just ended.
    if (cancel_ && !result->cancelled) {
      result->cancelled = true;
      result->data.reset();
      result->code = 0;
      result->message.clear();
    }
    emit finished(result);
  });
  t->start();
}

void LoadController::CancelAndWait() {
  if (!thread_) return;
  cancel_ = true;
  // A part question waiting on this thread would block the worker; the
  // question is answered by the event loop running in wait().
  QThread* t = thread_;
  while (thread_ == t && !t->wait(10)) QCoreApplication::processEvents();
}
