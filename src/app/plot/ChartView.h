#pragma once
#include <QWidget>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <qcustomplot.h>

namespace trendix {
class ViewModel;
struct ViewChange;
struct DetachedPlot;
}  // namespace trendix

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

  // A detached plot window's chart: series 0 red circles, series 1 a red
  // line, the legend hidden.
  void RenderPlot(const trendix::DetachedPlot& plot);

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

  static QColor ToQColor(uint32_t bgr);
  static uint32_t FromQColor(const QColor& c);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCPGraph* Series(int s);
  void SetSeriesPoints(int s, std::span<const double> x, std::span<const double> y);
  void SyncLegend(const trendix::ViewModel& model);

  QCustomPlot* plot_ = nullptr;
  QCPCurve* difference_ = nullptr;  // compare: run 2 - run 1 on the right-hand axis
  QSharedPointer<PictureTicker> valueTicker_;
  QSharedPointer<PictureTicker> timeTicker_;
  QSharedPointer<PictureLogTicker> logTicker_;
  int legendLeft_ = 876;
  int legendTop_ = 37;
};
