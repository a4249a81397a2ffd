/*
 * Wires the shared context. The loader and the task runner both report through this object's
 * progress signal. busyChanged goes true in StartLoad and false when the loader finishes, and the
 * task runner forwards its own busy changes. The destructor cancels and waits for both workers
 * before the model they use is destroyed.
 */
#include "app/main/AppContext.h"

#include <QDir>

#include "app/main/LoadController.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"

AppContext::AppContext(std::unique_ptr<Prompts> prompts, QObject* parent)
    : QObject(parent), prompts_(std::move(prompts)) {
  loader_ = new LoadController(this);
  // The part prompt is looked up through prompts_ at call time, so after SetPrompts later loads
  // use the new prompts.
  loader_->partChooser = [this](const trendix::PartPlan& plan) { return prompts_->ChoosePart(plan); };
  connect(loader_, &LoadController::progress, this, &AppContext::progress);
  connect(loader_, &LoadController::finished, this, [this] { emit busyChanged(false); });
  model_.files.StartDir = QDir::currentPath().toStdString();
  tasks_ = new TaskRunner(this);
  connect(tasks_, &TaskRunner::progress, this, &AppContext::progress);
  connect(tasks_, &TaskRunner::busyChanged, this, &AppContext::busyChanged);
  // The model calls this hook before it releases its data, so listeners can let go of it first.
  model_.beforeRelease = [this] { emit releasing(); };
}

AppContext::~AppContext() {
  tasks_->CancelAndWait();
  loader_->CancelAndWait();
}

bool AppContext::Working() const { return tasks_->Busy(); }

void AppContext::StopWork() { tasks_->CancelAndWait(); }

void AppContext::StartLoad(trendix::RefreshConfig config) {
  // Running tasks are stopped and waited for before the load starts, so no task keeps working on
  // data the load replaces.
  tasks_->CancelAndWait();
  loader_->Start(std::move(config));
  emit busyChanged(true);
}

void AppContext::SetPrompts(std::unique_ptr<Prompts> prompts) { prompts_ = std::move(prompts); }

bool AppContext::Busy() const { return loader_->Busy(); }

trendix::Availability AppContext::Commands() const {
  // With no task running, availability depends only on whether a load is busy. While a task runs,
  // it is computed as if a load were busy, and Refresh is turned back on whenever files are named.
  if (!tasks_->Busy()) return model_.Commands(loader_->Busy());
  // While work runs only what stops it first stays: open, compare, refresh.
  trendix::Availability a = model_.Commands(true);
  a.Refresh = model_.files.Named;
  return a;
}

void AppContext::AddAction(const QString& name, QAction* action) { actions_.insert(name, action); }

void AppContext::Publish(const trendix::ViewChange& change) {
  if (change.view && markProjectModified) markProjectModified();
  emit changed(change);
  if (!change.error.empty()) prompts_->Message(QString::fromStdString(change.error));
}

void AppContext::SetLog(const QStringList& lines) {
  log_ = lines;
  emit logChanged();
}

void AppContext::AppendLog(const QString& line) {
  log_ << line;
  emit logChanged();
}
