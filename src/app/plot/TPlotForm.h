#pragma once
#include <QWidget>

#include "app/main/DetachedWindowId.h"
#include "core/session/DetachedPlot.h"

class ChartView;
class QLabel;
class QMenu;

// A plot in a window of its own ("Plot" + n, "PlotExpr" + n): its own chart
// (the main window's chart class) drawing its own copy of the data, so that
// a refresh, open or drop in the main window never touches it. A click on a
// point shows the time at which it was taken; the popup offers what works
// on the window's own chart.
class TPlotForm : public QWidget {
  Q_OBJECT
 public:
  TPlotForm(DetachedWindowId id, trendix::DetachedPlot plot, QWidget* mainWindow);

  const DetachedWindowId& Id() const { return id_; }
  trendix::DetachedPlot& Model() { return plot_; }
  ChartView* Chart() const { return chart_; }
  QMenu* Popup() const { return popup_; }
  // Draws the model again after a change.
  void Render();
  void UndoZoom();
  // The point hint: the time of point `index` of series 0.
  void ShowPointHint(int index, QPoint at);

 signals:
  void closed(const DetachedWindowId& id);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DetachedWindowId id_;
  trendix::DetachedPlot plot_;
  ChartView* chart_ = nullptr;
  QLabel* hint_ = nullptr;
  QMenu* popup_ = nullptr;
};
