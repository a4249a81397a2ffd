#include "app/main/ScreenshotRun.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/main/AppContext.h"
#include "app/main/TSelvarForm.h"
#include "app/plot/ChartCommands.h"

QStringList ScreenshotRun::TakeOptions(const QStringList& args) {
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--screenshot" && i + 1 < args.size()) {
      file_ = args[++i];
    } else if (args[i] == "--tick" && i + 1 < args.size()) {
      ticks_ << args[++i];
    } else if (args[i] == "--zoom" && i + 1 < args.size()) {
      zoom_ = args[++i].toDouble();
    } else if (args[i] == "--dialog" && i + 1 < args.size()) {
      dialog_ = args[++i];
    } else if (args[i] == "--marker" && i + 1 < args.size()) {
      marker_ = args[++i];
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
    if (zoom_ > 0) c.Publish(c.Model().ZoomPercent(100 + zoom_));
    if (!marker_.isEmpty()) {
      trendix::ViewChange change;
      c.Model().MarkerAtText(marker_.toStdString(), change);
      c.Publish(change);
    }
    QTimer::singleShot(900, this, [this, f] {
      if (marker_.isEmpty() && dialog_.isEmpty())
        f->grab().save(file_);
      else
        f->screen()->grabWindow(0).save(file_);
      QApplication::quit();
    });
    if (!dialog_.isEmpty()) {
      QTimer::singleShot(200, this, [this, f] {
        ChartCommands& cmds = f->ChartCmds();
        if (dialog_ == "axis") cmds.AxisDialog(false);
        if (dialog_ == "legend") cmds.LegendDialog();
        if (dialog_ == "line") {
          f->Context().Model().curves.MouseRow = f->Context().Model().curves.ClickRow;
          cmds.LineProperties();
        }
      });
    }
  });
}
