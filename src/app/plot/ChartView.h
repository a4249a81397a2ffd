#pragma once
#include <qcustomplot.h>

#include <cstdint>
#include <span>

#include "core/analysis/AxisRules.h"
#include "core/results/Common.h"

class PictureTicker;
class PictureLogTicker;

// The main chart: series 0 is the time marker, series s >= 1 draws curve
// slot s. Wraps the axis rules, the legend and the series bookkeeping so the
// controllers speak in slots, colours and ranges.
class ChartView : public QCustomPlot {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);

  // Series s, created (with the curve pen) when it does not exist yet.
  QCPGraph* Series(int s);
  int SeriesCount() const { return graphCount(); }
  void SetSeriesColor(int s, uint32_t bgr);
  uint32_t SeriesColorOf(int s) const;
  // Replaces the points of a series; the times are ascending.
  void SetSeriesPoints(int s, std::span<const double> x, std::span<const double> y);
  void ClearSeries(int s);
  // The Y values of a series, for refills that work on what is drawn.
  std::vector<double> SeriesValues(int s) const;
  void SetSeriesInLegend(int s, bool in);
  bool SeriesInLegend(int s) const;
  void SetPenWidth(int s, int width);
  int PenWidth(int s) const;

  // The value (left) axis.
  void ApplyValueRange(const trendix::AxisRange& range);
  void ResetValueAxis();
  void SetValueLog(bool on);
  bool ValueLog() const;
  void SetValueAxisVisible(bool on);
  std::string ValuePicture() const;
  double ValueIncrement() const;
  QString ValueTickLabel(double v) const;

  // The time (bottom) axis over [lo, hi] with the given tick increment.
  void SetTimeRange(double lo, double hi, double increment);

  void SetLegendVisible(bool on);
  // Keeps the legend inside the plot area (left/top: its wanted position).
  void PlaceLegend();
  int LegendLeft() const { return legendLeft_; }
  int LegendTop() const { return legendTop_; }

  static QColor ToQColor(uint32_t bgr);
  static uint32_t FromQColor(const QColor& c);

 private:
  QSharedPointer<PictureTicker> valueTicker_;
  QSharedPointer<PictureTicker> timeTicker_;
  QSharedPointer<PictureLogTicker> logTicker_;
  int legendLeft_ = 876;
  int legendTop_ = 37;
};
