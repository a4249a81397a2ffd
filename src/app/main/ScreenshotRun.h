#pragma once
#include <QObject>
#include <QSize>
#include <QStringList>

class TSelvarForm;

// Documentation pictures: after the command-line load, ticks the named
// parameters, saves a picture of the window and quits.
class ScreenshotRun : public QObject {
  Q_OBJECT
 public:
  // Removes --screenshot FILE, --tick NAME, --size WxH, --zoom PERCENT
  // (zoom in by that per cent) and --marker T (the marker at time T with the
  // value list; the picture is then of the whole screen) and --dialog NAME
  // (axis, legend or line: that dialog open, the whole screen) from the
  // arguments.
  QStringList TakeOptions(const QStringList& args);
  void Attach(TSelvarForm& form);

 private:
  QString file_;
  QStringList ticks_;
  QSize size_;
  double zoom_ = 0;
  QString marker_;
  QString dialog_;
};
