#include "app/main/AppContext.h"

#include <QDir>

#include "app/main/LoadController.h"
#include "app/main/Prompts.h"

AppContext::AppContext(std::unique_ptr<Prompts> prompts, QObject* parent)
    : QObject(parent), prompts_(std::move(prompts)) {
  loader_ = new LoadController(this);
  loader_->partChooser = [this](const trendix::PartPlan& plan) { return prompts_->ChoosePart(plan); };
  connect(loader_, &LoadController::progress, this, &AppContext::progress);
  connect(loader_, &LoadController::finished, this, [this] { emit busyChanged(false); });
  model_.files.StartDir = QDir::currentPath().toStdString();
}

AppContext::~AppContext() { loader_->CancelAndWait(); }

void AppContext::StartLoad(trendix::RefreshConfig config) {
  loader_->Start(std::move(config));
  emit busyChanged(true);
}

void AppContext::SetPrompts(std::unique_ptr<Prompts> prompts) { prompts_ = std::move(prompts); }

bool AppContext::Busy() const { return loader_->Busy(); }

trendix::Availability AppContext::Commands() const { return model_.Commands(loader_->Busy()); }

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
