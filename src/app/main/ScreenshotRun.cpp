/*
 * Drives the main form to make documentation pictures. TakeOptions moves its own options into
 * members and returns the other arguments for normal handling. Attach hooks busyChanged, a poll
 * for modal boxes and loadFinished, while Save grabs a widget or the screen, writes the picture
 * and ends the application with 0 or 2. After a successful load the steps run in a fixed order:
 * ticks, filter, find text, actions, zoom, marker, movie, console and cross plot. A timer then
 * takes the picture, and a dialog, if asked for, opens 200 ms in, before the 900 ms picture.
 * subject_, when set, is pictured instead of the window.
 */
#include "app/main/ScreenshotRun.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

#include "app/analysis/ConsolePanel.h"
#include "app/analysis/TMovieForm.h"
#include "app/main/AppContext.h"
#include "app/main/TSelvarForm.h"
#include "app/plot/ChartCommands.h"
#include "app/plot/ChartImage.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/TPlotForm.h"
#include "core/session/CrossPlot.h"

QStringList ScreenshotRun::TakeOptions(const QStringList& args) {
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    // An option given as the last argument lacks its value and is passed on in rest.
    if (args[i] == "--screenshot" && hasValue) {
      file_ = args[++i];
    } else if (args[i] == "--tick" && hasValue) {
      ticks_ << args[++i];
    } else if (args[i] == "--action" && hasValue) {
      actions_ << args[++i];
    } else if (args[i] == "--find" && hasValue) {
      find_ = args[++i];
    } else if (args[i] == "--filter") {
      filter_ = true;
    } else if (args[i] == "--during-load" && hasValue) {
      // A value that is not a number becomes 0, which still counts as asked, since only a negative
      // value means off.
      duringLoadMs_ = args[++i].toInt();
    } else if (args[i] == "--zoom" && i + 1 < args.size()) {
      zoom_ = args[++i].toDouble();
    } else if (args[i] == "--dialog" && i + 1 < args.size()) {
      dialog_ = args[++i];
    } else if (args[i] == "--console" && hasValue) {
      console_ << args[++i];
    } else if (args[i] == "--cross" && hasValue) {
      cross_ = args[++i];
    } else if (args[i] == "--against" && hasValue) {
      against_ = args[++i];
    } else if (args[i] == "--movie" && hasValue) {
      // N or N,ROW: N frames of the profile in list row ROW.
      const QStringList parts = args[++i].split(',');
      // split gives at least one part: "5" is 5 frames with row 0, and "5,3" is 5 frames on row 3.
      movieFrames_ = parts[0].toInt();
      movieRow_ = parts.size() > 1 ? parts[1].toInt() : 0;
    } else if (args[i] == "--marker" && i + 1 < args.size()) {
      marker_ = args[++i];
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      const QStringList wh = args[++i].split('x');
      // A malformed size leaves size_ invalid, so Attach does not resize the form.
      if (wh.size() == 2) size_ = QSize(wh[0].toInt(), wh[1].toInt());
    } else {
      rest << args[i];
    }
  }
  return rest;
}

void ScreenshotRun::Save(TSelvarForm* form, bool wholeScreen) {
  // grabWindow(0) takes the whole primary screen.
  const QPixmap picture = subject_             ? subject_->grab()
                          : wholeScreen ? QGuiApplication::primaryScreen()->grabWindow(0)
                                        : form->grab();
  int status = 0;
  try {
    chart_image::WritePicture(file_, chart_image::PngBytes(picture));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = 2;
  }
  // The status is 2 when writing failed.
  QApplication::exit(status);
}

void ScreenshotRun::Attach(TSelvarForm& form) {
  // Without --screenshot nothing is hooked and the form runs as usual.
  if (file_.isEmpty()) return;
  if (size_.isValid()) form.resize(size_);
  // The movie plays values held in memory.
  if (movieFrames_ >= 0) form.Context().Options().readMode.mode = trendix::ReadModeOption::Total;
  TSelvarForm* f = &form;
  if (duringLoadMs_ >= 0) {
    connect(&form.Context(), &AppContext::busyChanged, this, [this, f](bool busy) {
      // Each time the form turns busy, a picture is timed from that moment; the first Save ends
      // the application.
      if (busy) QTimer::singleShot(duringLoadMs_, this, [this, f] { Save(f, false); });
    });
    // During-load pictures skip every other step: no ticks, actions or modal watch.
    return;
  }
  // A numbered message is a modal box: picture the screen once it is up.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this, f, poll] {
    // Polls every 50 ms until a modal widget is up, such as a numbered message after a failed
    // load; the screen is pictured 300 ms later.
    if (!QApplication::activeModalWidget()) return;
    poll->stop();
    QTimer::singleShot(300, this, [this, f] { Save(f, true); });
  });
  poll->start(50);
  connect(&form, &TSelvarForm::loadFinished, this, [this, f](bool ok) {
    // After a failed load the picture is left to the modal poll.
    if (!ok) return;
    AppContext& c = f->Context();
    for (const QString& name : ticks_) {
      const int row = c.Model().RowOfName(name.toStdString());
      if (row >= 0) c.Publish(c.Model().TickRow(row, true));
    }
    if (filter_) f->findChild<QToolButton*>("FilterButton")->setChecked(true);
    if (!find_.isEmpty()) f->findChild<QLineEdit*>("Edit1")->setText(find_);
    for (const QString& name : actions_)
      if (QAction* a = c.Action(name)) a->trigger();
    // ZoomPercent gets 100 plus the option: --zoom 50 passes 150.
    if (zoom_ > 0) c.Publish(c.Model().ZoomPercent(100 + zoom_));
    if (!marker_.isEmpty()) {
      trendix::ViewChange change;
      c.Model().MarkerAtText(marker_.toStdString(), change);
      c.Publish(change);
    }
    if (movieFrames_ >= 0) {
      if (QAction* a = c.Action("Movie1")) a->trigger();
      auto* movie = f->findChild<TMovieForm*>("MovieForm");
      // If the movie window did not open, the run goes on to the ordinary picture.
      if (movie && movie->isVisible()) {
        // Row 0 leaves the movie on the row it prepared itself.
        if (movieRow_ > 0) movie->MoviePrepare(movieRow_);
        for (int n = 0; n < movieFrames_; ++n) movie->NextBtnClick();
        subject_ = movie;
        QTimer::singleShot(900, this, [this, f] { Save(f, false); });
        return;
      }
    }
    // Console lines are typed into the expanded console, each followed by Enter.
    if (auto* console = f->findChild<ConsolePanel*>("CmdPanel"); console && !console_.isEmpty()) {
      console->ExpandCmdClick();
      for (const QString& line : console_) {
        console->Memo()->moveCursor(QTextCursor::End);
        console->Memo()->insertPlainText(line);
        console->Evaluate();
      }
    }
    if (!cross_.isEmpty() && c.Windows() && c.Model().Session()) {
      const trendix::SessionData& s = *c.Model().Session();
      int choice = 0;
      for (int i = 0; i < s.ListCount(); ++i)
        if (QString::fromStdString(std::string(s.Cat1.ParName[size_t(s.Maps.ListPar1[size_t(i)])])) == against_) choice = i + 1;
      const int row = c.Model().RowOfName(cross_.toStdString());
      if (row >= 0)
        subject_ = c.Windows()->Open(DetachedKind::Plot, trendix::CrossPlot(s, c.Model().ColumnOfRow(row), choice,
                                                                            c.Model().options.AxisDivisions));
    }
    // With a marker or a dialog the whole screen is pictured, so boxes outside the form are
    // included.
    QTimer::singleShot(900, this, [this, f] { Save(f, !marker_.isEmpty() || !dialog_.isEmpty()); });
    if (!dialog_.isEmpty()) {
      QTimer::singleShot(200, this, [this, f] {
        ChartCommands& cmds = f->ChartCmds();
        if (dialog_ == "about") {
          // The subject is taken 100 ms after the trigger, once the About box is the active modal
          // widget; it is scheduled before the trigger because the box's own loop holds control
          // while it is open.
          QTimer::singleShot(100, this, [this] { subject_ = QApplication::activeModalWidget(); });
          if (QAction* about = f->Context().Action("About1")) about->trigger();
        }
        if (dialog_ == "axis") cmds.AxisDialog(false);
        if (dialog_ == "legend") cmds.LegendDialog();
        if (dialog_ == "line") {
          // LineProperties acts on MouseRow, so the clicked row is copied into it first.
          f->Context().Model().curves.MouseRow = f->Context().Model().curves.ClickRow;
          cmds.LineProperties();
        }
        if (dialog_ == "detached") OpenDetached(f);
      });
    }
  });
}

void ScreenshotRun::OpenDetached(TSelvarForm* f) {
  // The first drawn curve over time in a window of its own, its popup open.
  AppContext& c = f->Context();
  const trendix::ViewModel& m = c.Model();
  // With no curve or no window manager nothing opens, and the picture is of the form alone.
  if (m.curves.CurveCount <= 0 || !c.Windows()) return;
  const trendix::CurvePoints& p = m.Points(1);
  trendix::DetachedPlot plot;
  plot.varn1 = plot.vart1 = plot.yTitle = m.SeriesName(1);
  plot.varn2 = plot.vart2 = "Tau";
  plot.tt = m.TimeOf(p.file);
  // An empty x means a curve over time, so the time column serves as x.
  plot.x0 = p.x.empty() ? plot.tt : p.x;
  plot.y0 = p.y;
  plot.UndoZoom();
  TPlotForm* form = c.Windows()->Open(DetachedKind::Plot, plot);
  // The window sits inside the form's lower right: its top-left is 640 px in from the right edge
  // and 460 px up from the bottom.
  form->move(f->geometry().topLeft() + QPoint(f->width() - 640, f->height() - 460));
  QTimer::singleShot(300, form, [form] { form->Popup()->popup(form->Chart()->Plot()->mapToGlobal(QPoint(380, 180))); });
}
