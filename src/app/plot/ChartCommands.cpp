/*
 * Turns the chart's mouse, wheel and key signals, and the zoom, axis, legend, grid, line and
 * plot-size actions, into view model calls, then hands each resulting ViewChange to the context's
 * Publish. The constructor builds the dialogs, the marker timer and every action, adds them to the
 * tool bar and the "Settings" menu when those exist, and wires the chart's signals. After that,
 * UpdateEnabled runs on each busy change and each published change to switch the actions on or
 * off. Most handlers first check Ready, so nothing reaches the model while a load runs or no curve
 * exists. PlotSize resizes the window until the chart has the asked size, and the event filter
 * keeps the size checks matching the chart's real size.
 */
#include "app/plot/ChartCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include "app/main/AppContext.h"
#include "app/plot/TAxisForm.h"
#include "app/plot/TLegendForm.h"
#include "app/plot/TLineForm.h"
#include "app/plot/TValForm.h"

using namespace trendix;

ChartCommands::ChartCommands(AppContext& context, ChartView* chart, QWidget* window)
    : QObject(window), c_(context), chart_(chart), window_(window) {
  // The dialogs are parented to the window, not to this object, and are built once and reused by
  // every command.
  valForm_ = new TValForm(c_, window);
  axisForm_ = new TAxisForm(c_, window);
  legendForm_ = new TLegendForm(c_, window);
  lineForm_ = new TLineForm(c_, window);
  // Single-shot: it clears the key marker once when it fires, and KeyPressed restarts it after
  // each handled key.
  markerTimer_ = new QTimer(this);
  markerTimer_->setObjectName("MarkerTimer");
  markerTimer_->setSingleShot(true);
  connect(markerTimer_, &QTimer::timeout, this, [this] { c_.Publish(c_.Model().ClearMarker()); });

  ViewModel& m = c_.Model();
  QToolBar* bar = c_.ToolBar();
  if (bar) bar->addSeparator();
  // With PlotZoomPct 10, "Zoom In" passes 110 and "Zoom Out" 90 to ZoomPercent. Focus then goes
  // back to the chart so its keys reach KeyPressed.
  auto zoom = [this, &m](double pct) {
    if (!Ready()) return;
    c_.Publish(m.ZoomPercent(pct));
    chart_->setFocus();
  };
  QAction* in = Add("ZoomIn", "Zoom In Plot", "Zoom In Plot");
  connect(in, &QAction::triggered, this, [this, zoom] { zoom(100.0 + c_.Options().PlotZoomPct); });
  QAction* out = Add("ZoomOut", "Zoom Out Plot", "Zoom Out Plot");
  connect(out, &QAction::triggered, this, [this, zoom] { zoom(100.0 - c_.Options().PlotZoomPct); });
  QAction* undo = Add("UnZoom", "UnZoom Plot", "UnZoom Plot");
  connect(undo, &QAction::triggered, this, [this, &m] {
    if (!Ready()) return;
    c_.Publish(m.UndoZoom());
    chart_->setFocus();
  });
  // The arrows keep their captions: "XUnZoom" narrows the time axis.
  struct Arrow {
    const char *name, *caption;
    bool time, narrow;
  };
  // Each arrow's flags pick the axis (time or value) and the direction for ArrowZoom. The name is
  // the action name registered with the context, and the caption is the shown text and hint.
  const Arrow arrows[] = {{"TimeNarrow", "XUnZoom", true, true},
                          {"TimeWiden", "XZoom", true, false},
                          {"ValueNarrow", "YUnZoom", false, true},
                          {"ValueWiden", "YZoom", false, false}};
  QList<QAction*> arrowActions;
  for (const Arrow& a : arrows) {
    QAction* act = Add(a.name, a.caption, a.caption);
    arrowActions << act;
    // The arrow is captured by value, so each action keeps its own flags after the loop ends.
    connect(act, &QAction::triggered, this, [this, &m, a] {
      if (Ready()) c_.Publish(m.ArrowZoom(a.time, a.narrow));
    });
  }
  // These are enabled only when the context's Availability allows plot commands; alwaysActions_
  // only need the app not to be busy.
  plotActions_ << in << out << undo << arrowActions;

  // A key given here is also added to the window by Add.
  QAction* xAxis = Add("XAxis1", "X-Axis ...", "X-Axis settings", QKeySequence("Ctrl+X"));
  QAction* yAxis = Add("YAxis1", "Y-Axis...", "Y-Axis settings", QKeySequence("Ctrl+Y"));
  QAction* legend = Add("Legend1", "Legend...", "Legend settings", QKeySequence("Ctrl+L"));
  xAxis->setIconText("X");
  yAxis->setIconText("Y");
  legend->setIconText("L");
  connect(xAxis, &QAction::triggered, this, [this] { AxisDialog(true); });
  connect(yAxis, &QAction::triggered, this, [this] { AxisDialog(false); });
  connect(legend, &QAction::triggered, this, &ChartCommands::LegendDialog);
  plotActions_ << legend;
  // Starts checked; UpdateEnabled later rewrites the check from the model's ShowGrid, so the check
  // follows the model rather than the click alone.
  gridAction_ = Add("ShowGrid1", "Show grid", "Show grid", QKeySequence("Ctrl+G"));
  gridAction_->setCheckable(true);
  gridAction_->setChecked(true);
  connect(gridAction_, &QAction::triggered, this, [this, &m](bool on) { c_.Publish(m.SetGrid(on)); });
  // In neither list: UpdateEnabled enables it whenever the model has curves.
  lineAction_ = Add("LineProperties1", "Line Properties", "Line Properties");
  connect(lineAction_, &QAction::triggered, this, &ChartCommands::LineProperties);
  alwaysActions_ << xAxis << yAxis << gridAction_;

  if (bar) {
    for (QAction* a : plotActions_) bar->addAction(a);
    bar->addSeparator();
    bar->addAction(xAxis);
    bar->addAction(yAxis);
    bar->addAction(legend);
  }
  if (QMenu* settings = c_.Menu("Settings")) {
    settings->addAction(xAxis);
    settings->addAction(yAxis);
    settings->addAction(legend);
    settings->addAction(gridAction_);
    QMenu* plotSize = settings->addMenu("Plot Size");
    plotSize->setObjectName("PlotSizeMenu");
    // Each size item is checkable, named from its width (for example "PlotSize800") and registered
    // with the context. Its check is set only by UpdateSizeChecks.
    const QSize items[] = {{1024, 768}, {800, 600}, {640, 480}};
    for (const QSize& s : items) {
      const QString text = QString("%1 x %2").arg(s.width()).arg(s.height());
      QAction* a = plotSize->addAction(text);
      a->setObjectName(QString("PlotSize%1").arg(s.width()));
      a->setCheckable(true);
      c_.AddAction(a->objectName(), a);
      connect(a, &QAction::triggered, this, [this, s] { PlotSize(s.width(), s.height()); });
      sizes_.push_back({a, s});
      alwaysActions_ << a;
    }
  }

  connect(chart_, &ChartView::zoomRect, this, [this, &m](ViewRange t, ViewRange v) {
    if (Ready()) c_.Publish(m.ZoomTo(t, v));
  });
  connect(chart_, &ChartView::panned, this, [this, &m](ViewRange t, ViewRange v) {
    if (Ready()) c_.Publish(m.Scrolled(t, v));
  });
  connect(chart_, &ChartView::wheelTurned, this, [this, &m](int delta, KeyMods mods) {
    if (Ready()) c_.Publish(m.Wheel(delta, mods));
  });
  // Legend drags only need the app not to be busy, not Ready, so they work even with no curves.
  connect(chart_, &ChartView::legendDragged, this, [this, &m](int left, int top) {
    if (!c_.Busy()) c_.Publish(m.MoveLegend(left, top));
  });
  connect(chart_, &ChartView::keyPressed, this, &ChartCommands::KeyPressed);
  connect(chart_, &ChartView::doubleClicked, this, &ChartCommands::DoubleClicked);
  connect(valForm_, &TValForm::lineProperties, this, &ChartCommands::LineProperties);
  connect(&c_, &AppContext::changed, this, &ChartCommands::Changed);
  connect(&c_, &AppContext::busyChanged, this, &ChartCommands::UpdateEnabled);
  // Catches the chart's resizes to keep the plot-size checks right.
  chart_->installEventFilter(this);
  // Sets the first enabled states before any change arrives.
  UpdateEnabled();
}

// Every action is owned by the window and registered with the context under its object name;
// callers place it on bars and menus themselves.
QAction* ChartCommands::Add(const QString& name, const QString& text, const QString& hint, const QKeySequence& key) {
  auto* a = new QAction(text, window_);
  a->setObjectName(name);
  a->setToolTip(hint);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    window_->addAction(a);  // the key works without the menu open
  }
  c_.AddAction(name, a);
  return a;
}

bool ChartCommands::Ready() const { return !c_.Busy() && c_.Model().curves.CurveCount > 0; }

void ChartCommands::UpdateEnabled() {
  const bool busy = c_.Busy();
  const Availability a = c_.Commands();
  for (QAction* act : plotActions_) act->setEnabled(!busy && a.PlotCommands);
  for (QAction* act : alwaysActions_) act->setEnabled(!busy);
  lineAction_->setEnabled(!busy && c_.Model().curves.CurveCount > 0);
  // Rewritten here from the model, so a ShowGrid change made elsewhere shows on the action too.
  gridAction_->setChecked(c_.Model().options.ShowGrid);
}

void ChartCommands::Changed(const ViewChange& change) {
  UpdateEnabled();
  const ViewModel& m = c_.Model();
  // The value list is refilled when the values or their visibility changed. It is shown beside the
  // window only when values are to be shown and curves exist.
  if (change.values || change.showValues) valForm_->Refill();
  if (change.showValues && m.curves.CurveCount > 0) valForm_->ShowBeside(window_, true);
}

void ChartCommands::KeyPressed(ChartKey key, KeyMods mods, bool* handled) {
  if (!Ready()) return;
  ViewChange change;
  *handled = c_.Model().ChartKeyPress(key, mods, change);
  if (!*handled) return;
  // The marker line of a key stays "Marker Time" seconds (0: until the next key).
  markerTimer_->stop();
  const int seconds = c_.Options().MarkerTime;
  if (seconds > 0) markerTimer_->start(seconds * 1000);
  c_.Publish(change);
}

void ChartCommands::DoubleClicked(ChartView::HitArea area, QPointF at) {
  if (c_.Busy()) return;
  switch (area) {
    case ChartView::HitArea::ValueLabels: AxisDialog(false); break;
    case ChartView::HitArea::TimeLabels: AxisDialog(true); break;
    case ChartView::HitArea::Legend: LegendDialog(); break;
    // The old marker is cleared and a new one placed at the clicked time. Both changes are merged
    // into one Publish.
    case ChartView::HitArea::Plot:
      if (c_.Model().curves.CurveCount > 0) {
        ViewModel& m = c_.Model();
        ViewChange change = m.ClearMarker();
        change |= m.MarkerMove(at.x(), 0, true);
        c_.Publish(change);
      }
      break;
    case ChartView::HitArea::None: break;
  }
}

void ChartCommands::AxisDialog(bool timeAxis) {
  if (c_.Busy()) return;
  ViewChange change;
  // The dialog's return fills only the view flag, and the change is published whatever Run
  // returned.
  change.view = axisForm_->Run(c_.Model(), timeAxis);
  c_.Publish(change);
}

void ChartCommands::LegendDialog() {
  // Like the legend action, this also needs plot commands to be available.
  if (c_.Busy() || !c_.Commands().PlotCommands) return;
  ViewChange change;
  change.view = legendForm_->Run(c_.Model());
  c_.Publish(change);  // the legend is redrawn either way
}

void ChartCommands::LineProperties() {
  if (c_.Busy()) return;
  ViewModel& m = c_.Model();
  const int slot = m.LineTargetSlot();
  // Only slots above 0 are edited. The style is applied and published only when the dialog returns
  // true.
  if (slot <= 0) return;
  if (lineForm_->Run(m, slot)) c_.Publish(m.ApplyLineStyle(slot, lineForm_->Style()));
}

void ChartCommands::PlotSize(int width, int height) {
  // The window grows or shrinks by what the chart lacks; the splitter shares
  // a change of width with the list, so a few rounds may be needed.
  for (int round = 0; round < 4; ++round) {
    // With 800x600 asked and the chart at 780x560, the window grows by 20x40. processEvents lets
    // the layouts settle while user input is held back, and the loop runs at most four rounds.
    const QSize delta = QSize(width, height) - chart_->size();
    if (delta.isNull()) break;
    window_->resize(window_->size() + delta);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // The checks come from the chart's actual size, so no item is checked if that size was not
  // reached.
  UpdateSizeChecks();
}

void ChartCommands::UpdateSizeChecks() {
  for (const SizeItem& s : sizes_) s.action->setChecked(chart_->size() == s.size);
}

bool ChartCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_ && event->type() == QEvent::Resize) UpdateSizeChecks();
  // The base result is returned, so the chart still gets its resize.
  return QObject::eventFilter(watched, event);
}
