#include "app/plot/ChartView.h"

#include "app/plot/PictureTicker.h"

using trendix::AxisRange;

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

ChartView::ChartView(QWidget* parent) : QCustomPlot(parent) {
  setObjectName("Chart1");
  setBackground(Qt::white);
  setPlottingHint(QCP::phFastPolylines, true);
  setNoAntialiasingOnDrag(true);
  setMinimumSize(200, 150);

  timeTicker_.reset(new PictureTicker(trendix::kPlainAxisFormat));
  timeTicker_->setTickCount(10);
  timeTicker_->setTickStepStrategy(QCPAxisTicker::tssReadability);
  xAxis->setTicker(timeTicker_);
  xAxis->setLabel(QString::fromUtf8("Время, с"));
  StyleAxis(xAxis);
  valueTicker_.reset(new PictureTicker(trendix::kInitialAxisFormat));
  logTicker_.reset(new PictureLogTicker(trendix::kPlainAxisFormat));
  logTicker_->setSubTickCount(8);
  yAxis->setTicker(valueTicker_);
  StyleAxis(yAxis);
  for (QCPAxis* a : {xAxis, yAxis}) a->ticker()->setTickCount(10);
  yAxis->setVisible(false);
  yAxis->setRange(trendix::kOpenAxisMin, trendix::kOpenAxisMax);
  xAxis2->setVisible(false);
  yAxis2->setVisible(false);

  legend->setVisible(false);
  legend->setFont(Font("Courier New", 13, false));
  legend->setIconSize(35, 14);
  legend->setBrush(Qt::white);
  legend->setBorderPen(QPen(QColor(0x80, 0x80, 0x80)));
  axisRect()->insetLayout()->setInsetPlacement(0, QCPLayoutInset::ipFree);

  // Series 0: the time marker; series 1 and 2: the first two curve slots.
  QCPGraph* marker = addGraph();
  marker->setPen(QPen(Qt::red, 1));
  marker->removeFromLegend();
  Series(1)->setPen(QPen(ToQColor(0x000000), 2));
  Series(2)->setPen(QPen(ToQColor(0x0000FF), 2));
  Series(2)->removeFromLegend();
}

QCPGraph* ChartView::Series(int s) {
  while (graphCount() <= s) {
    QCPGraph* g = addGraph();
    g->setPen(QPen(Qt::black, 2));
    g->setLineStyle(QCPGraph::lsLine);
    g->setScatterStyle(QCPScatterStyle::ssNone);
    g->setAdaptiveSampling(true);
    g->removeFromLegend();
  }
  return graph(s);
}

QColor ChartView::ToQColor(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

uint32_t ChartView::FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

void ChartView::SetSeriesColor(int s, uint32_t bgr) {
  QCPGraph* g = Series(s);
  QPen pen = g->pen();
  pen.setColor(ToQColor(bgr));
  g->setPen(pen);
}

uint32_t ChartView::SeriesColorOf(int s) const {
  return s < graphCount() ? FromQColor(graph(s)->pen().color()) : 0;
}

void ChartView::SetSeriesPoints(int s, std::span<const double> x, std::span<const double> y) {
  const size_t n = std::min(x.size(), y.size());
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(n));
  for (size_t k = 0; k < n; ++k) data.append(QCPGraphData(x[k], y[k]));
  Series(s)->data()->set(data, true);
}

void ChartView::ClearSeries(int s) {
  if (s < graphCount()) graph(s)->data()->clear();
}

std::vector<double> ChartView::SeriesValues(int s) const {
  std::vector<double> out;
  if (s >= graphCount()) return out;
  const auto data = graph(s)->data();
  out.reserve(static_cast<size_t>(data->size()));
  for (auto it = data->constBegin(); it != data->constEnd(); ++it) out.push_back(it->value);
  return out;
}

void ChartView::SetSeriesInLegend(int s, bool in) {
  QCPGraph* g = Series(s);
  if (!in) {
    g->removeFromLegend();
    return;
  }
  if (legend->hasItemWithPlottable(g)) return;
  // The legend lists the series in chart order: a curve that takes a freed
  // slot shows up at its slot's line, not at the end.
  std::vector<QCPGraph*> shown;
  for (int i = 0; i < graphCount(); ++i)
    if (i == s || legend->hasItemWithPlottable(graph(i))) shown.push_back(graph(i));
  for (QCPGraph* x : shown) x->removeFromLegend();
  for (QCPGraph* x : shown) x->addToLegend();
}

bool ChartView::SeriesInLegend(int s) const { return s < graphCount() && legend->hasItemWithPlottable(graph(s)); }

void ChartView::SetPenWidth(int s, int width) {
  QCPGraph* g = Series(s);
  QPen pen = g->pen();
  pen.setWidth(width);
  g->setPen(pen);
}

int ChartView::PenWidth(int s) const { return s < graphCount() ? graph(s)->pen().width() : 0; }

void ChartView::ApplyValueRange(const AxisRange& r) {
  yAxis->setRange(r.min, r.max);
  // An inverted (or non-finite) range leaves the axis at the open limits
  // with the label picture it had.
  if (!r.applied) return;
  valueTicker_->SetPicture(r.format);
  valueTicker_->SetIncrement(r.increment);
  logTicker_->SetPicture(r.format);
}

void ChartView::ResetValueAxis() {
  yAxis->setVisible(false);
  yAxis->setLabel(QString());
  yAxis->setRange(trendix::kOpenAxisMin, trendix::kOpenAxisMax);
  valueTicker_->SetIncrement(0);
}

void ChartView::SetValueLog(bool on) {
  if (on == ValueLog()) return;
  if (on) {
    yAxis->setScaleType(QCPAxis::stLogarithmic);
    yAxis->setTicker(logTicker_);
  } else {
    yAxis->setScaleType(QCPAxis::stLinear);
    yAxis->setTicker(valueTicker_);
  }
}

bool ChartView::ValueLog() const { return yAxis->scaleType() == QCPAxis::stLogarithmic; }

void ChartView::SetValueAxisVisible(bool on) { yAxis->setVisible(on); }

std::string ChartView::ValuePicture() const { return valueTicker_->Picture(); }

double ChartView::ValueIncrement() const { return valueTicker_->Increment(); }

QString ChartView::ValueTickLabel(double v) const {
  return QString::fromStdString(trendix::FormatPicture(v, valueTicker_->Picture()));
}

void ChartView::SetTimeRange(double lo, double hi, double increment) {
  xAxis->setRange(lo, hi > lo ? hi : lo + 1);
  timeTicker_->SetIncrement(increment);
}

void ChartView::SetLegendVisible(bool on) {
  legend->setVisible(on);
  if (on) PlaceLegend();
}

void ChartView::PlaceLegend() {
  if (!legend->visible()) return;
  QCPAxisRect* rect = axisRect();
  const QRect area = rect->rect();
  if (area.width() <= 0 || area.height() <= 0) return;
  const QSize size = legend->minimumOuterSizeHint();
  const int w = width();
  int left = legendLeft_;
  // Keep the legend inside the plot area, a per cent of the width off its edges.
  if (left + size.width() > area.right()) left = area.right() - (w + 99) / 100 - size.width();
  if (left < area.left()) left = area.left() + (w + 99) / 100;
  const int top = std::max(area.top() + 4, std::min(legendTop_, area.bottom() - size.height()));
  const QRectF frac((left - area.left()) / double(area.width()), (top - area.top()) / double(area.height()),
                    size.width() / double(area.width()), size.height() / double(area.height()));
  rect->insetLayout()->setInsetRect(0, frac);
}
