#include "app/plot/ChartView.h"

#include "core/session/DetachedPlot.h"

#include <QVBoxLayout>

#include "app/plot/PictureTicker.h"
#include "core/analysis/AxisRules.h"
#include "core/session/ViewModel.h"

using trendix::ViewChange;
using trendix::ViewModel;

namespace {

QFont Font(const char* family, int pixels, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void StyleAxis(QCPAxis* axis) {
  axis->setTickLabelFont(Font("Tahoma", 13, true));
  axis->setLabelFont(Font("Times New Roman", 21, true));
  axis->grid()->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::SolidLine));
  axis->grid()->setSubGridVisible(false);
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setObjectName("Chart1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  plot_ = new QCustomPlot(this);
  plot_->setObjectName("Chart1Plot");
  layout->addWidget(plot_);
  plot_->setBackground(Qt::white);
  plot_->setPlottingHint(QCP::phFastPolylines, true);
  plot_->setNoAntialiasingOnDrag(true);
  setMinimumSize(200, 150);

  timeTicker_.reset(new PictureTicker(trendix::kPlainAxisFormat));
  timeTicker_->setTickCount(10);
  timeTicker_->setTickStepStrategy(QCPAxisTicker::tssReadability);
  plot_->xAxis->setTicker(timeTicker_);
  plot_->xAxis->setLabel(QString::fromUtf8("Время, с"));
  StyleAxis(plot_->xAxis);
  valueTicker_.reset(new PictureTicker(trendix::kInitialAxisFormat));
  logTicker_.reset(new PictureLogTicker(trendix::kPlainAxisFormat));
  logTicker_->setSubTickCount(8);
  plot_->yAxis->setTicker(valueTicker_);
  StyleAxis(plot_->yAxis);
  for (QCPAxis* a : {plot_->xAxis, plot_->yAxis}) a->ticker()->setTickCount(10);
  plot_->yAxis->setVisible(false);
  plot_->yAxis->setRange(trendix::kOpenAxisMin, trendix::kOpenAxisMax);
  plot_->xAxis2->setVisible(false);
  plot_->yAxis2->setVisible(false);

  QCPLegend* legend = plot_->legend;
  legend->setVisible(false);
  legend->setFont(Font("Courier New", 13, false));
  legend->setIconSize(35, 14);
  legend->setBrush(Qt::white);
  legend->setBorderPen(QPen(QColor(0x80, 0x80, 0x80)));
  plot_->axisRect()->insetLayout()->setInsetPlacement(0, QCPLayoutInset::ipFree);
  Series(0);

  StyleAxis(plot_->yAxis2);
  plot_->yAxis2->setTickLabelColor(ToQColor(0x009900));
  plot_->yAxis2->setLabelColor(ToQColor(0x009900));
  plot_->yAxis2->grid()->setVisible(false);
  difference_ = new QCPCurve(plot_->xAxis, plot_->yAxis2);
  difference_->setObjectName("Difference");
  difference_->setName("2 - 1");
  difference_->setPen(QPen(ToQColor(0x009900), 1));
  difference_->removeFromLegend();
  difference_->setVisible(false);
}

QCPGraph* ChartView::Series(int s) {
  while (plot_->graphCount() <= s) {
    QCPGraph* g = plot_->addGraph();
    g->setPen(QPen(Qt::black, 2));
    g->setLineStyle(QCPGraph::lsLine);
    g->setScatterStyle(QCPScatterStyle::ssNone);
    g->setAdaptiveSampling(true);
    g->removeFromLegend();
  }
  return plot_->graph(s);
}

QColor ChartView::ToQColor(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

uint32_t ChartView::FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

void ChartView::Render(const ViewModel& m, const ViewChange& c) {
  const int slotCount = m.SlotCount();
  while (plot_->graphCount() > slotCount) plot_->removeGraph(plot_->graphCount() - 1);
  Series(slotCount - 1);
  for (int s = 0; s < slotCount; ++s) {
    const trendix::CurveStyle& st = m.Style(s);
    QCPGraph* g = plot_->graph(s);
    g->setPen(QPen(ToQColor(st.color), st.width));
    g->setVisible(st.lineVisible);
    g->setScatterStyle(st.pointsVisible ? QCPScatterStyle(QCPScatterStyle::ssDisc, st.pointSize)
                                        : QCPScatterStyle(QCPScatterStyle::ssNone));
    if (s > 0 && m.InLegend(s)) g->setName(QString::fromStdString(m.SeriesName(s)));
  }
  auto sync = [&](int s) {
    if (s < 0 || s >= slotCount) return;
    const trendix::CurvePoints& p = m.Points(s);
    if (p.y.empty())
      plot_->graph(s)->data()->clear();
    else
      SetSeriesPoints(s, m.TimeOf(p.file), p.y);
  };
  if (c.allPoints) {
    for (int s = 0; s < slotCount; ++s) sync(s);
  } else {
    for (int s : c.points) sync(s);
  }
  const bool diff = m.ShowDifference && !m.Difference.y.empty();
  difference_->setVisible(diff);
  if (diff) {
    const size_t n = std::min(m.Difference.x.size(), m.Difference.y.size());
    QVector<QCPCurveData> data;
    data.reserve(static_cast<qsizetype>(n));
    for (size_t k = 0; k < n; ++k) data.append(QCPCurveData(double(k), m.Difference.x[k], m.Difference.y[k]));
    difference_->data()->set(data, true);
    const trendix::AxisRange r = trendix::SetAxisRange(m.DifferenceMax, m.DifferenceMin, m.options.AxisDivisions);
    plot_->yAxis2->setRange(r.min, r.max);
    plot_->yAxis2->setLabel("2 - 1");
  } else {
    difference_->data()->clear();
  }
  plot_->yAxis2->setVisible(diff);
  SyncLegend(m);

  const trendix::AxisState& a = m.axes;
  QCPAxis* y = plot_->yAxis;
  if (a.valueLog != ValueLog()) {
    y->setScaleType(a.valueLog ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (a.valueLog)
      y->setTicker(logTicker_);
    else
      y->setTicker(valueTicker_);
  }
  y->setVisible(a.valueVisible);
  y->setLabel(QString::fromStdString(a.valueTitle));
  y->setRange(a.valueMin, a.valueMax);
  valueTicker_->SetPicture(a.valuePicture);
  valueTicker_->SetIncrement(a.valueIncrement);
  logTicker_->SetPicture(a.valuePicture);
  plot_->xAxis->setRange(a.timeMin, a.timeMax > a.timeMin ? a.timeMax : a.timeMin + 1);
  timeTicker_->SetIncrement(a.timeIncrement);

  legendLeft_ = m.legend.left;
  legendTop_ = m.legend.top;
  plot_->legend->setVisible(m.legend.visible);
  PlaceLegend();
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ChartView::RenderPlot(const trendix::DetachedPlot& p) {
  QCPGraph* points = Series(0);
  QCPGraph* line = Series(1);
  points->setLineStyle(QCPGraph::lsNone);
  points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::red), QBrush(Qt::red), 3));
  points->setPen(QPen(Qt::red));
  points->removeFromLegend();
  line->setPen(QPen(Qt::red, 2));
  line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  line->removeFromLegend();
  points->setVisible(true);
  line->setVisible(true);
  SetSeriesPoints(0, p.x0, p.y0);
  SetSeriesPoints(1, p.x1, p.y1);
  plot_->legend->setVisible(false);
  QCPAxis* x = plot_->xAxis;
  QCPAxis* y = plot_->yAxis;
  x->setLabel(QString::fromStdString(p.xTitle));
  y->setLabel(QString::fromStdString(p.yTitle));
  y->setVisible(true);
  x->setRange(p.xAxis.min, p.xAxis.max);
  y->setRange(p.yAxis.min, p.yAxis.max);
  timeTicker_->SetPicture(p.xAxis.format.empty() ? trendix::kPlainAxisFormat : p.xAxis.format);
  timeTicker_->SetIncrement(p.xAxis.increment);
  valueTicker_->SetPicture(p.yAxis.format.empty() ? trendix::kPlainAxisFormat : p.yAxis.format);
  valueTicker_->SetIncrement(p.yAxis.increment);
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ChartView::SyncLegend(const ViewModel& m) {
  // The legend lists the series in slot order: a curve that takes a freed
  // slot shows up at its slot's line, not at the end.
  QCPLegend* legend = plot_->legend;
  std::vector<QCPAbstractPlottable*> want;
  for (int s = 1; s < plot_->graphCount(); ++s)
    if (m.InLegend(s)) want.push_back(plot_->graph(s));
  if (difference_->visible()) want.push_back(difference_);
  bool same = static_cast<int>(want.size()) == legend->itemCount();
  for (size_t i = 0; same && i < want.size(); ++i) {
    auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(static_cast<int>(i)));
    same = item && item->plottable() == want[i];
  }
  if (same) return;
  legend->clearItems();
  for (QCPAbstractPlottable* p : want) p->addToLegend();
}

void ChartView::SetSeriesPoints(int s, std::span<const double> x, std::span<const double> y) {
  const size_t n = std::min(x.size(), y.size());
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(n));
  for (size_t k = 0; k < n; ++k) data.append(QCPGraphData(x[k], y[k]));
  Series(s)->data()->set(data, true);
}

uint32_t ChartView::SeriesColorOf(int s) const {
  return s < plot_->graphCount() ? FromQColor(plot_->graph(s)->pen().color()) : 0;
}

std::vector<double> ChartView::SeriesValues(int s) const {
  std::vector<double> out;
  if (s >= plot_->graphCount()) return out;
  const auto data = plot_->graph(s)->data();
  out.reserve(static_cast<size_t>(data->size()));
  for (auto it = data->constBegin(); it != data->constEnd(); ++it) out.push_back(it->value);
  return out;
}

bool ChartView::SeriesInLegend(int s) const {
  return s < plot_->graphCount() && plot_->legend->hasItemWithPlottable(plot_->graph(s));
}

int ChartView::PenWidth(int s) const { return s < plot_->graphCount() ? plot_->graph(s)->pen().width() : 0; }

bool ChartView::ValueLog() const { return plot_->yAxis->scaleType() == QCPAxis::stLogarithmic; }

std::string ChartView::ValuePicture() const { return valueTicker_->Picture(); }

double ChartView::ValueIncrement() const { return valueTicker_->Increment(); }

QString ChartView::ValueTickLabel(double v) const {
  return QString::fromStdString(trendix::FormatPicture(v, valueTicker_->Picture()));
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceLegend();
}

void ChartView::PlaceLegend() {
  QCPLegend* legend = plot_->legend;
  if (!legend->visible()) return;
  QCPAxisRect* rect = plot_->axisRect();
  const QRect area = rect->rect();
  if (area.width() <= 0 || area.height() <= 0) return;
  const QSize size = legend->minimumOuterSizeHint();
  const int w = plot_->width();
  int left = legendLeft_;
  // Keep the legend inside the plot area, a per cent of the width off its edges.
  if (left + size.width() > area.right()) left = area.right() - (w + 99) / 100 - size.width();
  if (left < area.left()) left = area.left() + (w + 99) / 100;
  const int top = std::max(area.top() + 4, std::min(legendTop_, area.bottom() - size.height()));
  const QRectF frac((left - area.left()) / double(area.width()), (top - area.top()) / double(area.height()),
                    size.width() / double(area.width()), size.height() / double(area.height()));
  rect->insetLayout()->setInsetRect(0, frac);
}
