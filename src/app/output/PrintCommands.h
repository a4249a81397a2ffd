#pragma once
#include <QObject>
#include <QSize>

class AppContext;
class ChartView;
class QAction;
class QCustomPlot;
class QPaintDevice;
class QToolButton;
class QWidget;
class TPrintForm;

// Printing a chart, for every window that has one (the main window, the
// detached plot windows, the movie): the printer settings dialog, then the
// printer through the prompts (a PDF file is written through the checked
// writer), then the chart drawn offscreen at the size of the chosen
// orientation into the print rectangle of the page. No window changes its
// size for it.
void PrintChart(AppContext& context, ChartView& chart, QWidget* parent);

// Draws the chart at `chartSize` into the print rectangle of the device's
// page (its paintable width and height). False when the device cannot be
// painted on.
bool DrawChartOnPage(QCustomPlot& plot, QPaintDevice& page, QSize chartSize);

// The printer settings dialog all print commands share: created with the
// first print, it keeps the last orientation.
TPrintForm& PrintSettings(AppContext& context, QWidget* parent);

// "Print..." (File menu, Ctrl+P) and the tool button "Print plot" of the
// main window's chart.
class PrintCommands : public QObject {
  Q_OBJECT
 public:
  PrintCommands(AppContext& context, ChartView& chart, QWidget* window);

  void Print1Click();

 private:
  AppContext& c_;
  ChartView& chart_;
  QWidget* window_;
  QAction* print_ = nullptr;
  QToolButton* printBtn_ = nullptr;
};
