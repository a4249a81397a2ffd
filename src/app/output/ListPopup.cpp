/*
 * Builds the parameter list's popup menu and its actions, each registered with the context. A
 * mouse press on the panel records MouseRow. A right press outside compare mode enables items by
 * whether the row is ticked and opens the menu; every item then acts on that recorded row.
 */
#include "app/output/ListPopup.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/main/AppContext.h"
#include "app/analysis/TScaleForm.h"
#include "app/main/Prompts.h"
#include "app/plot/ParameterPanel.h"
#include "core/session/DataExport.h"

using namespace trendix;

ListPopup::ListPopup(AppContext& context, ParameterPanel& panel, QObject* parent)
    : QObject(parent), c_(context), panel_(panel) {
  menu_ = new QMenu(&panel);
  menu_->setObjectName("PopupMenu1");
  auto add = [&](const char* name, const char* text) {
    QAction* a = menu_->addAction(text);
    a->setObjectName(name);
    c_.AddAction(name, a);
    return a;
  };
  scale_ = add("ScalePar", "A*Par+B");
  function_ = add("FunctionPar", "F(Par)");
  lineProps_ = add("LineProp", "Line Properties");
  // Its window comes with the cross plot; until it is there the item stays
  // out of sight rather than doing nothing.
  function_->setVisible(false);
  // The line dialog of the curve under the mouse, as from the value list.
  connect(lineProps_, &QAction::triggered, this, [this] {
    const ViewModel& m = c_.Model();
    // Uses the same conditions as the popup plus a ticked row; the dialog opens through the
    // LineProperties1 action if the context returns one.
    if (m.curves.MouseRow < 0 || !m.Session() || m.Session()->CompareMode || !m.RowTicked(m.curves.MouseRow)) return;
    if (QAction* line = c_.Action("LineProperties1")) line->trigger();
  });
  connect(scale_, &QAction::triggered, this, &ListPopup::CoefClick);
  QAction* key = add("KeyNameCopy", "Copy KeyName");
  QAction* data = add("CopyData", "Copy Data to Buffer");
  QAction* tau = add("CopyTau", "Copy Tau to Buffer");
  connect(key, &QAction::triggered, this, &ListPopup::KeyNameCopyClick);
  connect(data, &QAction::triggered, this, &ListPopup::CopyDataClick);
  connect(tau, &QAction::triggered, this, &ListPopup::CopyTauClick);
  connect(&panel, &ParameterPanel::rowPressed, this, &ListPopup::RowPressed);
}

void ListPopup::RowPressed(int row, Qt::MouseButton button, const QPoint& globalPos) {
  ViewModel& m = c_.Model();
  // Recorded for every press and every button, even when no menu opens.
  m.curves.MouseRow = row;
  if (row < 0 || button != Qt::RightButton || !m.Session() || m.Session()->CompareMode) return;
  const bool ticked = m.RowTicked(row);
  lineProps_->setEnabled(ticked);
  // Scaling is refused while the relative scale is on.
  scale_->setEnabled(ticked && !m.axes.RelScale);
  menu_->popup(globalPos);
}

void ListPopup::CoefClick() {
  ViewModel& m = c_.Model();
  const int row = m.curves.MouseRow;
  // Checked again because the slot can be called directly, not only from the enabled item.
  if (row < 0 || !m.Session() || m.Session()->CompareMode || !m.RowTicked(row) || m.axes.RelScale) return;
  if (!scaleForm_) scaleForm_ = new TScaleForm(c_, c_.DialogParent());
  const ScaleStruct& sc = m.Session()->List.ParScale[static_cast<size_t>(m.ColumnOfRow(row))];
  // The dialog starts from the column's current amplitude and base.
  scaleForm_->SetPair(sc.amp, sc.base);
  if (!c_.Ask().RunDialog(*scaleForm_)) return;
  // The scale changes only after OK.
  c_.Publish(m.SetScale(row, scaleForm_->Amp(), scaleForm_->Base()));
}

void ListPopup::KeyNameCopyClick() {
  const ViewModel& m = c_.Model();
  const int row = m.curves.MouseRow;
  // A stale row past the end does nothing.
  if (row < 0 || row >= m.RowCount()) return;
  panel_.CopyToFindField(QString::fromStdString(m.RowText(row)));
}

void ListPopup::CopyDataToClipboard(bool data) {
  try {
    const std::string text = CopyColumnText(c_.Model(), c_.Model().curves.MouseRow, data);
    // Empty text with no recorded row leaves the clipboard alone; empty text for a real row still
    // replaces the clipboard's content.
    if (text.empty() && c_.Model().curves.MouseRow < 0) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  } catch (const std::exception& e) {
    c_.Ask().Message(QString::fromStdString(e.what()));
  }
}
