#pragma once
#include <QObject>

class AppContext;
class QAction;
class TMovieForm;

// "Movie..." (Tools): the profile movie of a one-file load whose values are
// held in memory. The movie window is created once; it lets go of the
// loaded data before anything releases it, and follows each new load.
class MovieCommands : public QObject {
  Q_OBJECT
 public:
  explicit MovieCommands(AppContext& context, QObject* parent = nullptr);

  void Movie1Click();
  // The window, created on first use.
  TMovieForm& Form();

 private:
  void UpdateActions();

  AppContext& c_;
  QAction* movie_ = nullptr;
  TMovieForm* form_ = nullptr;
};
