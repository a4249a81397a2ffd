#include "app/main/ScreenshotRun.h"

#include <QApplication>
#include <QTimer>

#include "app/main/AppContext.h"
#include "app/main/TSelvarForm.h"

QStringList ScreenshotRun::TakeOptions(const QStringList& args) {
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--screenshot" && i + 1 < args.size()) {
      file_ = args[++i];
    } else if (args[i] == "--tick" && i + 1 < args.size()) {
      ticks_ << args[++i];
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      const QStringList wh = args[++i].split('x');
      if (wh.size() == 2) size_ = QSize(wh[0].toInt(), wh[1].toInt());
    } else {
      rest << args[i];
    }
  }
  return rest;
}

void ScreenshotRun::Attach(TSelvarForm& form) {
  if (file_.isEmpty()) return;
  if (size_.isValid()) form.resize(size_);
  TSelvarForm* f = &form;
  connect(&form, &TSelvarForm::loadFinished, this, [this, f](bool) {
    AppContext& c = f->Context();
    for (const QString& name : ticks_) {
      const int row = c.Model().RowOfName(name.toStdString());
      if (row >= 0) c.Publish(c.Model().TickRow(row, true));
    }
    QTimer::singleShot(300, this, [this, f] {
      f->grab().save(file_);
      QApplication::quit();
    });
  });
}
