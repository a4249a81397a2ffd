/*
 * Adds the FFT and RMS command and the integral command to the main window, and re-enables or
 * disables them from the context's availability flags whenever the context changes or its busy
 * state changes. The integral command shows the text built from the view model in an information
 * prompt, and an exception's message in a message prompt instead. The FFT command runs its dialog,
 * clears the chart's checked pair and any earlier criteria, then grades the two runs in a
 * background task. When that task completes, its result replaces the model's criteria and the log
 * gains its line, preceded by a resampling note when run 2 was resampled.
 */
#include "app/analysis/AnalysisCommands.h"

#include "core/analysis/PairGrading.h"
#include "core/util/NumberFormat.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "app/analysis/TFFTForm.h"
#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"
#include "core/analysis/CompareRun.h"
#include "core/session/DataExport.h"

using namespace trendix;

namespace {

// The integral glyphs: GINT for the enabled button, GINTA greyed.
QPixmap IntegralGlyph(const QColor& color) {
  // Draws the integral sign in italic 20-pixel type, centred on a transparent 22 by 22 pixmap, in
  // the given colour.
  QPixmap pm(22, 22);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QStringLiteral("Times New Roman"));
  f.setItalic(true);
  f.setPixelSize(20);
  p.setFont(f);
  p.setPen(color);
  p.drawText(pm.rect(), Qt::AlignCenter, QString::fromUtf8("\u222B"));
  return pm;
}

}  // namespace

AnalysisCommands::AnalysisCommands(AppContext& context, QObject* parent) : QObject(parent), c_(context) {
  fft_ = new QAction("FFT and RMS...", this);
  fft_->setObjectName("FFTButton1");
  c_.AddAction("FFTButton1", fft_);
  if (QMenu* tools = c_.Menu("Tools")) tools->addAction(fft_);
  connect(fft_, &QAction::triggered, this, &AnalysisCommands::FFTButton1Click);

  integral_ = new QAction("Integral", this);
  integral_->setObjectName("IntBtnAction");
  c_.AddAction("IntBtn", integral_);
  connect(integral_, &QAction::triggered, this, &AnalysisCommands::IntBtnClick);
  if (QToolBar* bar = c_.ToolBar()) {
    intBtn_ = new QToolButton(bar);
    intBtn_->setObjectName("IntBtn");
    intBtn_->setToolTip("Integral");
    QIcon icon;
    icon.addPixmap(IntegralGlyph(QColor(0, 0, 160)), QIcon::Normal);      // GINT
    // A separate Disabled pixmap lets the button show the grey glyph by itself when UpdateActions
    // disables it.
    icon.addPixmap(IntegralGlyph(QColor(160, 160, 160)), QIcon::Disabled);  // GINTA
    intBtn_->setIcon(icon);
    connect(intBtn_, &QToolButton::clicked, this, &AnalysisCommands::IntBtnClick);
    bar->addWidget(intBtn_);
  }
  connect(&c_, &AppContext::changed, this, &AnalysisCommands::UpdateActions);
  connect(&c_, &AppContext::busyChanged, this, &AnalysisCommands::UpdateActions);
  // Run once here so the actions start out matching availability before any change signal arrives.
  UpdateActions();
}

// The form is created on first use under the context's dialog parent, and the same form is reused
// on every later run.
TFFTForm& AnalysisCommands::FftForm() {
  if (!fftForm_) fftForm_ = new TFFTForm(c_, c_.DialogParent());
  return *fftForm_;
}

void AnalysisCommands::UpdateActions() {
  const Availability a = c_.Commands();
  fft_->setEnabled(a.FftRms);
  integral_->setEnabled(a.PlotCommands);
  if (intBtn_) intBtn_->setEnabled(a.PlotCommands);
}

void AnalysisCommands::IntBtnClick() {
  // Returns at once when plot commands are unavailable, whether the action or the tool button
  // called it.
  if (!c_.Commands().PlotCommands) return;
  try {
    c_.Ask().Inform(QString::fromStdString(IntegralText(c_.Model(), "\n")));
  } catch (const std::exception& e) {
    c_.Ask().Message(QString::fromStdString(e.what()));
  }
}

void AnalysisCommands::FFTButton1Click() {
  if (!c_.Commands().FftRms) return;
  ViewModel& m = c_.Model();
  TFFTForm& form = FftForm();
  form.PrepareForRuns();
  // Cancelling the dialog still clears the criteria and publishes that change.
  if (!c_.Ask().RunDialog(form)) {
    c_.Publish(m.ClearCriteria());
    return;
  }
  // The pair on the chart goes; the grades replace any earlier ones.
  ViewChange prepared = m.UncheckAll();
  prepared |= m.ClearCriteria();
  c_.Publish(prepared);

  const SessionData& s = *m.Session();
  CompareRunInput in;
  in.File1 = &s.File1;
  in.File2 = &s.File2;
  in.Maps = &s.Maps;
  in.ParCount1 = s.Cat1.ParCount;
  in.N = s.CommonTime.size();
  in.Config = form.Config();
  const bool resample = form.Resample();
  // The result and the note live in shared pointers because both the worker and the completion
  // callback capture them by value and must see the same objects.
  auto result = std::make_shared<CompareRunResult>();
  auto resampled = std::make_shared<std::string>();
  c_.Tasks().Start(
      "Grading FFT and RMS",
      [in, result, resample, resampled](const TaskRunner::Progress& progress) mutable {
        CompareRunOptions options;
        options.Progress = progress;
        if (!resample) {
          *result = RunCompare(in, options);
          return !result->Cancelled;
        }
        // Other time steps: run 2 interpolated onto run 1's times over the
        // interval both cover, then graded as runs of one time axis.
        const ResampledPair pair = ResampleOnto(*in.File1, *in.File2);
        // `in` is a mutable copy, so repointing it at the local pair leaves the caller's input
        // alone; the pair outlives RunCompare because both are in this call.
        in.File1 = &pair.File1;
        in.File2 = &pair.File2;
        in.N = pair.File1.Time.size();
        *result = RunCompare(in, options);
        *resampled = ">> time2 resampled onto time1 from " + FormatValueRound(pair.From) + " to " +
                     FormatValueRound(pair.To) + " sec.";
        return !result->Cancelled;
      },
      [this, result, resampled](bool completed, const QString& error) {
        // An error is shown even when the run did not complete; only a completed run changes the
        // model.
        if (!error.isEmpty()) c_.Ask().Message(error);
        if (!completed) return;
        // The log line is copied before the result is moved into the model.
        const std::string line = result->LogLine;
        c_.Publish(c_.Model().ApplyCriteria(std::move(*result)));
        if (!resampled->empty()) c_.AppendLog(QString::fromStdString(*resampled));
        c_.AppendLog(QString::fromStdString(line));
      });
}
