#include <QApplication>
#include <QStringList>

#include "app/main/FileCommands.h"
#include "app/main/ScreenshotRun.h"
#include "app/main/TSelvarForm.h"
#include "app/output/SettingsCommands.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Trendix");
  QStringList args = QApplication::arguments().mid(1);
  // Hidden options for the documentation pictures: --screenshot FILE grabs the
  // window after the load, --tick NAME ticks a parameter first.
  ScreenshotRun shot;
  args = shot.TakeOptions(args);
  TSelvarForm form;
  // The settings are read before the command line acts and written at the end.
  form.Settings().Attach(SettingsCommands::DefaultPath());
  form.show();
  shot.Attach(form);
  form.Files().StartWithArguments(args);
  return QApplication::exec();
}
