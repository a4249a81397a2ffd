/*
 * Turns the parameter list's user events into curve work. Ticks go through TickHandler to the
 * curve controller, which plots or removes curves, while this class keeps the panel's ticks,
 * colours and selection in step with the session's slot table. RebuildList redraws the rows from
 * the session's column maps after a sort change. UncheckAll empties every slot and undoes the
 * stored rescale of the limits. A click on a ticked row blinks its curve through a single-shot
 * timer, and ticks, rebuilds and unchecks end with viewChanged.
 */
#include "app/plot/ListController.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "app/plot/ChartView.h"
#include "app/plot/CurveController.h"
#include "app/plot/ParameterPanel.h"
#include "app/plot/PlotContext.h"
#include "core/session/CurveSlots.h"

using namespace trendix;

ListController::ListController(PlotContext& context, CurveController& curves, QObject* parent)
    : QObject(parent), c_(context), curves_(curves) {
  // Single-shot, so BlinkTick decides whether another step follows and restarts the timer itself.
  blink_.setSingleShot(true);
  connect(&blink_, &QTimer::timeout, this, &ListController::BlinkTick);
}

void ListController::TickHandler(int row, bool ticked) {
  SessionData* s = c_.session;
  // A row outside the session's list is dropped before anything touches the chart.
  if (!s || row < 0 || row >= s->ListCount()) return;
  // Recorded before plotting; UncheckAll later reselects this row from ClickRow.
  c_.curves.ClickRow = row;
  try {
    if (ticked) {
      c_.chart->SetLegendVisible(true);
      c_.chart->SetValueAxisVisible(true);
      // The wait cursor is pushed only on a tick, where a column may have to be read first.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      if (s->CompareMode)
        curves_.PlotComparePair(row);
      else
        curves_.SeriesPlot(row);
      QApplication::restoreOverrideCursor();
    } else if (s->CompareMode) {
      curves_.CompareUntick();
    } else {
      curves_.RemoveCurve(row);
    }
  } catch (const std::exception& e) {
    // A throw from a tick's plot call skips the restore above, so the cursor is popped here. The
    // row's box is unticked because no curve was added.
    QApplication::restoreOverrideCursor();
    c_.panel->SetRowTicked(row, false);
    // Without a curve the value axis goes back to hidden, not to its open limits.
    if (c_.curves.CurveCount == 0) c_.chart->ResetValueAxis();
    emit columnError(QString::fromStdString(e.what()));
  }
  // Runs after success and failure alike: an untick or a failed tick can leave the legend with no
  // items, and an empty legend is hidden.
  if (c_.chart->legend->itemCount() == 0) c_.chart->SetLegendVisible(false);
  // The legend is kept inside the plot area as it was laid out last time.
  c_.chart->PlaceLegend();
  c_.chart->replot();
  emit viewChanged();
}

void ListController::RowClicked(int row) {
  SessionData* s = c_.session;
  if (!s || row < 0 || row >= s->ListCount() || !c_.panel->RowTicked(row)) return;
  CurveState& cs = c_.curves;
  StopBlink();
  // The slot is looked up by the clicked row's file-1 column; a slot of 0 or below starts no
  // blink.
  cs.BlinkSlot = FindSlot(s->List.SlotPar, s->List.RowPar1[static_cast<size_t>(row)]);
  cs.BlinkCount = 0;
  if (c_.options->PlotBlink && cs.BlinkSlot > 0) blink_.start(100);
}

void ListController::StopBlink() {
  const int slot = c_.curves.BlinkSlot;
  // A blink cut short would leave its curve at the thin width.
  if (blink_.isActive() && slot > 0 && slot < c_.chart->SeriesCount()) {
    c_.chart->SetPenWidth(slot, 2);
    c_.chart->replot(QCustomPlot::rpQueuedReplot);
  }
  blink_.stop();
}

void ListController::BlinkTick() {
  CurveState& cs = c_.curves;
  // Trace: counts 1 and 3 draw the curve at width 1, counts 2 and 4 at width 2. After the fourth
  // step the timer is not restarted, so a blink is two flashes over about 400 ms and ends at the
  // normal width.
  cs.BlinkCount += 1;
  // Checked against the chart on every step, since series may have been removed while the blink
  // ran.
  if (cs.BlinkSlot > 0 && cs.BlinkSlot < c_.chart->SeriesCount()) {
    c_.chart->SetPenWidth(cs.BlinkSlot, cs.BlinkCount % 2 == 1 ? 1 : 2);
    c_.chart->replot(QCustomPlot::rpQueuedReplot);
  }
  if (cs.BlinkCount < 4) blink_.start(100);
}

void ListController::RowDoubleClicked(int row) {
  if (!c_.session || row < 0) return;
  c_.curves.ClickRow = row;
  c_.panel->SelectRow(row);
  // Only the PlotAndUncheckAll setting plots; any other setting just selects the row.
  if (c_.options->CheckListDoubleClick != DoubleClickAction::PlotAndUncheckAll) {
    emit viewChanged();  // the project mark, as for every double click
    return;
  }
  // Clearing first makes the double-clicked row the only curve. The box is ticked before
  // TickHandler so the panel already agrees on success, and TickHandler unticks it again if the
  // plot throws.
  UncheckAll();
  c_.panel->SetRowTicked(row, true);
  TickHandler(row, true);
}

void ListController::EnterPressed() {
  SessionData* s = c_.session;
  const int row = c_.panel->SelectedRow();
  if (!s || c_.panel->RowCount() == 0 || row < 0) return;
  if (!s->CompareMode) {
    // Outside compare mode Enter toggles the selected row's tick.
    const bool ticked = !c_.panel->RowTicked(row);
    c_.panel->SetRowTicked(row, ticked);
    TickHandler(row, ticked);
    return;
  }
  // Compare: Enter always shows the selected row's pair.
  c_.curves.ClickRow = row;
  UncheckAll();
  c_.panel->SetRowTicked(row, true);
  TickHandler(row, true);
  // Selected again after the plot, so the list ends on the row Enter acted on.
  c_.panel->SelectRow(row);
}

void ListController::RowPressed(int row, Qt::MouseButton) {
  // MouseRow is -1 for a press outside any row; the selection moves only for a real row.
  c_.curves.MouseRow = row;
  if (row >= 0) c_.panel->SelectRow(row);
  // The list's popup commands come with the rescale, line and copy dialogs.
}

void ListController::RebuildList() {
  SessionData* s = c_.session;
  if (!s) return;
  const bool abc = c_.panel->SortAbc()->isChecked();
  ListState& l = s->List;
  const ListMaps& m = s->Maps;
  // RowPar1 maps each list row to its file-1 column, in ABC or native order.
  l.RowPar1 = abc ? m.ListPar1 : m.NativePar1;
  if (s->CompareMode) {
    // File order keeps the name pairs: each file-1 column with its partner.
    l.RowPar2 = m.ListPar2;
    if (!abc) {
      for (size_t r = 0; r < l.RowPar1.size(); ++r)
        l.RowPar2[r] = m.ListPar2[static_cast<size_t>(RowOfColumn(m.ListPar1, l.RowPar1[r]))];
    }
  }
  // A compare pair counts as one plotted row, whatever CurveCount holds.
  const int count = s->CompareMode ? (c_.curves.CurveCount > 0 ? 1 : 0) : c_.curves.CurveCount;
  const IntArray plotted = CollectPlottedRows(l.SlotPar, count, l.RowPar1);
  // The rows are recreated from the session, so their ticks, colours and enabled state are set
  // again below.
  c_.panel->ClearRows();
  for (int col : l.RowPar1)
    c_.panel->AddRow(QString::fromStdString(s->Cat1.ParName[static_cast<size_t>(col)]),
                     l.ParColor[static_cast<size_t>(col)]);
  if (!s->CompareMode) {
    int seen = 0;
    // Walks the used slots upward and pairs the n-th used slot with the n-th entry of plotted,
    // stopping after CurveCount of them. Each row takes its series colour, and the selection ends
    // on the last one.
    for (size_t slot = 1; slot < l.SlotPar.size() && seen < c_.curves.CurveCount; ++slot) {
      if (l.SlotPar[slot] < 0) continue;
      const int row = plotted[static_cast<size_t>(seen++)];
      c_.panel->SetRowColor(row, c_.chart->SeriesColorOf(static_cast<int>(slot)));
      c_.panel->SetRowTicked(row, true);
      c_.panel->SelectRow(row);
    }
  } else if (!plotted.empty()) {
    const int row = plotted.front();
    // While a pair is shown, only its row stays enabled.
    for (int r = 0; r < c_.panel->RowCount(); ++r) c_.panel->SetRowEnabled(r, r == row);
    c_.panel->SetRowTicked(row, true);
    c_.panel->SelectRow(row);
  }
  emit viewChanged();
}

void ListController::UncheckAll() {
  SessionData* s = c_.session;
  if (!s) return;
  CurveState& cs = c_.curves;
  ChartView* chart = c_.chart;
  // Stopped before the series are cleared, so no later timer step alters a cleared series.
  StopBlink();
  // Slot 0 is emptied here and kept out of the loop below, so its visibility and legend entry are
  // left as they are.
  chart->ClearSeries(0);
  // Every series leaves the legend, so an open legend would be an empty box.
  chart->SetLegendVisible(false);
  for (int slot = 1; slot < chart->SeriesCount(); ++slot) {
    // Visibility is restored on each emptied slot, so no slot stays hidden for the next plot.
    chart->Series(slot)->setVisible(true);
    chart->ClearSeries(slot);
    chart->SetSeriesInLegend(slot, false);
  }
  if (s->CompareMode) {
    for (int r = 0; r < c_.panel->RowCount(); ++r) {
      c_.panel->SetRowEnabled(r, true);
      c_.panel->SetRowTicked(r, false);
    }
    // The compare pair's slots 1 and 2 are freed.
    s->List.SlotPar[1] = s->List.SlotPar[2] = -1;
  } else {
    for (int row : CollectPlottedRows(s->List.SlotPar, cs.CurveCount, s->List.RowPar1)) {
      if (row < 0) continue;
      c_.panel->SetRowTicked(row, false);
      c_.panel->SetRowColor(row, 0);
      const int col = s->List.RowPar1[static_cast<size_t>(row)];
      // Stored limits leave a rescale as they do on a single untick.
      const ScaleStruct sc = s->List.ParScale[static_cast<size_t>(col)];
      // Undoes the rescale of the stored limits. Example: base 10 and amp 2 turn a stored minimum
      // of 30 back to 10. A zero amp is skipped, which avoids a division by zero.
      if (sc.amp != 0) {
        s->File1.ParMin[static_cast<size_t>(col)] = (s->File1.ParMin[static_cast<size_t>(col)] - sc.base) / sc.amp;
        s->File1.ParMax[static_cast<size_t>(col)] = (s->File1.ParMax[static_cast<size_t>(col)] - sc.base) / sc.amp;
      }
      s->List.SlotPar[static_cast<size_t>(FindSlot(s->List.SlotPar, col))] = -1;
    }
    if (cs.ClickRow >= 0) c_.panel->SelectRow(cs.ClickRow);
  }
  cs.CurveCount = 0;
  cs.CurSlot = 0;
  cs.BlinkSlot = 1;
  // The scales are reset only after the limits above were unscaled with them; in the other order
  // the stored limits would keep the rescale.
  for (ScaleStruct& sc : s->List.ParScale) sc = ScaleStruct{};
  cs.LogScale = false;
  cs.LogDecAllowed = false;
  chart->SetValueLog(false);
  chart->ResetValueAxis();
  cs.ViewFixed = false;
  if (c_.panel3) c_.panel3->hide();
  chart->replot();
  emit viewChanged();
}

void ListController::SelectFound(const QString& text) {
  SessionData* s = c_.session;
  if (!s) return;
  // FindRow searches the names in ABC order and gives an index into ListPar1. RowOfColumn then
  // maps that column to its row in the current order, which differs when Sort ABC is off.
  const int p = FindRow(s->Cat1.ParName, s->Maps.ListPar1, text.toStdString());
  if (p < 0 || p >= s->ListCount()) return;
  const int row = RowOfColumn(s->List.RowPar1, s->Maps.ListPar1[static_cast<size_t>(p)]);
  if (row >= 0) {
    c_.panel->SelectRow(row);
    c_.panel->CheckListBox1()->scrollToItem(c_.panel->CheckListBox1()->item(row));
  }
}

void ListController::FindChanged(const QString& text) { SelectFound(text); }

void ListController::FindEntered() {
  // Focus moves to the list so the arrow keys step on from the found row.
  SelectFound(c_.panel->Edit1()->text());
  c_.panel->CheckListBox1()->setFocus();
}
