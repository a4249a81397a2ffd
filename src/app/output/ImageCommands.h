#pragma once
#include <QObject>

#include "core/output/SaveTarget.h"

class AppContext;
class ChartView;
class QAction;
class QToolButton;
class SaveFlow;

// Pictures of the main chart: "Save as plot..." (one picture of the view,
// at the chart's size), "Save all plots..." (one picture per list row) and
// "Copy to Clipboard" (the chart at 640 x 480, as a picture and as SVG).
// Pictures are drawn straight into their file through the checked writer;
// the vector kind is SVG, and PDF is offered beside it.
class ImageCommands : public QObject {
  Q_OBJECT
 public:
  ImageCommands(AppContext& context, SaveFlow& flow, ChartView& chart, QObject* parent = nullptr);

  void Saveplot1Click();
  void PlotAll1Click();
  void ToClipboardClick();

 private:
  void UpdateActions();
  void WritePlot(const trendix::SaveTarget& target);
  void WriteAllPlots(const trendix::SaveTarget& target);

  AppContext& c_;
  SaveFlow& flow_;
  ChartView& chart_;
  QAction* savePlot_ = nullptr;
  QAction* plotAll_ = nullptr;
  QAction* clipboard_ = nullptr;
  QToolButton* plotBtn_ = nullptr;
  QToolButton* clipBtn_ = nullptr;
};
