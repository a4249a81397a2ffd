#include "app/main/ScreenshotRun.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "app/main/TSelvarForm.h"
#include "app/plot/ListController.h"
#include "app/plot/ParameterPanel.h"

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
    for (const QString& name : ticks_) {
      const auto items = f->CheckListBox1()->findItems(name, Qt::MatchExactly);
      if (items.isEmpty()) continue;
      const int row = f->CheckListBox1()->row(items.first());
      if (f->CompareMode()) {
        f->CheckListBox1()->setCurrentRow(row);
        f->ListCtl()->EnterPressed();
      } else {
        f->Panel()->SetRowTicked(row, true);
        f->ListCtl()->TickHandler(row, true);
      }
    }
    QTimer::singleShot(300, this, [this, f] {
      f->grab().save(file_);
      QApplication::quit();
    });
  });
}
