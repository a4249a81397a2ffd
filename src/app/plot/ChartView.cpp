/*
 * Wraps a QCustomPlot in a widget that draws what the view model holds and reports the hand's
 * actions as signals instead of changing its own ranges. Render copies styles, points, axes, the
 * difference curve and the legend from a ViewModel for the slots a ViewChange names. RenderPlot
 * draws a detached plot of two series with optional value marks. A long series with sorted X and
 * no marks is kept in an Envelope of min/max buckets, and UpdateEnvelopes redraws it for the
 * current range before each replot. The event filter turns mouse and wheel input on the plot into
 * signals, keyPressEvent maps keys to ChartKey values, and colors cross to the model as BGR
 * integers.
 */
#include "app/plot/ChartView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QTimer>

#include "core/session/DetachedPlot.h"

#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/plot/PictureTicker.h"
#include "core/analysis/AxisRules.h"
#include "core/session/ViewModel.h"

using trendix::ViewChange;
using trendix::ViewModel;

namespace {

// Sizes are set in pixels rather than points.
QFont Font(const char* family, int pixels, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// Styles 0 to 8 pick from the table in order; any other value falls back to a circle.
QCPScatterStyle::ScatterShape Shape(int style) {
  static const QCPScatterStyle::ScatterShape shapes[] = {
      QCPScatterStyle::ssSquare, QCPScatterStyle::ssCircle, QCPScatterStyle::ssTriangle,
      QCPScatterStyle::ssTriangleInverted, QCPScatterStyle::ssPlus, QCPScatterStyle::ssCross,
      QCPScatterStyle::ssStar, QCPScatterStyle::ssDiamond, QCPScatterStyle::ssDot};
  return style >= 0 && style < 9 ? shapes[style] : QCPScatterStyle::ssCircle;
}

// The axis dialog's "Margin" (the labels size): the room the labels get at
// least, as the axis rect's minimum margin on that side. 0 leaves it to the
// labels.
int LabelRoom(int labelSize) { return labelSize > 0 ? labelSize : 0; }

// Each font is set only when it differs, so repeated Renders with the same look leave the axis as
// it is. Tick labels are always bold Tahoma at the look's size.
void ApplyLook(QCPAxis* axis, const trendix::AxisLook& look) {
  QFont title(QString::fromStdString(look.titleFont));
  title.setPointSize(look.titleSize);
  title.setBold(look.titleBold);
  if (axis->labelFont() != title) axis->setLabelFont(title);
  QFont labels(QStringLiteral("Tahoma"));
  labels.setPointSize(look.labelSize);
  labels.setBold(true);
  if (axis->tickLabelFont() != labels) axis->setTickLabelFont(labels);
}

// The starting look of an axis before any model data arrives: a solid cosmetic grid pen (width 0)
// and no sub grid.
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

  // The time and value axes use picture-formatted tickers. The log ticker is kept aside and
  // swapped onto the Y axis when the model asks for a log scale.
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
  // The value axis stays hidden until Render applies the model's axes.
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
  // Inset 0 is the legend. Free placement lets PlaceLegend set its rect as fractions of the plot
  // area.
  plot_->axisRect()->insetLayout()->setInsetPlacement(0, QCPLayoutInset::ipFree);
  // Creates slot 0 up front, so graph(0) exists before the first Render.
  Series(0);

  // yAxis2 carries only the difference curve, which is drawn against the time axis and this second
  // value axis.
  StyleAxis(plot_->yAxis2);
  plot_->yAxis2->setTickLabelColor(ToQColor(0x009900));
  plot_->yAxis2->setLabelColor(ToQColor(0x009900));
  plot_->yAxis2->grid()->setVisible(false);
  difference_ = new QCPCurve(plot_->xAxis, plot_->yAxis2);
  difference_->setObjectName("Difference");
  difference_->setName("2 - 1");
  difference_->setPen(QPen(ToQColor(0x009900), 2));
  difference_->removeFromLegend();
  difference_->setVisible(false);

  // The model owns the ranges: the chart's own drag and wheel stay off.
  plot_->setInteractions(QCP::Interactions());
  plot_->installEventFilter(this);
  plot_->setMouseTracking(true);
  // The widget takes focus and the plot none, so key events reach keyPressEvent here.
  setFocusPolicy(Qt::StrongFocus);
  plot_->setFocusPolicy(Qt::NoFocus);
  band_ = new QRubberBand(QRubberBand::Rectangle, plot_);
  band_->setObjectName("ZoomBand");
  // After a left click, rectangle zoom waits for this timer, so the first press of a double click
  // does not start a band.
  clickTimer_ = new QTimer(this);
  clickTimer_->setObjectName("ClickTimer");
  clickTimer_->setSingleShot(true);
  connect(clickTimer_, &QTimer::timeout, this, [this] {
    setFocus();
    zoomAllowed_ = true;
  });
  // The legend is placed once the plot area of this frame is known.
  connect(plot_, &QCustomPlot::afterLayout, this, &ChartView::PlaceLegend);
  connect(plot_, &QCustomPlot::beforeReplot, this, &ChartView::UpdateEnvelopes);
}

// Adds graphs up to index s with the default look and returns graph s. Graphs are never removed
// here.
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

void ChartView::ApplyAxisLook(QCPAxis* axis, const trendix::AxisLook& look) { ApplyLook(axis, look); }

// The low byte is red, the next green and the third blue, so 0x0000FF gives pure red.
QColor ChartView::ToQColor(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

uint32_t ChartView::FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

void ChartView::Render(const ViewModel& m, const ViewChange& c) {
  // Graphs above the model's slot count are dropped from the end, along with their envelopes, and
  // Series adds missing ones, so graph s always matches model slot s.
  const int slotCount = m.SlotCount();
  while (plot_->graphCount() > slotCount) plot_->removeGraph(plot_->graphCount() - 1);
  if (envelopes_.size() > static_cast<size_t>(slotCount)) envelopes_.resize(static_cast<size_t>(slotCount));
  Series(slotCount - 1);
  for (int s = 0; s < slotCount; ++s) {
    const trendix::CurveStyle& st = m.Style(s);
    QCPGraph* g = plot_->graph(s);
    g->setPen(QPen(ToQColor(st.color), st.width));
    g->setLineStyle(st.lineVisible ? QCPGraph::lsLine : QCPGraph::lsNone);
    g->setVisible(st.lineVisible || st.pointsVisible);
    // "Freq." thins the drawn marks only: the series keeps every point.
    g->setScatterStyle(st.pointsVisible ? QCPScatterStyle(Shape(st.pointStyle), QPen(ToQColor(st.color), 1),
                                                          QBrush(ToQColor(st.pointColor)), 2.0 * st.pointSize)
                                        : QCPScatterStyle(QCPScatterStyle::ssNone));
    // A pointStep of 3 gives a skip of 2, so every third mark is drawn; 0 or 1 give no skip.
    g->setScatterSkip(std::max(0, st.pointStep - 1));
    // Slot 0 is never named, and SyncLegend never lists it.
    if (s > 0 && m.InLegend(s)) g->setName(QString::fromStdString(m.SeriesName(s)));
  }
  // Out-of-range slots are ignored. An empty Y clears the graph and drops its envelope; otherwise
  // X comes from the curve or, when it has none, from its file's time column.
  auto sync = [&](int s) {
    if (s < 0 || s >= slotCount) return;
    const trendix::CurvePoints& p = m.Points(s);
    if (p.y.empty()) {
      plot_->graph(s)->data()->clear();
      if (static_cast<size_t>(s) < envelopes_.size()) envelopes_[static_cast<size_t>(s)].reset();
    }
    else
      SetSeriesPoints(s, p.x.empty() ? std::span<const double>(m.TimeOf(p.file)) : std::span<const double>(p.x), p.y);
  };
  // Only the slots listed in the change are reread, unless allPoints asks for all of them.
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
    // QCPCurve data keyed by index k keep the points in their given order, so X need not rise.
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
  // Scale and ticker are switched only when the log flag differs from the axis' current scale
  // type.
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
  // An empty or reversed time range is drawn as one unit from timeMin, so 5..5 shows 5..6.
  plot_->xAxis->setRange(a.timeMin, a.timeMax > a.timeMin ? a.timeMax : a.timeMin + 1);
  timeTicker_->SetIncrement(a.timeIncrement);
  timeTicker_->SetPicture(a.timePicture);
  plot_->xAxis->setLabel(QString::fromStdString(a.timeTitle));
  ApplyLook(plot_->xAxis, a.timeLook);
  ApplyLook(y, a.valueLook);
  plot_->xAxis->grid()->setVisible(m.options.ShowGrid);
  y->grid()->setVisible(m.options.ShowGrid);
  // The left margin holds the value labels and the bottom margin the time labels.
  plot_->axisRect()->setMinimumMargins(QMargins(LabelRoom(a.valueLabelSize), 0, 0, LabelRoom(a.timeLabelSize)));

  const trendix::LegendState& l = m.legend;
  QFont lf(QString::fromStdString(l.fontName));
  lf.setPointSize(l.fontSize);
  lf.setBold(l.bold);
  // Legend items keep their own font, so each one is reset when the legend font changes.
  if (plot_->legend->font() != lf) {
    plot_->legend->setFont(lf);
    for (int i = 0; i < plot_->legend->itemCount(); ++i)
      if (auto* it = plot_->legend->item(i)) it->setFont(lf);
  }
  if (legendTitle_) {
    legendTitle_->setText(QString::fromStdString(l.titleText));
    legendTitle_->setFont(lf);
  }
  legendLeft_ = l.left;
  legendTop_ = l.top;
  plot_->legend->setVisible(l.visible);
  // Also runs after each layout through afterLayout, since the plot area may move.
  PlaceLegend();
  // A queued replot merges several Renders within one event loop pass into one paint.
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ChartView::RenderPlot(const trendix::DetachedPlot& p) {
  // Slot 0 shows series 0 as marks only, and slot 1 shows series 1 as a line. The line takes the
  // mark color when series 1 is active and red otherwise.
  QCPGraph* points = Series(0);
  QCPGraph* line = Series(1);
  const trendix::PointMarks& marks = p.marks;
  const QColor color = ToQColor(marks.color);
  const int active = p.ActiveSeries();
  points->setLineStyle(QCPGraph::lsNone);
  points->setScatterStyle(QCPScatterStyle(Shape(marks.style), QPen(color), QBrush(color), 2.0 * marks.size));
  points->setPen(QPen(color));
  points->removeFromLegend();
  line->setPen(QPen(active == 1 ? color : QColor(Qt::red), 2));
  line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  line->removeFromLegend();
  points->setVisible(true);
  line->setVisible(true);
  if (p.drawOrder.empty()) {
    SetSeriesPoints(0, p.x0, p.y0);
  } else {
    // A parameter against another: the points by ascending X, straight
    // into the chart's own buffer.
    if (!envelopes_.empty()) envelopes_[0].reset();
    QVector<QCPGraphData> data;
    data.reserve(static_cast<qsizetype>(p.drawOrder.size()));
    for (size_t k : p.drawOrder) data.append(QCPGraphData(p.x0[k], p.y0[k]));
    // Passing true marks the data as already sorted, which the ascending draw order provides.
    points->data()->set(data, true);
  }
  SetSeriesPoints(1, p.x1, p.y1);
  plot_->legend->setVisible(false);
  QCPAxis* x = plot_->xAxis;
  QCPAxis* y = plot_->yAxis;
  x->setLabel(QString::fromStdString(p.xTitle));
  y->setLabel(QString::fromStdString(p.yTitle));
  ApplyLook(x, p.xLook);
  ApplyLook(y, p.yLook);
  plot_->axisRect()->setMinimumMargins(QMargins(LabelRoom(p.yLabelSize), 0, 0, LabelRoom(p.xLabelSize)));
  y->setVisible(true);
  x->setRange(p.xAxis.min, p.xAxis.max);
  y->setRange(p.yAxis.min, p.yAxis.max);
  // An empty axis format falls back to the plain format.
  timeTicker_->SetPicture(p.xAxis.format.empty() ? trendix::kPlainAxisFormat : p.xAxis.format);
  timeTicker_->SetIncrement(p.xAxis.increment);
  valueTicker_->SetPicture(p.yAxis.format.empty() ? trendix::kPlainAxisFormat : p.yAxis.format);
  valueTicker_->SetIncrement(p.yAxis.increment);
  // Value marks: the point index over every n-th point of the active series
  // in view (a few hundred at most, so a long series stays responsive).
  for (QCPItemText* m : marks_) plot_->removeItem(m);
  marks_.clear();
  if (marks.marks) {
    const std::vector<double>& xs = p.ActiveX();
    const std::vector<double>& ys = p.ActiveY();
    const size_t n = std::min(xs.size(), ys.size());
    const size_t every = static_cast<size_t>(std::max(1, marks.every));
    constexpr size_t kMostMarks = 400;
    // With every = 5 and 10000 points, the loop visits indices 0, 5, 10 and so on but stops after
    // 400 labels. Points outside the current ranges are skipped and do not count.
    for (size_t k = 0; k < n && marks_.size() < kMostMarks; k += every) {
      if (!x->range().contains(xs[k]) || !y->range().contains(ys[k])) continue;
      auto* label = new QCPItemText(plot_);
      label->setObjectName("ValueMark");
      label->position->setCoords(xs[k], ys[k]);
      label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      label->setText(QString::number(k));
      label->setFont(Font("Tahoma", 11, false));
      label->setBrush(QColor(255, 255, 225));
      label->setPen(QPen(QColor(0x80, 0x80, 0x80)));
      label->setPadding(QMargins(2, 0, 2, 0));
      label->setClipToAxisRect(true);
      marks_.push_back(label);
    }
  }
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ChartView::SyncLegend(const ViewModel& m) {
  // The legend lists the series in slot order: a curve that takes a freed
  // slot shows up at its slot's line, not at the end.
  QCPLegend* legend = plot_->legend;
  // The wanted order is: an optional title, then the legend slots from 1 up, then the difference
  // curve if shown. The legend is emptied and rebuilt only when the current cells differ from
  // this.
  std::vector<QCPAbstractPlottable*> want;
  for (int s = 1; s < plot_->graphCount(); ++s)
    if (m.InLegend(s)) want.push_back(plot_->graph(s));
  if (difference_->visible()) want.push_back(difference_);
  const bool title = m.legend.titleVisible;
  const size_t first = title ? 1 : 0;
  // The cells in use (a grid counts its empty cells too).
  std::vector<QCPLayoutElement*> now;
  for (int i = 0; i < legend->elementCount(); ++i)
    if (QCPLayoutElement* e = legend->elementAt(i)) now.push_back(e);
  bool same = (legendTitle_ != nullptr) == title && want.size() + first == now.size() &&
              (!title || now[0] == legendTitle_);
  for (size_t i = 0; same && i < want.size(); ++i) {
    auto* item = qobject_cast<QCPPlottableLegendItem*>(now[i + first]);
    same = item && item->plottable() == want[i];
  }
  if (same) return;
  // Removing from the end keeps the indices of unvisited cells valid, and simplify then drops the
  // emptied grid cells.
  for (int i = legend->elementCount() - 1; i >= 0; --i)
    if (legend->elementAt(i)) legend->removeAt(i);
  legend->simplify();
  legendTitle_ = nullptr;
  if (title) {
    legendTitle_ = new QCPTextElement(plot_, QString::fromStdString(m.legend.titleText), legend->font());
    legendTitle_->setObjectName("LegendTitle");
    legend->addElement(legendTitle_);
  }
  for (QCPAbstractPlottable* p : want) p->addToLegend();
}

namespace {

// Curves longer than this are drawn from their envelope.
constexpr size_t kEnvelopeFrom = 200000;
constexpr size_t kBucket = 64;  // records per bucket of the finest level

}  // namespace

// The finest level stores, for each 64-record bucket, the indices of its smallest and largest Y.
// Each further level merges pairs of buckets until 64 or fewer remain: 300000 records give 4688
// buckets, then 2344, 1172, 586, 293, 147, 74 and 37.
void ChartView::BuildEnvelope(Envelope& e) {
  const size_t n = e.y.size();
  e.levels.clear();
  std::vector<std::pair<uint32_t, uint32_t>> level((n + kBucket - 1) / kBucket);
  for (size_t b = 0; b < level.size(); ++b) {
    const size_t from = b * kBucket, to = std::min(n, from + kBucket);
    size_t mn = from, mx = from;
    for (size_t i = from + 1; i < to; ++i) {
      if (e.y[i] < e.y[mn]) mn = i;
      if (e.y[i] > e.y[mx]) mx = i;
    }
    level[b] = {static_cast<uint32_t>(mn), static_cast<uint32_t>(mx)};
  }
  e.levels.push_back(std::move(level));
  while (e.levels.back().size() > 64) {
    const auto& fine = e.levels.back();
    std::vector<std::pair<uint32_t, uint32_t>> coarse((fine.size() + 1) / 2);
    for (size_t b = 0; b < coarse.size(); ++b) {
      auto p = fine[2 * b];
      if (2 * b + 1 < fine.size()) {
        const auto q = fine[2 * b + 1];
        if (e.y[q.first] < e.y[p.first]) p.first = q.first;
        if (e.y[q.second] > e.y[p.second]) p.second = q.second;
      }
      coarse[b] = p;
    }
    e.levels.push_back(std::move(coarse));
  }
  // A width of -1 makes the next DrawEnvelope redraw even without force.
  e.width = -1;
}

void ChartView::DrawEnvelope(int s, bool force) {
  Envelope& e = *envelopes_[static_cast<size_t>(s)];
  const QCPRange r = plot_->xAxis->range();
  const int width = std::max(1, plot_->axisRect()->width());
  // Skipped when the range and plot width are unchanged, unless forced.
  if (!force && e.width == width && e.lo == r.lower && e.hi == r.upper) return;
  e.lo = r.lower;
  e.hi = r.upper;
  e.width = width;
  const size_t n = e.y.size();
  size_t i0 = static_cast<size_t>(std::lower_bound(e.x.begin(), e.x.end(), r.lower) - e.x.begin());
  size_t i1 = static_cast<size_t>(std::upper_bound(e.x.begin(), e.x.end(), r.upper) - e.x.begin());
  i0 = i0 > 0 ? i0 - 1 : 0;  // one record past each edge, so the line reaches it
  i1 = std::min(n, i1 + 1);
  QVector<QCPGraphData> data;
  const size_t shown = i1 > i0 ? i1 - i0 : 0;
  // About two buckets a pixel column; while that is less than a bucket of
  // the finest level, the records themselves.
  const size_t want = shown / (2 * static_cast<size_t>(width));
  // Picks the coarsest level whose bucket is at most want records. With 1,000,000 records on 500
  // px, want is 1000, so the bucket size goes 64, 128, 256, 512 and level 3 is used.
  size_t level = 0, size = kBucket;
  while (level + 1 < e.levels.size() && size * 2 <= want) {
    ++level;
    size *= 2;
  }
  if (want < kBucket) {
    data.reserve(static_cast<qsizetype>(shown));
    for (size_t i = i0; i < i1; ++i) data.append(QCPGraphData(e.x[i], e.y[i]));
  } else {
    const auto& buckets = e.levels[level];
    const size_t b0 = i0 / size, b1 = std::min(buckets.size() - 1, (i1 - 1) / size);
    // The edge buckets reach past the view, so the line leaves it on both sides.
    data.reserve(static_cast<qsizetype>(2 * (b1 - b0 + 1)));
    for (size_t b = b0; b <= b1; ++b) {
      const auto [mn, mx] = buckets[b];
      // Adding min and max in index order keeps X rising within each bucket.
      const uint32_t a = std::min(mn, mx), c = std::max(mn, mx);
      data.append(QCPGraphData(e.x[a], e.y[a]));
      if (c != a) data.append(QCPGraphData(e.x[c], e.y[c]));
    }
  }
  plot_->graph(s)->data()->set(data, true);
}

// Runs before every replot, so pans and zooms redraw long curves without a new Render.
void ChartView::UpdateEnvelopes() {
  for (size_t s = 0; s < envelopes_.size() && static_cast<int>(s) < plot_->graphCount(); ++s)
    if (envelopes_[s]) DrawEnvelope(static_cast<int>(s), false);
}

void ChartView::SetSeriesPoints(int s, std::span<const double> x, std::span<const double> y) {
  // Only the first min(x, y) points are used.
  const size_t n = std::min(x.size(), y.size());
  if (envelopes_.size() <= static_cast<size_t>(s)) envelopes_.resize(static_cast<size_t>(s) + 1);
  // Marks need every point (and "Freq." counts them), so marked curves stay whole.
  if (n >= kEnvelopeFrom && Series(s)->scatterStyle().isNone() &&
      std::is_sorted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n))) {
    auto e = std::make_unique<Envelope>();
    e->x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    e->y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    BuildEnvelope(*e);
    envelopes_[static_cast<size_t>(s)] = std::move(e);
    DrawEnvelope(s, true);
    return;
  }
  envelopes_[static_cast<size_t>(s)].reset();
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(n));
  for (size_t k = 0; k < n; ++k) data.append(QCPGraphData(x[k], y[k]));
  Series(s)->data()->set(data, true);
}

uint32_t ChartView::SeriesColorOf(int s) const {
  // Returns the pen color as BGR, or 0 for a slot past the graphs.
  return s < plot_->graphCount() ? FromQColor(plot_->graph(s)->pen().color()) : 0;
}

std::vector<double> ChartView::SeriesValues(int s) const {
  std::vector<double> out;
  if (s >= plot_->graphCount()) return out;
  // For an enveloped series this returns the full Y copy, not the thinned graph data.
  if (static_cast<size_t>(s) < envelopes_.size() && envelopes_[static_cast<size_t>(s)])
    return envelopes_[static_cast<size_t>(s)]->y;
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
  // The plot re-lays itself out on its own resize; the legend follows then.
  QWidget::resizeEvent(event);
}

QRect ChartView::LegendRect() const {
  if (!plot_->legend->visible()) return {};
  return plot_->legend->outerRect();
}

QPointF ChartView::ValueAt(const QPoint& pixel) const {
  return {plot_->xAxis->pixelToCoord(pixel.x()), plot_->yAxis->pixelToCoord(pixel.y())};
}

ChartView::HitArea ChartView::HitAt(const QPoint& pixel) const {
  // A pixel left of the time minimum and above the value minimum is on the value labels; below the
  // value minimum and right of the time minimum it is on the time labels. The legend, shrunk by
  // one pixel on each side, wins over the plot area, and the lower left corner is None.
  const QPointF v = ValueAt(pixel);
  const double xmin = plot_->xAxis->range().lower, ymin = plot_->yAxis->range().lower;
  if (v.x() < xmin && v.y() > ymin) return HitArea::ValueLabels;
  if (v.x() > xmin && v.y() < ymin) return HitArea::TimeLabels;
  const QRect legend = LegendRect();
  if (legend.isValid() && legend.adjusted(1, 1, -1, -1).contains(pixel)) return HitArea::Legend;
  if (v.x() > xmin && v.y() > ymin) return HitArea::Plot;
  return HitArea::None;
}

namespace {

trendix::KeyMods ModsOf(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier)};
}

}  // namespace

bool ChartView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != plot_) return QWidget::eventFilter(watched, event);
  // Every button event and wheel turn on the plot is consumed. A move with no drag passes through.
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      setFocus();
      pressAt_ = me->pos();
      drag_ = Drag::None;
      if (me->button() == Qt::LeftButton) {
        const QRect legend = LegendRect();
        // A left press on the legend starts a legend drag. Elsewhere in the axis rect it starts a
        // zoom band, but only while zoomAllowed_. A right press starts a pan from the ranges at
        // press time.
        if (legend.isValid() && legend.contains(pressAt_)) {
          drag_ = Drag::Legend;
          legendAt_ = legend.topLeft();
        } else if (zoomAllowed_ && plot_->axisRect()->rect().contains(pressAt_)) {
          drag_ = Drag::Zoom;
          band_->setGeometry(QRect(pressAt_, QSize()));
          band_->show();
        }
      } else if (me->button() == Qt::RightButton) {
        drag_ = Drag::Pan;
        panTime_ = plot_->xAxis->range();
        panValue_ = plot_->yAxis->range();
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint d = me->pos() - pressAt_;
      switch (drag_) {
        case Drag::None:
          // Once the click timer has run out, a plain move allows zooming again.
          if (!clickTimer_->isActive()) zoomAllowed_ = true;
          return false;
        case Drag::Zoom: band_->setGeometry(QRect(pressAt_, me->pos()).normalized()); break;
        case Drag::Pan: {
          const QRect area = plot_->axisRect()->rect();
          if (area.width() <= 0 || area.height() <= 0) break;
          // With a 0..100 time range over 500 px, a 50 px drag to the right gives dx = -10, so the
          // range becomes -10..90. Y is not negated because pixel y grows downward.
          const double dx = -d.x() * panTime_.size() / area.width();
          const double dy = d.y() * panValue_.size() / area.height();
          emit panned({panTime_.lower + dx, panTime_.upper + dx}, {panValue_.lower + dy, panValue_.upper + dy});
          break;
        }
        case Drag::Legend: emit legendDragged(legendAt_.x() + d.x(), legendAt_.y() + d.y()); break;
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      const Drag was = drag_;
      drag_ = Drag::None;
      if (me->button() == Qt::LeftButton) {
        // A click: no rectangle until the double-click time has passed.
        clickTimer_->start(QApplication::doubleClickInterval() + 10);
        zoomAllowed_ = false;
      }
      if (was == Drag::Zoom) {
        band_->hide();
        const QRect r = QRect(pressAt_, me->pos()).normalized();
        // A band of 4 pixels or less in either direction is a click, not a zoom.
        if (r.width() > 4 && r.height() > 4) {
          // Since pixel y grows downward, the bottom left corner holds the smaller value on both
          // axes.
          const QPointF a = ValueAt(r.bottomLeft()), b = ValueAt(r.topRight());
          emit zoomRect({a.x(), b.x()}, {a.y(), b.y()});
        }
      }
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      // A double click cancels any pending zoom band or drag.
      clickTimer_->stop();
      zoomAllowed_ = false;
      drag_ = Drag::None;
      band_->hide();
      setFocus();
      emit doubleClicked(HitAt(me->pos()), ValueAt(me->pos()));
      return true;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(event);
      emit wheelTurned(we->angleDelta().y(), ModsOf(we->modifiers()));
      we->accept();
      return true;
    }
    default: return false;
  }
}

void ChartView::keyPressEvent(QKeyEvent* event) {
  using trendix::ChartKey;
  // Arrows, Home and End always map to a ChartKey. Plus, minus and 0/Insert map only when they
  // come from the keypad; every other key goes to QWidget.
  const bool pad = event->modifiers().testFlag(Qt::KeypadModifier);
  ChartKey key;
  switch (event->key()) {
    case Qt::Key_Left: key = ChartKey::Left; break;
    case Qt::Key_Right: key = ChartKey::Right; break;
    case Qt::Key_Up: key = ChartKey::Up; break;
    case Qt::Key_Down: key = ChartKey::Down; break;
    case Qt::Key_Home: key = ChartKey::Home; break;
    case Qt::Key_End: key = ChartKey::End; break;
    case Qt::Key_Plus: key = ChartKey::NumPlus; break;
    case Qt::Key_Minus: key = ChartKey::NumMinus; break;
    case Qt::Key_0:
    case Qt::Key_Insert:  // numeric 0 without Num Lock
      key = ChartKey::NumZero;
      break;
    default: QWidget::keyPressEvent(event); return;
  }
  if ((key == ChartKey::NumPlus || key == ChartKey::NumMinus || key == ChartKey::NumZero) && !pad) {
    QWidget::keyPressEvent(event);
    return;
  }
  bool handled = false;
  // With the receiver in this thread the connection is direct, so handled is set before emit
  // returns.
  emit keyPressed(key, ModsOf(event->modifiers()), &handled);
  if (handled)
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

void ChartView::PlaceLegend() {
  QCPLegend* legend = plot_->legend;
  if (!legend->visible()) return;
  QCPAxisRect* rect = plot_->axisRect();
  const QRect area = rect->rect();
  if (area.width() <= 0 || area.height() <= 0) return;
  const QSize size = legend->minimumOuterSizeHint();
  const int w = plot_->width();
  // legendLeft_ and legendTop_ are plot pixels. The margin is a per cent of the width rounded up:
  // with an 800 px plot, an area of 60..780 and a 100 px legend at 700, left becomes 780 - 8 - 100
  // = 672.
  int left = legendLeft_;
  // Keep the legend inside the plot area, a per cent of the width off its edges.
  if (left + size.width() > area.right()) left = area.right() - (w + 99) / 100 - size.width();
  if (left < area.left()) left = area.left() + (w + 99) / 100;
  // Top is kept at least 4 px below the area top and no lower than the legend fits.
  const int top = std::max(area.top() + 4, std::min(legendTop_, area.bottom() - size.height()));
  // The inset layout takes the legend rect as fractions of the axis rect, not as pixels.
  const QRectF frac((left - area.left()) / double(area.width()), (top - area.top()) / double(area.height()),
                    size.width() / double(area.width()), size.height() / double(area.height()));
  rect->insetLayout()->setInsetRect(0, frac);
  rect->insetLayout()->update(QCPLayoutElement::upLayout);
}
