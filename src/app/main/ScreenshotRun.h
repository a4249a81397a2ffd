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
  // Removes --screenshot FILE, --tick NAME and --size WxH from the arguments.
  QStringList TakeOptions(const QStringList& args);
  void Attach(TSelvarForm& form);

 private:
  QString file_;
  QStringList ticks_;
  QSize size_;
};
