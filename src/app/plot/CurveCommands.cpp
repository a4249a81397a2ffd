/*
 * Turns the parameter list's and scale switches' events into view model calls, and publishes the
 * change each one returns. The single-shot blink timer drives a blink. Starting one arms the timer
 * for 100 ms, and each BlinkTick asks the model for one step. The timer is rearmed only while the
 * model reports more steps, and commands that start a new blink or change the drawn set stop it
 * first.
 */
#include "app/plot/CurveCommands.h"

#include <QApplication>

#include "app/main/AppContext.h"

using namespace trendix;

CurveCommands::CurveCommands(AppContext& context, QObject* parent) : QObject(parent), c_(context) {
  blink_ = new QTimer(this);
  blink_->setObjectName("BlinkTimer");
  blink_->setSingleShot(true);
  connect(blink_, &QTimer::timeout, this, &CurveCommands::BlinkTick);
}

void CurveCommands::TickRow(int row, bool ticked) {
  // The wait cursor is shown only while a tick is applied; an untick runs without it.
  if (ticked) QApplication::setOverrideCursor(Qt::WaitCursor);
  const ViewChange change = c_.Model().TickRow(row, ticked);
  if (ticked) QApplication::restoreOverrideCursor();
  c_.Publish(change);
}

void CurveCommands::RowClicked(int row) {
  ViewModel& m = c_.Model();
  // Only a drawn curve blinks; a click elsewhere leaves a running blink alone.
  if (!m.RowTicked(row)) return;
  blink_->stop();
  const bool start = m.StartBlink(row);
  // An empty change is published whether or not a blink starts.
  c_.Publish({});
  if (start) blink_->start(100);
}

void CurveCommands::BlinkTick() {
  ViewChange c;
  // BlinkStep fills c and reports whether another step follows; the timer is rearmed only then, so
  // the blink ends by itself.
  const bool more = c_.Model().BlinkStep(c);
  c_.Publish(c);
  if (more) blink_->start(100);
}

void CurveCommands::RowDoubleClicked(int row) {
  blink_->stop();
  c_.Publish(c_.Model().DoubleClickRow(row));
}

void CurveCommands::EnterPressed(int row) {
  ViewModel& m = c_.Model();
  // Enter stops a running blink only in compare mode.
  if (m.Session() && m.Session()->CompareMode) blink_->stop();
  c_.Publish(m.EnterRow(row));
}

void CurveCommands::RowPressed(int row, Qt::MouseButton) {
  // This only records the pressed row; nothing is published.
  c_.Model().curves.MouseRow = row;
  // The list's popup commands come with the rescale, line and copy dialogs.
}

void CurveCommands::RowSelected(int row) {
  ViewModel& m = c_.Model();
  m.SelectedRow = row;
  // One key per pair: with the option on, the selection shows its pair.
  if (row >= 0 && m.options.ShowPairOnSelect && m.Session() && m.Session()->CompareMode && !m.RowTicked(row))
    c_.Publish(m.EnterRow(row));
}

void CurveCommands::SortClicked(bool abc) { c_.Publish(c_.Model().SetSortAbc(abc)); }

void CurveCommands::UncheckAll() {
  blink_->stop();
  c_.Publish(c_.Model().UncheckAll());
}

void CurveCommands::RelAbsClicked(bool on) { c_.Publish(c_.Model().SetRelative(on)); }

void CurveCommands::LogDecClicked(bool on) { c_.Publish(c_.Model().SetLog(on)); }

void CurveCommands::DifferenceClicked(bool on) { c_.Publish(c_.Model().SetDifference(on)); }

void CurveCommands::BlinkSlot(int slot) {
  blink_->stop();
  const bool start = c_.Model().StartBlinkSlot(slot);
  c_.Publish({});
  if (start) blink_->start(100);
}
