/*
 * Keeps the main chart's curves, the session's slot table and the parameter panel in step.
 * SeriesPlot and RemoveCurve add and drop one column in a slot of List.SlotPar, where -1 marks a
 * free slot, and keep CurveCount, the log switch and the Y range consistent. PlotComparePair and
 * CompareUntick do the same for the two slots of a compare pair. Column values come through
 * ColumnValues, which also fills the stored limits of columns read on demand, and every Y range
 * reaches the chart through ApplyRange.
 */
#include "app/plot/CurveController.h"

#include <QLabel>

#include "core/analysis/AxisRules.h"
#include "app/plot/ChartView.h"
#include "app/plot/ParameterPanel.h"
#include "app/plot/PlotContext.h"
#include "core/session/CurveSlots.h"
#include "core/util/NumberFormat.h"

using namespace trendix;

CurveController::CurveController(PlotContext& context, QObject* parent) : QObject(parent), c_(context) {}

std::vector<double> CurveController::ColumnValues(LoadedFile& file, int column) {
  // One value per time record; ReadColumnOf fills the buffer in place.
  std::vector<double> values(file.Time.size());
  ReadColumnOf(file, column, values);
  if (!file.InMemory()) {
    // Columns read on demand get their limits when they are first drawn.
    BufferLimits(values, file.ParMin[static_cast<size_t>(column)], file.ParMax[static_cast<size_t>(column)]);
  }
  return values;
}

void CurveController::ApplyRange(double hi, double lo) {
  c_.chart->ApplyValueRange(SetAxisRange(hi, lo, c_.options->AxisDivisions));
}

void CurveController::RangeValueAxis() {
  SessionData& s = *c_.session;
  // On the relative scale in single-file mode the range is a fixed band: 0 to 1.05 for the ZeroOne
  // interval, -1.05 to 1.05 otherwise, whatever the curves hold.
  if (c_.curves.RelScale && !s.CompareMode) {
    ApplyRange(1.05, c_.options->RelScale == RelScaleInterval::ZeroOne ? 0.0 : -1.05);
    return;
  }
  double lo = 0, hi = 0;
  if (s.CompareMode) {
    const int c1 = s.List.SlotPar[1], c2 = s.List.SlotPar[2];
    // Unless both compare slots are filled, the range is left unchanged.
    if (c1 < 0 || c2 < 0) return;
    // The compare range covers both files: limits of 2..9 and -1..5 give -1..9.
    lo = std::min(s.File1.ParMin[static_cast<size_t>(c1)], s.File2.ParMin[static_cast<size_t>(c2)]);
    hi = std::max(s.File1.ParMax[static_cast<size_t>(c1)], s.File2.ParMax[static_cast<size_t>(c2)]);
  } else {
    PlottedLimits(s.List.SlotPar, c_.curves.CurveCount, s.File1.ParMin, s.File1.ParMax, lo, hi);
  }
  ApplyRange(hi, lo);
}

void CurveController::SeriesPlot(int ichk, int slot, std::optional<uint32_t> color) {
  SessionData& s = *c_.session;
  CurveState& cs = c_.curves;
  LoadedFile& f = s.File1;
  const int col = s.List.RowPar1[static_cast<size_t>(ichk)];
  // The column comes first so that its limits are known to the log rule
  // also when it is read on demand.
  std::vector<double> values = ColumnValues(f, col);
  const double lo = f.ParMin[static_cast<size_t>(col)];
  const double hi = f.ParMax[static_cast<size_t>(col)];

  cs.ClickRow = ichk;
  cs.CurveCount += 1;
  // On the absolute scale the new column's minimum decides log: a minimum of zero or below turns
  // log off and forbids it, and a positive minimum on the first curve allows it again.
  if (!cs.RelScale) {
    if (cs.LogDecAllowed && lo <= 0) {
      cs.LogDecAllowed = false;
      cs.LogScale = false;
      c_.chart->SetValueLog(false);
    } else if (!cs.LogDecAllowed && cs.CurveCount == 1 && lo > 0) {
      cs.LogDecAllowed = true;
    }
  }
  // CurveCount has already been raised, so series n is created and, when no colour is given,
  // coloured by the count, while the points and name below go to CurSlot.
  const int n = cs.CurveCount;
  c_.chart->Series(n);
  if (!color) c_.chart->SetSeriesColor(n, SeriesColor(n, cs.CurveColors, c_.rng));

  // A restored curve keeps its given slot; otherwise FindSlot with -1 picks a slot holding -1,
  // that is, a free one.
  cs.CurSlot = slot > 0 ? slot : FindSlot(s.List.SlotPar, -1);
  s.List.SlotPar[static_cast<size_t>(cs.CurSlot)] = col;
  if (color) c_.chart->SetSeriesColor(cs.CurSlot, *color);
  c_.chart->SetSeriesInLegend(cs.CurSlot, true);

  // The plotted values replace the read ones in place: one buffer per curve.
  PlotValues(values, lo, hi, cs.RelScale, c_.options->RelScale, s.List.ParScale[static_cast<size_t>(col)], values);
  c_.chart->SetSeriesPoints(cs.CurSlot, f.Time, values);
  c_.chart->Series(cs.CurSlot)->setName(QString::fromStdString(s.Cat1.ParName[static_cast<size_t>(col)]));

  // A fixed view keeps its current Y range.
  if (!cs.ViewFixed) RangeValueAxis();
  c_.panel->SetRowColor(ichk, c_.chart->SeriesColorOf(cs.CurSlot));
  c_.panel->SetRowTicked(ichk, true);
  c_.panel->SelectRow(ichk);
  emit curveAdded(cs.CurSlot);
}

void CurveController::RemoveCurve(int row) {
  SessionData& s = *c_.session;
  CurveState& cs = c_.curves;
  LoadedFile& f = s.File1;
  const int col = s.List.RowPar1[static_cast<size_t>(row)];
  // If the row's column is in no slot, the curve is not drawn and nothing changes.
  const int slot = FindSlot(s.List.SlotPar, col);
  if (slot < 0) return;
  QCPGraph* g = c_.chart->Series(slot);
  // The series is made visible again before it is cleared, so a later curve in this slot starts
  // out shown.
  g->setVisible(true);
  c_.chart->ClearSeries(slot);
  c_.chart->SetSeriesInLegend(slot, false);

  // The stored limits leave the column's rescale with it.
  ScaleStruct& sc = s.List.ParScale[static_cast<size_t>(col)];
  double& mn = f.ParMin[static_cast<size_t>(col)];
  double& mx = f.ParMax[static_cast<size_t>(col)];
  // The stored limits are mapped back through the rescale; with base 10 and amp 2, a limit of 30
  // becomes (30 - 10) / 2 = 10. With a zero amp they stay as stored, and then the scale is reset.
  if (sc.amp != 0) {
    mn = (mn - sc.base) / sc.amp;
    mx = (mx - sc.base) / sc.amp;
  }
  sc = ScaleStruct{};
  s.List.SlotPar[static_cast<size_t>(slot)] = -1;
  cs.CurveCount -= 1;
  emit curveRemoved(slot);
  c_.panel->SetRowColor(row, 0);
  c_.panel->SetRowTicked(row, false);
  c_.panel->SelectRow(row);

  // While curves remain, log is allowed again unless a remaining plotted column has a minimum of
  // zero or below. Removing the last curve resets the value axis and releases the fixed view.
  if (cs.CurveCount > 0) {
    cs.LogDecAllowed = true;
    for (int r : CollectPlottedRows(s.List.SlotPar, cs.CurveCount, s.List.RowPar1)) {
      // Negative entries from CollectPlottedRows are skipped.
      if (r < 0) continue;
      if (f.ParMin[static_cast<size_t>(s.List.RowPar1[static_cast<size_t>(r)])] <= 0) {
        cs.LogDecAllowed = false;
        c_.chart->SetValueLog(false);
      }
    }
    if (!cs.ViewFixed && !cs.RelScale) RangeValueAxis();
  } else {
    c_.chart->SetValueLog(false);
    cs.LogDecAllowed = false;
    cs.LogScale = false;
    c_.chart->ResetValueAxis();
    cs.ViewFixed = false;
  }
}

void CurveController::PlotComparePair(int row) {
  SessionData& s = *c_.session;
  CurveState& cs = c_.curves;
  const int c1 = s.List.RowPar1[static_cast<size_t>(row)];
  const int c2 = s.List.RowPar2[static_cast<size_t>(row)];
  // Both columns are read before anything changes, so a failed read leaves the view as it was.
  const std::vector<double> v1 = ColumnValues(s.File1, c1);
  const std::vector<double> v2 = ColumnValues(s.File2, c2);
  cs.ClickRow = row;
  // A pair always fills slots 1 and 2: file 1's column in slot 1 and file 2's in slot 2.
  cs.CurveCount = 2;
  s.List.SlotPar[1] = c1;
  s.List.SlotPar[2] = c2;
  // Only the pair's row stays enabled while the pair is shown; CompareUntick enables every row
  // again.
  for (int r = 0; r < c_.panel->RowCount(); ++r) c_.panel->SetRowEnabled(r, r == row);
  c_.chart->ClearSeries(1);
  c_.chart->ClearSeries(2);

  c_.chart->yAxis->setLabel(QString::fromStdString(s.Cat1.ParName[static_cast<size_t>(c1)]));
  c_.chart->Series(1)->setName(c_.fileName1);
  c_.chart->Series(2)->setName(c_.fileName2);
  c_.chart->SetSeriesInLegend(1, true);
  c_.chart->SetSeriesInLegend(2, true);
  RangeValueAxis();
  c_.chart->SetSeriesPoints(1, s.File1.Time, v1);
  c_.chart->SetSeriesPoints(2, s.File2.Time, v2);
  // Log becomes allowed only when both columns' minimums are positive; otherwise the flag keeps
  // its earlier value.
  if (s.File1.ParMin[static_cast<size_t>(c1)] > 0 && s.File2.ParMin[static_cast<size_t>(c2)] > 0)
    cs.LogDecAllowed = true;
  // The criteria line needs the third panel, a criteria result and c1 inside the RMS results. Both
  // values are rounded to three decimals, so 12.34567 shows as 12.346.
  if (c_.panel3 && s.Criteria && static_cast<size_t>(c1) < s.Criteria->RmsResult.size()) {
    auto round3 = [](double x) { return QString::fromStdString(FormatGeneral(std::nearbyint(x * 1000) / 1000)); };
    c_.panel3->setText("RMS=" + round3(s.Criteria->RmsResult[static_cast<size_t>(c1)]) + "%   FFT=" +
                       round3(s.Criteria->FftResult[static_cast<size_t>(c1)]));
    c_.panel3->show();
  }
  c_.panel->SetRowTicked(row, true);
  c_.panel->SelectRow(row);
  emit pairShown(row);
}

void CurveController::CompareUntick() {
  SessionData& s = *c_.session;
  CurveState& cs = c_.curves;
  // Both pair slots are shown again, cleared, dropped from the legend and freed.
  for (int slot : {1, 2}) {
    c_.chart->Series(slot)->setVisible(true);
    c_.chart->ClearSeries(slot);
    c_.chart->SetSeriesInLegend(slot, false);
    s.List.SlotPar[static_cast<size_t>(slot)] = -1;
  }
  cs.CurSlot = 0;
  cs.CurveCount = 0;
  for (int r = 0; r < c_.panel->RowCount(); ++r) {
    c_.panel->SetRowEnabled(r, true);
    c_.panel->SetRowTicked(r, false);
  }
  c_.chart->SetValueLog(false);
  c_.chart->ResetValueAxis();
  cs.LogDecAllowed = false;
  cs.LogScale = false;
  cs.ViewFixed = false;
  if (c_.panel3) c_.panel3->hide();
  emit pairRemoved();
}

void CurveController::FillSlot(int slot, bool normalise) {
  SessionData& s = *c_.session;
  const int col = s.List.SlotPar[static_cast<size_t>(slot)];
  std::vector<double> ys = ColumnValues(s.File1, col);
  // PlotValues runs with the relative mapping off, so only the column's rescale applies; normalise
  // then maps the values to the chosen relative interval.
  PlotValues(ys, 0, 1, false, RelScaleInterval::ZeroOne, s.List.ParScale[static_cast<size_t>(col)], ys);
  if (normalise) NormaliseSeries(ys, c_.options->RelScale);
  c_.chart->SetSeriesPoints(slot, s.File1.Time, ys);
}

void CurveController::RelAbsClicked(bool ticked) {
  SessionData* s = c_.session;
  CurveState& cs = c_.curves;
  cs.RelScale = ticked;
  // The flag is stored even without a session or in compare mode, where nothing is redrawn.
  if (!s || s->CompareMode) return;
  const auto& slotPar = s->List.SlotPar;
  int seen = 0;
  // The walk starts at slot 1, since slot 0 is the time marker, and stops after CurveCount filled
  // slots.
  for (size_t slot = 1; slot < slotPar.size() && seen < cs.CurveCount; ++slot) {
    if (slotPar[slot] < 0) continue;
    ++seen;
    FillSlot(static_cast<int>(slot), ticked);
  }
  if (ticked) {
    if (cs.CurveCount > 0) RangeValueAxis();
    c_.chart->SetValueLog(false);
    cs.LogScale = false;
  } else {
    double lo = 0, hi = 0;
    PlottedLimits(slotPar, cs.CurveCount, s->File1.ParMin, s->File1.ParMax, lo, hi);
    if (cs.CurveCount > 0) ApplyRange(hi, lo);
    // Back on the absolute scale, log is allowed when the lowest plotted value is zero or above.
    cs.LogDecAllowed = lo >= 0;
  }
}

void CurveController::LogDecClicked(bool ticked) {
  // This only stores the switch and sets the chart's axis; LogDecAllowed is not checked here.
  c_.curves.LogScale = ticked;
  c_.chart->SetValueLog(ticked);
}
