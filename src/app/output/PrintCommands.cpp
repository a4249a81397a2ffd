#include "app/output/PrintCommands.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

#include <qcustomplot.h>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/output/CommandPlaces.h"
#include "app/output/TPrintForm.h"
#include "app/plot/ChartView.h"
#include "core/output/PrintLayout.h"
#include "core/results/ErrorCodes.h"
#include "app/plot/ChartImage.h"

using namespace trendix;

bool DrawChartOnPage(QCustomPlot& plot, QPaintDevice& page, QSize chartSize) {
  const PrintRect r = PrintRectangle(page.width(), page.height(), chartSize.width(), chartSize.height());
  if (r.width <= 0 || r.height <= 0) return false;
  QCPPainter painter;
  if (!painter.begin(&page)) return false;
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  // The chart is laid out at its print size and scaled into the rectangle,
  // so it looks as it would on the screen at that size.
  painter.translate(r.left, r.top);
  painter.scale(double(r.width) / chartSize.width(), double(r.height) / chartSize.height());
  plot.toPainter(&painter, chartSize.width(), chartSize.height());
  painter.end();
  // The chart on the screen gets its own layout back.
  plot.replot(QCustomPlot::rpQueuedReplot);
  return true;
}

TPrintForm& PrintSettings(AppContext& context, QWidget* parent) {
  QWidget* owner = context.DialogParent() ? context.DialogParent() : parent;
  auto* form = owner ? owner->findChild<TPrintForm*>("PrintForm", Qt::FindDirectChildrenOnly) : nullptr;
  if (!form) form = new TPrintForm(owner);
  return *form;
}

namespace {

// A PDF file the print dialog named: drawn in memory on the printer's page
// and written through the checked writer, so a failed print never leaves a
// cut file behind.
void PrintToPdfFile(QCustomPlot& plot, const QPrinter& printer, QSize chartSize) {
  const QString path = printer.outputFileName();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Trendix"));
    pdf.setTitle(printer.docName());
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    if (!DrawChartOnPage(plot, pdf, chartSize))
      throw FileError(path.toStdString(), "The chart could not be printed");
  }
  chart_image::WritePicture(path, bytes);
}

}  // namespace

void PrintChart(AppContext& context, ChartView& chart, QWidget* parent) {
  TPrintForm& form = PrintSettings(context, parent);
  form.okprint = false;
  if (!context.Ask().RunDialog(form) || !form.okprint) return;
  const PrintOrientation orientation = form.Orientation();
  const PrintChartSize size = PrintSizeOf(orientation);
  const QSize chartSize(size.width, size.height);
  // Laid out in screen pixels: fonts keep their screen proportions to the
  // chart however fine the printer's dots are.
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setDocName(parent ? parent->windowTitle() : QStringLiteral("Trendix"));
  printer.setPageOrientation(orientation == PrintOrientation::Album ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!context.Ask().ChoosePrinter(printer)) return;
  try {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
      PrintToPdfFile(*chart.Plot(), printer, chartSize);
    else if (!DrawChartOnPage(*chart.Plot(), printer, chartSize))
      throw FileError(printer.printerName().toStdString(), "The printer could not be started");
  } catch (const std::exception& e) {
    context.Ask().Message(QString::fromStdString(e.what()));
  }
}

PrintCommands::PrintCommands(AppContext& context, ChartView& chart, QWidget* window)
    : QObject(window), c_(context), chart_(chart), window_(window) {
  print_ = new QAction("Print...", window);
  print_->setObjectName("Print1");
  print_->setShortcut(QKeySequence("Ctrl+P"));
  window->addAction(print_);  // the key works without the menu open
  c_.AddAction("Print1", print_);
  AddBeforeLastSeparator(c_.Menu("File"), print_);
  connect(print_, &QAction::triggered, this, &PrintCommands::Print1Click);
  if (QToolBar* bar = c_.ToolBar()) {
    printBtn_ = new QToolButton(bar);
    printBtn_->setObjectName("PrintBtn");
    printBtn_->setToolTip("Print plot");
    printBtn_->setIcon(GlyphIcon("PRN", QColor(0, 0, 128)));
    connect(printBtn_, &QToolButton::clicked, this, &PrintCommands::Print1Click);
    bar->addWidget(printBtn_);
  }
}

void PrintCommands::Print1Click() { PrintChart(c_, chart_, window_); }
