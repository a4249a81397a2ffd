/*
 * Creates the picture actions and tool buttons, and registers the single-plot and all-plots
 * writers with the save flow. A single plot and the clipboard copy picture the chart as it stands.
 * Saving all plots redraws the chart once per list row on the calling thread, saves each picture,
 * then restores the view from a snapshot. Failures are caught and shown as a message.
 */
#include "app/output/ImageCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/output/CommandPlaces.h"
#include "app/output/SaveFlow.h"
#include "app/plot/ChartImage.h"
#include "app/plot/ChartView.h"

using namespace trendix;

namespace {

// Turns an extension into a format name: ".SVG" gives "svg", and "png" stays "png".
QString FormatOfExtension(const std::string& ext) {
  const QString e = QString::fromStdString(ext).toLower();
  return e.startsWith('.') ? e.mid(1) : e;
}

}  // namespace

ImageCommands::ImageCommands(AppContext& context, SaveFlow& flow, ChartView& chart, QObject* parent)
    : QObject(parent), c_(context), flow_(flow), chart_(chart) {
  auto make = [&](const QString& name, const QString& text, QMenu* menu) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    c_.AddAction(name, a);
    // File menu items go before its last separator; other menus get the action appended, and a
    // null menu leaves the action only registered.
    if (menu == c_.Menu("File"))
      AddBeforeLastSeparator(menu, a);
    else if (menu)
      menu->addAction(a);
    return a;
  };
  savePlot_ = make("Saveplot1", "Save as plot...", c_.Menu("File"));
  plotAll_ = make("PlotAll1", "Save all plots...", c_.Menu("Tools"));
  clipboard_ = make("ToClipboard1", "Copy to Clipboard", c_.Menu("Tools"));
  connect(savePlot_, &QAction::triggered, this, &ImageCommands::Saveplot1Click);
  connect(plotAll_, &QAction::triggered, this, &ImageCommands::PlotAll1Click);
  connect(clipboard_, &QAction::triggered, this, &ImageCommands::ToClipboardClick);
  if (QToolBar* bar = c_.ToolBar()) {
    auto button = [&](const char* name, const char* tip, const QString& glyph, void (ImageCommands::*slot)()) {
      QToolButton* b = AddGlyphButton(bar, name, tip, glyph);
      connect(b, &QToolButton::clicked, this, slot);
      return b;
    };
    plotBtn_ = button("PlotBtn", "Save plot", "G", &ImageCommands::Saveplot1Click);
    clipBtn_ = button("ClipBtn", "Copy plot to Clipboard", "CLP", &ImageCommands::ToClipboardClick);
  }
  flow_.SetWriter(SaveMode::G, [this](const SaveTarget& t) { WritePlot(t); });
  flow_.SetWriter(SaveMode::AG, [this](const SaveTarget& t) { WriteAllPlots(t); });
  connect(&c_, &AppContext::changed, this, &ImageCommands::UpdateActions);
  connect(&c_, &AppContext::busyChanged, this, &ImageCommands::UpdateActions);
  UpdateActions();
}

void ImageCommands::UpdateActions() {
  const Availability a = c_.Commands();
  // Only the save-plot action, its button and the all-plots action follow availability here.
  savePlot_->setEnabled(a.PlotCommands);
  if (plotBtn_) plotBtn_->setEnabled(a.PlotCommands);
  plotAll_->setEnabled(a.SaveAllPlots);
}

void ImageCommands::Saveplot1Click() {
  if (!c_.Commands().PlotCommands) return;
  const ViewModel& m = c_.Model();
  // With no clicked row the suggested stem is empty.
  const int col = m.ColumnOfRow(m.curves.ClickRow);
  const QString stem = col >= 0 ? QString::fromStdString(std::string(m.Session()->Cat1.ParStem[static_cast<size_t>(col)])) : "";
  flow_.Run(SaveMode::G, stem);
}

void ImageCommands::PlotAll1Click() {
  if (!c_.Commands().SaveAllPlots) return;
  const SessionData& s = *c_.Model().Session();
  if (!c_.Ask().Confirm(QString("Do you really want to save all %1 plots?").arg(s.ListCount()))) return;
  const QString stem =
      s.ListCount() > 0 ? QString::fromStdString(std::string(s.Cat1.ParStem[static_cast<size_t>(s.Maps.NativePar1[0])])) : "";
  flow_.Run(SaveMode::AG, stem);
}

void ImageCommands::ToClipboardClick() {
  QCustomPlot& plot = *chart_.Plot();
  // Both a bitmap and SVG bytes go into one MIME object, and the clipboard takes it over.
  auto* data = new QMimeData;
  data->setImageData(plot.toPixmap(640, 480).toImage());
  data->setData("image/svg+xml", chart_image::Render(plot, "svg", QSize(640, 480)));
  QApplication::clipboard()->setMimeData(data);
}

void ImageCommands::WritePlot(const SaveTarget& target) {
  try {
    chart_image::SaveAs(*chart_.Plot(), QString::fromStdString(target.Path()), FormatOfExtension(target.Extension),
                        chart_.Plot()->size());
  } catch (const std::exception& e) {
    c_.Ask().Message(QString::fromStdString(e.what()));
  }
}

void ImageCommands::WriteAllPlots(const SaveTarget& target) {
  // Every list row drawn in turn on the chart and pictured at its size; the
  // view comes back afterwards.
  ViewModel& m = c_.Model();
  // Taken before any row is drawn, so the user's curves, colours and switches come back at the
  // end.
  const ViewSnapshot before = m.TakeSnapshot();
  const QString format = FormatOfExtension(target.Extension);
  const SessionData& s = *m.Session();
  const int rows = s.ListCount();
  QString failure;
  // The loop stops after the first picture that fails.
  for (int r = 0; r < rows && failure.isEmpty(); ++r) {
    ViewChange change = m.UncheckAll();
    // All rows are cleared first, so each picture shows only row r; compare mode enters the row,
    // otherwise the row is ticked.
    change |= s.CompareMode ? m.EnterRow(r) : m.TickRow(r, true);
    c_.Publish(change);
    // Redrawn at once, so the saved picture shows row r rather than a queued state.
    chart_.Plot()->replot(QCustomPlot::rpImmediateRefresh);
    const int col = m.ColumnOfRow(r);
    // For example, OutDir "out/", stem "temp" and extension ".png" give "out/temp.png".
    const std::string name = std::string(s.Cat1.ParStem[static_cast<size_t>(col)]) + target.Extension;
    try {
      chart_image::SaveAs(*chart_.Plot(), QString::fromStdString(target.OutDir + name), format, chart_.Plot()->size());
    } catch (const std::exception& e) {
      failure = QString::fromStdString(e.what());
    }
    // Progress is reported every 16 rows and computed in 64 bits: row 32 of 200 gives 32 * 100 /
    // 200 = 16.
    if (r % 16 == 0) emit c_.progress(static_cast<int>(int64_t{r} * 100 / std::max(rows, 1)));
  }
  // Clearing the rows and restoring the snapshot are joined into one published change, and this
  // also happens after a failure.
  ViewChange back = m.UncheckAll();
  back |= m.RestoreSnapshot(before);
  c_.Publish(back);
  // The failure is shown after the view is back.
  if (!failure.isEmpty()) c_.Ask().Message(failure);
}
