#include <QApplication>
#include <QStringList>

#include "app/main/FileCommands.h"
#include "app/main/FollowCommands.h"
#include "app/main/HeadlessRender.h"
#include "app/main/ScreenshotRun.h"
#include "app/main/TSelvarForm.h"

int main(int argc, char** argv) {
  const bool render = HeadlessRender::Wanted(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Trendix");
  QStringList args = QApplication::arguments().mid(1);
  if (render) return HeadlessRender().Run(args);
  // Hidden options for the documentation pictures: --screenshot FILE grabs the
  // window after the load, --tick NAME ticks a parameter first.
  ScreenshotRun shot;
  args = shot.TakeOptions(args);
  TSelvarForm form;
  form.show();
  shot.Attach(form);
  // --follow: refresh by itself while the simulation writes the run.
  const bool follow = args.removeAll("--follow") > 0;
  form.Files().StartWithArguments(args);
  if (follow) form.Follow().SetOn(true);
  return QApplication::exec();
}
