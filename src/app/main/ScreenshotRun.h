#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

class TSelvarForm;
class QWidget;

// Documentation pictures: after the command-line load, ticks the named
// parameters, types into the find field, runs named actions, saves a picture
// of the window and quits. It can also take the picture while the load runs
// (--during-load MS) or of the whole screen once a message box is up.
class ScreenshotRun : public QObject {
  Q_OBJECT
 public:
  // Removes --screenshot FILE, --tick NAME, --find TEXT, --filter,
  // --action NAME, --during-load MS, --size WxH, --zoom PERCENT (zoom in by
  // that per cent), --marker T (the marker at time T with the value list; the
  // picture is then of the whole screen) and --dialog NAME (axis, legend or
  // line: that dialog open; detached: the first curve in a detached plot
  // window with its popup open; the whole screen; about: the About box
  // alone), --cross NAME [--against NAME] (that parameter against another
  // or "Tau" in a plot window, the picture of that window), --console TEXT
  // (a line typed into the expanded console and entered; repeatable) and
  // --movie N[,ROW] (the profile movie opened on list row ROW and stepped N
  // frames: the picture is of the movie window) from the arguments.
  QStringList TakeOptions(const QStringList& args);
  void Attach(TSelvarForm& form);
  // A picture was asked for.
  bool Active() const { return !file_.isEmpty(); }

 private:
  void Save(TSelvarForm* form, bool wholeScreen);
  void OpenDetached(TSelvarForm* form);

  QString file_;
  QStringList ticks_, actions_, console_;
  QString find_;
  bool filter_ = false;
  int duringLoadMs_ = -1;
  QSize size_;
  double zoom_ = 0;
  QString marker_;
  QString dialog_;
  QString cross_, against_ = QStringLiteral("Tau");
  QPointer<QWidget> subject_;  // pictured instead of the window when set
  int movieFrames_ = -1;
  int movieRow_ = 0;
};
