/*
 * Registers the Movie1 action with the context and the Tools menu, and keeps it enabled exactly
 * when the context's Commands().Movie allows it, checked again on every change and busy change.
 * The TMovieForm is created by Form() on first use and kept; the context's releasing signal makes
 * it Release its data, and loadFinished makes it Reload.
 */
#include "app/analysis/MovieCommands.h"

#include <QAction>
#include <QMenu>

#include "app/analysis/TMovieForm.h"
#include "app/main/AppContext.h"

MovieCommands::MovieCommands(AppContext& context, QObject* parent) : QObject(parent), c_(context) {
  movie_ = new QAction("Movie...", this);
  movie_->setObjectName("Movie1");
  c_.AddAction("Movie1", movie_);
  if (QMenu* tools = c_.Menu("Tools")) tools->addAction(movie_);
  connect(movie_, &QAction::triggered, this, &MovieCommands::Movie1Click);
  // Playback ends before the values it reads go away.
  connect(&c_, &AppContext::releasing, this, [this] {
    if (form_) form_->Release();
  });
  connect(&c_, &AppContext::loadFinished, this, [this](bool) {
    if (form_) form_->Reload();
  });
  connect(&c_, &AppContext::changed, this, &MovieCommands::UpdateActions);
  connect(&c_, &AppContext::busyChanged, this, &MovieCommands::UpdateActions);
  UpdateActions();
}

TMovieForm& MovieCommands::Form() {
  if (!form_) form_ = new TMovieForm(c_, c_.DialogParent());
  return *form_;
}

void MovieCommands::UpdateActions() { movie_->setEnabled(c_.Commands().Movie); }

void MovieCommands::Movie1Click() {
  // The click does nothing unless the context allows the movie, whatever the action's state.
  if (!c_.Commands().Movie) return;
  Form().Open();
}
