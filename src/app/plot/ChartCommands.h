#pragma once
#include <QObject>
#include <QPointF>

#include "app/plot/ChartView.h"

class AppContext;
class QAction;
class QTimer;
class TAxisForm;
class TLegendForm;
class TLineForm;
class TValForm;

// What the hand does on the main chart, as view model commands: zoom
// buttons, axis arrows, rectangle zoom, right-drag panning, the wheel, the
// chart's keys, double clicks, the time marker and its value list, the
// axis, legend and line dialogs, "Show grid" and the plot sizes.
class ChartCommands : public QObject {
  Q_OBJECT
 public:
  ChartCommands(AppContext& context, ChartView* chart, QWidget* window);

  TValForm* ValueList() const { return valForm_; }
  TAxisForm* AxisForm() const { return axisForm_; }
  TLegendForm* LegendForm() const { return legendForm_; }
  TLineForm* LineForm() const { return lineForm_; }
  QTimer* MarkerTimer() const { return markerTimer_; }

  void AxisDialog(bool timeAxis);
  void LegendDialog();
  void LineProperties();
  void PlotSize(int width, int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* Add(const QString& name, const QString& text, const QString& hint, const QKeySequence& key = {});
  bool Ready() const;  // curves drawn and no load running
  void Changed(const trendix::ViewChange& change);
  void UpdateEnabled();
  void UpdateSizeChecks();
  void KeyPressed(trendix::ChartKey key, trendix::KeyMods mods, bool* handled);
  void DoubleClicked(ChartView::HitArea area, QPointF at);

  AppContext& c_;
  ChartView* chart_;
  QWidget* window_;
  TValForm* valForm_ = nullptr;
  TAxisForm* axisForm_ = nullptr;
  TLegendForm* legendForm_ = nullptr;
  TLineForm* lineForm_ = nullptr;
  QTimer* markerTimer_ = nullptr;
  QList<QAction*> plotActions_;  // the commands SwitchButtons switches
  QList<QAction*> alwaysActions_;
  QAction* lineAction_ = nullptr;
  QAction* gridAction_ = nullptr;
  struct SizeItem {
    QAction* action;
    QSize size;
  };
  QList<SizeItem> sizes_;
};
