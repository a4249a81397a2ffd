#pragma once
#include <QWidget>

#include <cstdint>
#include <span>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include <qcustomplot.h>

#include "core/session/Navigation.h"

namespace trendix {
class ViewModel;
struct AxisLook;
struct ViewChange;
struct DetachedPlot;
}  // namespace trendix

class QRubberBand;
class QTimer;

class PictureTicker;
class PictureLogTicker;

// Draws a curve set of the view model on a QCustomPlot: series 0 is the
// time marker, series s >= 1 draws curve slot s. It holds no state of its
// own beyond what QCustomPlot needs to draw; the main window and a detached
// plot window each render their own model with this class.
class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);

  // One sync of the plot with the model, then one queued replot. Points are
  // copied only for the slots the change names.
  void Render(const trendix::ViewModel& model, const trendix::ViewChange& change);

  // A detached plot window's chart: series 0 points (red circles unless
  // the point marks dialog chose others), series 1 a red line, the legend
  // hidden; value marks (the point index) on every n-th point when asked.
  void RenderPlot(const trendix::DetachedPlot& plot);
  int ValueMarkCount() const { return static_cast<int>(marks_.size()); }

  QCustomPlot* Plot() const { return plot_; }

  // What is drawn, for the windows that read it back (and the tests).
  int SeriesCount() const { return plot_->graphCount(); }
  uint32_t SeriesColorOf(int s) const;
  std::vector<double> SeriesValues(int s) const;
  bool SeriesInLegend(int s) const;
  int PenWidth(int s) const;
  bool ValueLog() const;
  std::string ValuePicture() const;
  double ValueIncrement() const;
  QString ValueTickLabel(double v) const;

  // Keeps the legend inside the plot area at its wanted position.
  void PlaceLegend();
  // A chart drawn without a view model (the movie) wants its legend here.
  void SetLegendAt(int left, int top) {
    legendLeft_ = left;
    legendTop_ = top;
    PlaceLegend();
  }
  // The title and label fonts of an axis as the axis dialog sets them.
  static void ApplyAxisLook(QCPAxis* axis, const trendix::AxisLook& look);
  // The legend's bounds in chart pixels (empty while it is hidden).
  QRect LegendRect() const;
  // Axis values at a chart pixel.
  QPointF ValueAt(const QPoint& pixel) const;
  bool ZoomAllowed() const { return zoomAllowed_; }

  // Where a double click landed.
  enum class HitArea { ValueLabels, TimeLabels, Legend, Plot, None };
  HitArea HitAt(const QPoint& pixel) const;

 signals:
  // The user drew a zoom rectangle, dragged with the right button, turned
  // the wheel, double-clicked, dragged the legend or pressed a key. The
  // commands turn them into model commands; nothing here changes a range.
  void zoomRect(trendix::ViewRange time, trendix::ViewRange value);
  void panned(trendix::ViewRange time, trendix::ViewRange value);
  void wheelTurned(int delta, trendix::KeyMods mods);
  void doubleClicked(HitArea area, QPointF at);
  void legendDragged(int left, int top);
  // Return true through `handled` to consume the key.
  void keyPressed(trendix::ChartKey key, trendix::KeyMods mods, bool* handled);

 public:

  static QColor ToQColor(uint32_t bgr);
  static uint32_t FromQColor(const QColor& c);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCPGraph* Series(int s);
  void SetSeriesPoints(int s, std::span<const double> x, std::span<const double> y);
  void SyncLegend(const trendix::ViewModel& model);
  // Long curves are drawn from a min/max envelope of the visible part: each
  // bucket of records keeps its smallest and largest value, so a spike of
  // one record stays visible at every zoom, and a frame costs the pixels,
  // not the records.
  struct Envelope {
    std::vector<double> x, y;
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> levels;  // per level: (min, max) record of each bucket
    double lo = 0, hi = -1;
    int width = -1;
  };
  void BuildEnvelope(Envelope& e);
  void DrawEnvelope(int s, bool force);
  void UpdateEnvelopes();

  QCustomPlot* plot_ = nullptr;
  QCPCurve* difference_ = nullptr;  // compare: run 2 - run 1 on the right-hand axis
  QSharedPointer<PictureTicker> valueTicker_;
  QSharedPointer<PictureTicker> timeTicker_;
  QSharedPointer<PictureLogTicker> logTicker_;
  int legendLeft_ = 876;
  int legendTop_ = 37;

  // Mouse state: the click timer keeps a double click from starting a
  // zoom rectangle.
  enum class Drag { None, Zoom, Pan, Legend };
  Drag drag_ = Drag::None;
  QPoint pressAt_;
  QPoint legendAt_;
  QCPRange panTime_, panValue_;
  QRubberBand* band_ = nullptr;
  QTimer* clickTimer_ = nullptr;
  bool zoomAllowed_ = true;
  QCPTextElement* legendTitle_ = nullptr;
  std::vector<QCPItemText*> marks_;  // value marks of a detached window's chart
  std::vector<std::unique_ptr<Envelope>> envelopes_;  // per series; null: all points given to the chart
};
