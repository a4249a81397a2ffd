#pragma once
#include <QWidget>

#include "app/main/DetachedWindowId.h"
#include "core/session/DetachedPlot.h"

class AppContext;
class ChartView;
class QLabel;
class QMenu;
class SaveFlow;
class TAxisForm;
class TPlotsPointForm;

// A plot in a window of its own ("Plot" + n, "PlotExpr" + n): its own chart
// (the main window's chart class) drawing its own copy of the data, so that
// a refresh, open or drop in the main window never touches it. A click on a
// point shows the time at which it was taken; a rectangle zooms (dragged
// to the left it undoes the zoom); a double click on the axis labels opens
// that axis's dialog. The popup offers what works on the window's own
// chart: the axis dialogs, "Save plot...", "Save data...", "Line
// Properties...", "Print..." and "Copy to Clipboard".
class TPlotForm : public QWidget {
  Q_OBJECT
 public:
  TPlotForm(AppContext& context, DetachedWindowId id, trendix::DetachedPlot plot, QWidget* mainWindow);

  const DetachedWindowId& Id() const { return id_; }
  trendix::DetachedPlot& Model() { return plot_; }
  ChartView* Chart() const { return chart_; }
  QMenu* Popup() const { return popup_; }
  // Draws the model again after a change.
  void Render();
  void UndoZoom();
  // The point hint: the time of point `index` of series 0.
  void ShowPointHint(int index, QPoint at);

  // The popup's commands.
  void AxisDialog(bool xAxis);
  void SavePlot();
  void SaveData();
  void LineProperties();
  void Print();
  void CopyToClipboard();

 signals:
  void closed(const DetachedWindowId& id);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The point of series 0 within a few pixels of `at`; -1 for none.
  int PointAt(QPoint at) const;

  AppContext& c_;
  DetachedWindowId id_;
  trendix::DetachedPlot plot_;
  ChartView* chart_ = nullptr;
  QLabel* hint_ = nullptr;
  QMenu* popup_ = nullptr;
  SaveFlow* saves_ = nullptr;
  TAxisForm* axisForm_ = nullptr;
  TPlotsPointForm* pointForm_ = nullptr;
  QPoint pressAt_;
  bool undoDrag_ = false;  // the rectangle being drawn goes to the left
};
