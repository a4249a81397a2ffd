#pragma once
#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/results/LoadedFile.h"

struct PlotContext;

// Curves on the main chart: plotting and removing one parameter, the compare
// pair, the relative and logarithmic scales and the Y range.
class CurveController : public QObject {
  Q_OBJECT
 public:
  explicit CurveController(PlotContext& context, QObject* parent = nullptr);

  // Plots list row `ichk` in the next free slot. A restored curve gives its
  // slot and colour instead.
  void SeriesPlot(int ichk, int slot = -1, std::optional<uint32_t> color = std::nullopt);
  void RemoveCurve(int row);
  void PlotComparePair(int row);
  void CompareUntick();

  void RelAbsClicked(bool ticked);
  void LogDecClicked(bool ticked);
  // Y range of the drawn curves: PlottedLimits, or the relative band.
  void RangeValueAxis();

  // The values of a column of a loaded file over its records.
  static std::vector<double> ColumnValues(trendix::LoadedFile& file, int column);

 signals:
  // For the value list and the other views that follow the drawn curves.
  void curveAdded(int slot);
  void curveRemoved(int slot);
  void pairShown(int row);
  void pairRemoved();

 private:
  void FillSlot(int slot, bool normalise);
  void ApplyRange(double hi, double lo);

  PlotContext& c_;
};
