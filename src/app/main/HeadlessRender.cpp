/*
 * Renders a chart from the command line without a visible window. Wanted scans argv before the
 * application exists. Parse fills the members and checks that they fit together. Run builds the
 * main form with prompts that write to stderr, loads through FileCommands::StartWithArguments and
 * waits in a local event loop for loadFinished. It then ticks or enters the named parameters,
 * applies the time range, sizes the chart to the picture and saves it, returning 0, or 2 on any
 * failure.
 */
#include "app/main/HeadlessRender.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main/AppContext.h"
#include "app/main/FileCommands.h"
#include "app/main/Prompts.h"
#include "app/main/TSelvarForm.h"
#include "app/plot/ChartImage.h"
#include "app/plot/ChartView.h"
#include "core/analysis/AxisRules.h"
#include "core/results/ErrorCodes.h"
#include "core/session/ViewModel.h"

namespace {

// Questions have no one to answer them: messages go to stderr, a too-big
// file in total mode loads its first part.
class StderrPrompts : public Prompts {
 public:
  // Set by any message; Run then returns 2 without printing a second error line, since the message
  // is already on stderr.
  bool told = false;
  void Message(const QString& text, const QString& detail) override {
    told = true;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (!detail.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(detail));
  }
  // With no file dialog, any request for a file name gets an empty answer.
  QString OpenFileName(const QString&, const QString&, const QStringList&) override { return {}; }
  // The part question is answered with index 0 and never asked.
  int ChoosePart(const trendix::PartPlan&) override { return 0; }
};

// The program's prefix marks the line; 2 is the exit code for every failure.
int Fail(const QString& text) {
  std::fprintf(stderr, "trendix: %s\n", qPrintable(text));
  return 2;
}

}  // namespace

bool HeadlessRender::Wanted(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--render") == 0) {
      // The platform is set only when the environment names none, so an explicit QT_QPA_PLATFORM
      // wins.
      if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      return true;
    }
  return false;
}

bool HeadlessRender::Parse(const QStringList& args, QString& error) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // An option that is the last argument has no value, so it falls to the "--" branch and is
    // reported as unknown or missing a value.
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (a == "--render" && hasValue) {
      out_ = args[++i];
    } else if (a == "--param" && hasValue) {
      params_ << args[++i];
    } else if (a == "--size" && hasValue) {
      const QStringList wh = args[++i].split('x');
      // "800x600" gives 800 and 600; "800" or "8x6x4" gives 0 and fails the range check.
      const int w = wh.size() == 2 ? wh[0].toInt() : 0, h = wh.size() == 2 ? wh[1].toInt() : 0;
      if (w < 16 || h < 16 || w > 16384 || h > 16384) {
        error = "--size wants WxH between 16x16 and 16384x16384, not " + args[i];
        return false;
      }
      size_ = QSize(w, h);
    } else if (a == "--from" && hasValue) {
      from_ = args[++i].toDouble(&ok);
      hasFrom_ = true;
    } else if (a == "--to" && hasValue) {
      to_ = args[++i].toDouble(&ok);
      hasTo_ = true;
    } else if (a.startsWith("--")) {
      error = "unknown option or missing value: " + a;
      return false;
    } else {
      files_ << a;
    }
    // Only --from and --to can clear ok. i has already moved to the value, so "--from abc" reports
    // "--from wants a number, not abc".
    if (!ok) {
      error = a + " wants a number, not " + args[i];
      return false;
    }
  }
  // The checks run in order and only the first failure is reported.
  if (out_.isEmpty()) error = "--render wants the picture's file name";
  else if (chart_image::FormatOf(out_).isEmpty()) error = "the picture must end in .png, .svg or .pdf: " + out_;
  else if (files_.isEmpty() || files_.size() > 2) error = "name one file, or two to compare";
  else if (files_.size() == 2 && params_.size() != 1) error = "a compare draws one parameter pair: name it with --param";
  else if (hasFrom_ != hasTo_ || (hasFrom_ && !(from_ < to_))) error = "--from and --to go together, with T0 < T1";
  return error.isEmpty();
}

int HeadlessRender::Run(const QStringList& args) {
  QString error;
  if (!Parse(args, error)) return Fail(error);
  // The form owns the prompts through the unique_ptr; the raw pointer is kept only to read told
  // afterwards.
  auto* prompts = new StderrPrompts;
  TSelvarForm form{std::unique_ptr<Prompts>(prompts)};
  AppContext& c = form.Context();
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(&form, &TSelvarForm::loadFinished, &loop, [&](bool ok) {
    loaded = ok;
    loop.quit();
  });
  form.Files().StartWithArguments(files_);
  // If nothing is loading after StartWithArguments, the loop is not entered and loaded stays
  // false.
  if (c.Busy()) loop.exec();
  if (!loaded) return prompts->told ? 2 : Fail("the file could not be loaded");
  if (prompts->told) return 2;  // a project whose curves could not all be drawn

  trendix::ViewModel& m = c.Model();
  for (const QString& name : params_) {
    const int row = m.RowOfName(name.toStdString());
    if (row < 0) return Fail("no parameter " + name + " in " + files_.join(" and "));
    // With two files the one named parameter is entered as the compare pair; with one file each
    // name is ticked.
    trendix::ViewChange change = files_.size() == 2 ? m.EnterRow(row) : m.TickRow(row, true);
    if (!change.error.empty()) return Fail(QString::fromStdString(change.error));
    c.Publish(change);
  }
  if (hasFrom_) {
    m.axes.timeMin = from_;
    m.axes.timeMax = to_;
    // NiceIncrement takes the maximum before the minimum.
    m.axes.timeIncrement = trendix::NiceIncrement(m.options.AxisDivisions, to_, from_);
    trendix::ViewChange view;
    view.view = true;
    c.Publish(view);
  }
  // The chart at the picture's size, so that the legend keeps its place.
  ChartView* chart = form.Chart();
  chart->resize(size_);
  // Geometry and viewport are set to the full picture so the replot lays out at that size.
  chart->Plot()->setGeometry(QRect(QPoint(0, 0), size_));
  chart->Plot()->setViewport(QRect(QPoint(0, 0), size_));  // a hidden widget gets no resize event
  chart->Plot()->replot();
  chart->PlaceLegend();
  try {
    // The format follows out_'s extension, which Parse checked; a write error becomes exit code 2.
    chart_image::Save(*chart->Plot(), out_, size_);
  } catch (const std::exception& e) {
    return Fail(QString::fromStdString(e.what()));
  }
  return 0;
}
