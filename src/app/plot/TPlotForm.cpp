#include "app/plot/TPlotForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

#include "app/plot/ChartImage.h"
#include "app/plot/ChartView.h"
#include "core/util/NumberFormat.h"

TPlotForm::TPlotForm(DetachedWindowId id, trendix::DetachedPlot plot, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), id_(id), plot_(std::move(plot)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(id_.Caption());
  setWindowTitle(id_.Caption());
  setMinimumSize(656, 522);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  chart_ = new ChartView(this);
  layout->addWidget(chart_);
  hint_ = new QLabel(chart_->Plot());
  hint_->setObjectName("PointHint");
  hint_->setAutoFillBackground(true);
  hint_->setPalette(QToolTip::palette());
  hint_->setAlignment(Qt::AlignCenter);
  hint_->hide();
  chart_->Plot()->installEventFilter(this);
  connect(chart_->Plot(), &QCustomPlot::plottableClick, this,
          [this](QCPAbstractPlottable* p, int index, QMouseEvent* e) {
            if (p == chart_->Plot()->graph(0)) ShowPointHint(index, e->pos());
          });

  popup_ = new QMenu(this);
  popup_->setObjectName("PlotPopup");
  QAction* copy = popup_->addAction("Copy to Clipboard");
  copy->setObjectName("CopyToClipboard");
  connect(copy, &QAction::triggered, this, [this] {
    // The chart at 640 x 480, as a picture and as SVG.
    auto* data = new QMimeData;
    QCustomPlot& plot = *chart_->Plot();
    data->setImageData(plot.toPixmap(640, 480).toImage());
    data->setData("image/svg+xml", chart_image::Render(plot, "svg", QSize(640, 480)));
    QApplication::clipboard()->setMimeData(data);
  });
  chart_->Plot()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(chart_->Plot(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(chart_->Plot()->mapToGlobal(at)); });

  resize(760, 560);
  if (mainWindow) move(mainWindow->geometry().center() - rect().center());
  Render();
}

void TPlotForm::Render() { chart_->RenderPlot(plot_); }

void TPlotForm::UndoZoom() {
  plot_.UndoZoom();
  Render();
}

void TPlotForm::ShowPointHint(int index, QPoint at) {
  if (index < 0) return;
  // The chart draws a cross plot by ascending X: back to the point's time.
  const size_t k = plot_.PointOfDrawn(static_cast<size_t>(index));
  if (k >= plot_.tt.size()) return;
  hint_->setText(QString::fromStdString(trendix::FormatValueRound(plot_.tt[k])));
  hint_->setGeometry(at.x() - 50, at.y() - 25, 100, 20);
  hint_->show();
  hint_->raise();
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_->Plot() && event->type() == QEvent::Leave) hint_->hide();
  return QWidget::eventFilter(watched, event);
}

void TPlotForm::closeEvent(QCloseEvent* event) {
  emit closed(id_);
  QWidget::closeEvent(event);
}
