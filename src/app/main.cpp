#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <string>

#include "app/main/FileCommands.h"
#include "app/main/FollowCommands.h"
#include "app/main/HeadlessRender.h"
#include "app/main/ScreenshotRun.h"
#include "app/main/TSelvarForm.h"
#include "app/output/SettingsCommands.h"

namespace {

// --help and --version answer without a display.
bool AnswerInfoOption(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string a = argv[1];
  if (a == "--version") {
    std::printf("Trendix %s\n", TRENDIX_VERSION);
    return true;
  }
  if (a != "--help" && a != "-h") return false;
  std::printf(
      "usage: trendix [FILE | FILE1 FILE2 | PROJECT.tdx] [--follow]\n"
      "       trendix --render OUT.png|svg|pdf (FILE [--param NAME]... | A B --param NAME)\n"
      "               [--size WxH] [--from T0 --to T1]\n"
      "       trendix --help | --version\n"
      "Opens one result file or text table, or compares two runs. --follow refreshes\n"
      "while the simulation writes the run. --render draws the named parameters without\n"
      "a window and writes the picture (exit 0; 2 with the message on stderr).\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerInfoOption(argc, argv)) return 0;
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
  // The settings are read before the command line acts and written at the
  // end; documentation pictures neither depend on them nor change them.
  if (!shot.Active()) form.Settings().Attach(SettingsCommands::DefaultPath());
  form.show();
  shot.Attach(form);
  // --follow: refresh by itself while the simulation writes the run.
  const bool follow = args.removeAll("--follow") > 0;
  form.Files().StartWithArguments(args);
  if (follow) form.Follow().SetOn(true);
  return QApplication::exec();
}
