/*
 * Keeps the Window menu in step with the detached plot windows. The constructor lays out a fixed
 * head: the program entry, a separator and a disabled "Close all". Open numbers each window per
 * kind, creates and shows a TPlotForm and adds its title as an item, which the form's closed
 * signal removes again. Choosing an item brings up the top-level window whose title matches the
 * item's letters and digits.
 */
#include "app/plot/DetachedWindows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "app/plot/TPlotForm.h"

DetachedWindows::DetachedWindows(AppContext& context, QMenu* windowMenu, QWidget* mainWindow, QObject* parent)
    : QObject(parent), c_(context), menu_(windowMenu), mainWindow_(mainWindow) {
  QAction* name = menu_->addAction("Trendix");
  name->setObjectName("WindowProgram");
  menu_->addSeparator();
  QAction* closeAll = menu_->addAction("Close all");
  closeAll->setObjectName("CloseAll");
  closeAll->setEnabled(false);
}

TPlotForm* DetachedWindows::Open(DetachedKind kind, trendix::DetachedPlot plot) {
  // The counters are kept per kind and only grow, so a closed window's number is not reused.
  const int n = ++counters_[int(kind)];
  auto* form = new TPlotForm(c_, {kind, n}, std::move(plot), mainWindow_);
  // Items are removed by caption, so the id's caption has to equal the window title added below.
  connect(form, &TPlotForm::closed, this, [this](const DetachedWindowId& id) { RemoveItem(id.Caption()); });
  AddItem(form->windowTitle());
  form->show();
  return form;
}

void DetachedWindows::AddItem(const QString& caption) {
  const QList<QAction*> items = menu_->actions();
  auto* item = new QAction(caption, menu_);
  item->setObjectName("Window_" + caption);
  connect(item, &QAction::triggered, this, [item] { WinClick(item->text()); });
  // Before the separator and "Close all".
  menu_->insertAction(items.size() >= 2 ? items[items.size() - 2] : nullptr, item);
}

void DetachedWindows::RemoveItem(const QString& caption) {
  const QList<QAction*> items = menu_->actions();
  for (int i = 1; i < items.size() - 2; ++i)  // not "Trendix", the separator or "Close all"
    if (items[i]->text() == caption) {
      menu_->removeAction(items[i]);
      items[i]->deleteLater();
      return;
    }
}

void DetachedWindows::WinClick(const QString& itemCaption) {
  QString title;
  for (QChar c : itemCaption)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) title += c;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() || w->isMinimized())
      if (w->windowTitle() == title) {
        if (w->isMinimized()) w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
        return;
      }
}
