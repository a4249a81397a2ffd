/*
 * Shows one DetachedPlot in a top-level window that owns the data and deletes itself on close,
 * emitting closed with its id. The ChartView draws plot_ through Render after every change. The
 * window's event filter sees the mouse on the plot widget: it shows the time of the nearest point
 * of series 0 and records whether a drag went leftwards, so the zoom handler undoes the zoom
 * instead of zooming. The popup's commands act on this window only. Axis and mark dialogs are
 * created on first use, edit copies, and write back only when accepted. Saves go through a
 * SaveFlow with writers for pictures and data.
 */
#include "app/plot/TPlotForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"
#include "app/output/PrintCommands.h"
#include "app/output/SaveFlow.h"
#include "app/plot/ChartImage.h"
#include "app/plot/ChartView.h"
#include "app/plot/TAxisForm.h"
#include "app/plot/TPlotsPointForm.h"
#include "core/session/ViewModel.h"
#include "core/util/NumberFormat.h"

using namespace trendix;

TPlotForm::TPlotForm(AppContext& context, DetachedWindowId id, DetachedPlot plot, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), c_(context), id_(id), plot_(std::move(plot)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(id_.Caption());
  setWindowTitle(id_.Caption());
  setMinimumSize(656, 522);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  chart_ = new ChartView(this);
  layout->addWidget(chart_);
  // The hint is a child of the plot widget, so the pixel positions from its mouse events place it
  // directly.
  hint_ = new QLabel(chart_->Plot());
  hint_->setObjectName("PointHint");
  hint_->setAutoFillBackground(true);
  hint_->setPalette(QToolTip::palette());
  hint_->setAlignment(Qt::AlignCenter);
  hint_->hide();
  // Sees the mouse before the chart does (filters run latest first).
  chart_->Plot()->installEventFilter(this);

  connect(chart_, &ChartView::zoomRect, this, [this](ViewRange t, ViewRange v) {
    // undoDrag_ comes from the latest left press and release seen by eventFilter, so a rectangle
    // drawn right to left undoes the last zoom.
    if (undoDrag_)
      UndoZoom();
    else {
      plot_.Zoom(t.lo, t.hi, v.lo, v.hi);
      Render();
    }
  });
  connect(chart_, &ChartView::panned, this, [this](ViewRange t, ViewRange v) {
    // The dragged ranges become the window's own axis limits as they stand.
    plot_.xAxis.min = t.lo, plot_.xAxis.max = t.hi;
    plot_.yAxis.min = v.lo, plot_.yAxis.max = v.hi;
    Render();
  });
  connect(chart_, &ChartView::doubleClicked, this, [this](ChartView::HitArea area, QPointF) {
    // Labels of the value axis open the Y dialog and labels of the time axis open the X dialog;
    // other areas do nothing.
    if (area == ChartView::HitArea::ValueLabels) AxisDialog(false);
    if (area == ChartView::HitArea::TimeLabels) AxisDialog(true);
  });

  popup_ = new QMenu(this);
  popup_->setObjectName("PlotPopup");
  // Adds a popup action bound to a member command, named so that it can be found by object name.
  auto add = [this](const char* name, const char* text, void (TPlotForm::*slot)()) {
    QAction* a = popup_->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction* x = popup_->addAction("X-Axis Settings...");
  x->setObjectName("XAxisSettings");
  connect(x, &QAction::triggered, this, [this] { AxisDialog(true); });
  QAction* y = popup_->addAction("Y-Axis Settings...");
  y->setObjectName("YAxisSettings");
  connect(y, &QAction::triggered, this, [this] { AxisDialog(false); });
  add("SavePlot", "Save plot...", &TPlotForm::SavePlot);
  add("SaveData", "Save data...", &TPlotForm::SaveData);
  // The window keeps the size the user gives it; the sizes are shown only.
  QMenu* sizes = popup_->addMenu("Plot Size");
  sizes->setObjectName("PlotSizeMenu");
  for (const char* s : {"640 x 480", "800 x 600", "1024 x 768"}) {
    QAction* a = sizes->addAction(s);
    a->setCheckable(true);
    // Only "640 x 480" starts checked and the whole submenu is disabled, so the choice never
    // changes.
    a->setChecked(QString(s) == "640 x 480");
  }
  sizes->menuAction()->setObjectName("PlotSize");
  sizes->menuAction()->setEnabled(false);
  add("LineProperties", "Line Properties...", &TPlotForm::LineProperties);
  add("PrintPlot", "Print...", &TPlotForm::Print);
  add("CopyToClipboard", "Copy to Clipboard", &TPlotForm::CopyToClipboard);
  chart_->Plot()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(chart_->Plot(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(chart_->Plot()->mapToGlobal(at)); });

  // Pictures and tables of this window go through the save flow with
  // writers of their own.
  saves_ = new SaveFlow(c_, this);
  saves_->SetWriter(SaveMode::G, [this](const SaveTarget& t) {
    try {
      QString format = QString::fromStdString(t.Extension).toLower();
      // The writer wants a bare lower-case format, so an extension of ".PNG" becomes "png".
      if (format.startsWith('.')) format.remove(0, 1);
      // The picture is saved at the plot widget's current size; a failure is reported instead of
      // being thrown on.
      chart_image::SaveAs(*chart_->Plot(), QString::fromStdString(t.Path()), format, chart_->Plot()->size());
    } catch (const std::exception& e) {
      c_.Ask().Message(QString::fromStdString(e.what()));
    }
  });
  saves_->SetWriter(SaveMode::D, [this](const SaveTarget& t) {
    // A long series is written on the worker (progress and Cancel under the
    // main chart) from a copy, so the window may close meanwhile.
    auto copy = std::make_shared<const DetachedPlot>(plot_);
    const std::string path = t.Path();
    auto write = [copy, path](const TaskRunner::Progress& progress) { return WriteDataFile(*copy, path, progress); };
    AppContext* c = &c_;
    // When the application is not already busy, the write runs as a task and any error text is
    // shown when it finishes.
    if (!c_.Working()) {
      c_.Tasks().Start("Saving the plot's data", write, [c](bool, const QString& error) {
        if (!error.isEmpty()) c->Ask().Message(error);
      });
      return;
    }
    try {
      // Otherwise the same write runs here, with a progress callback that always returns true and
      // so never asks to stop.
      write([](int) { return true; });
    } catch (const std::exception& e) {
      c_.Ask().Message(QString::fromStdString(e.what()));
    }
  });

  resize(760, 560);
  // Centres the window over the main window when there is one.
  if (mainWindow) move(mainWindow->geometry().center() - rect().center());
  Render();
}

void TPlotForm::Render() { chart_->RenderPlot(plot_); }

void TPlotForm::UndoZoom() {
  plot_.UndoZoom();
  Render();
}

void TPlotForm::ShowPointHint(int index, QPoint at) {
  // An index outside the time series shows nothing and leaves any earlier hint as it was.
  if (index < 0 || static_cast<size_t>(index) >= plot_.tt.size()) return;
  hint_->setText(QString::fromStdString(FormatValueRound(plot_.tt[static_cast<size_t>(index)])));
  // A 100 by 20 box centred 50 pixels left of the point and 25 pixels above it.
  hint_->setGeometry(at.x() - 50, at.y() - 25, 100, 20);
  hint_->show();
  hint_->raise();
}

int TPlotForm::PointAt(QPoint at) const {
  const QCPAxis* x = chart_->Plot()->xAxis;
  const QCPAxis* y = chart_->Plot()->yAxis;
  // Only pairs present in both x0 and y0 are tested.
  const size_t n = std::min(plot_.x0.size(), plot_.y0.size());
  int best = -1;
  double bestDist = 6.0 * 6.0;  // within six pixels
  for (size_t k = 0; k < n; ++k) {
    const double dx = x->coordToPixel(plot_.x0[k]) - at.x(), dy = y->coordToPixel(plot_.y0[k]) - at.y();
    const double d = dx * dx + dy * dy;
    // The limit shrinks to each accepted distance, so the nearest point wins and a later point
    // wins a tie. A point 3 pixels right and 4 down gives 25, within 36, and a point 7 pixels off
    // gives 49 and is not taken.
    if (d <= bestDist) {
      bestDist = d;
      best = static_cast<int>(k);
    }
  }
  return best;
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_->Plot()) {
    switch (event->type()) {
      case QEvent::Leave: hint_->hide(); break;
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) break;
        pressAt_ = me->pos();
        // A new press clears the undo flag, so only the release that follows decides it.
        undoDrag_ = false;
        const int point = PointAt(me->pos());
        if (point >= 0) ShowPointHint(point, me->pos());
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Leftwards means the release lies left of the press; equal x counts as a zoom.
        if (me->button() == Qt::LeftButton) undoDrag_ = me->pos().x() < pressAt_.x();
        break;
      }
      default: break;
    }
  }
  // The base filter does not consume events, so the chart still gets every mouse event.
  return QWidget::eventFilter(watched, event);
}

void TPlotForm::AxisDialog(bool xAxis) {
  // Created once and reused for each later axis dialog of this window.
  if (!axisForm_) axisForm_ = new TAxisForm(c_, this);
  // The dialog works on a model of this window's axes only: the main
  // chart's range and its "view fixed" mark are never touched.
  ViewModel axes;
  plot_.AxesTo(axes.axes);
  axes.options.AxisDivisions = plot_.axisDivisions;
  if (!axisForm_->Run(axes, xAxis)) return;
  // Reached only on OK: the edited limits and divisions replace the window's own.
  plot_.AxesFrom(axes.axes, axes.options.AxisDivisions);
  Render();
}

void TPlotForm::SavePlot() { saves_->Run(SaveMode::G, QString::fromStdString(plot_.SaveName())); }

void TPlotForm::SaveData() { saves_->Run(SaveMode::D, QString::fromStdString(plot_.SaveName())); }

void TPlotForm::LineProperties() {
  if (!pointForm_) pointForm_ = new TPlotsPointForm(c_, this);
  // The dialog edits a copy; Cancel leaves plot_.marks unchanged.
  PointMarks marks = plot_.marks;
  if (!pointForm_->Run(marks)) return;
  plot_.marks = marks;
  Render();
}

void TPlotForm::Print() { PrintChart(c_, *chart_, this); }

void TPlotForm::CopyToClipboard() {
  // The chart at 640 x 480, as a picture and as SVG.
  auto* data = new QMimeData;
  QCustomPlot& plot = *chart_->Plot();
  // The same fixed 640 by 480 size is used for both formats, whatever the window size.
  data->setImageData(plot.toPixmap(640, 480).toImage());
  data->setData("image/svg+xml", chart_image::Render(plot, "svg", QSize(640, 480)));
  // The clipboard takes ownership of the QMimeData.
  QApplication::clipboard()->setMimeData(data);
}

void TPlotForm::closeEvent(QCloseEvent* event) {
  // Emitted before the base handler runs; with WA_DeleteOnClose the window is deleted after
  // closing.
  emit closed(id_);
  QWidget::closeEvent(event);
}
