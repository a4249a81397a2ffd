#pragma once
#include <QObject>
#include <QSize>
#include <QStringList>

// `trendix --render OUT (PROJECT.tdx | FILE [--param NAME]... | A B --param NAME)
// [--size WxH] [--from T0 --to T1]`: loads the files through the window's
// own commands, draws the named parameters on the window's chart without
// showing a window, writes the picture and ends: 0 when written, 2 with the
// numbered message (or the error) on stderr otherwise.
class HeadlessRender : public QObject {
  Q_OBJECT
 public:
  // True when the arguments ask for a rendering; then sets the offscreen
  // platform unless one is set. Call before the application exists.
  static bool Wanted(int argc, char** argv);
  // Runs the rendering in the application's event loop; returns the exit code.
  int Run(const QStringList& args);

 private:
  bool Parse(const QStringList& args, QString& error);

  QString out_;
  QStringList files_, params_;
  QSize size_{1024, 768};
  bool hasFrom_ = false, hasTo_ = false;
  double from_ = 0, to_ = 0;
};
