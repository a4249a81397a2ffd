#pragma once
#include <QHash>
#include <QObject>

#include "app/main/DetachedWindowId.h"
#include "core/session/DetachedPlot.h"

class AppContext;
class QAction;
class QMenu;
class QWidget;
class TPlotForm;

// The detached windows of the run and the "Window" menu that lists them:
// "Trendix", one item per open window, a separator and "Close all". Window
// numbers count per kind from 1 and are never reused; an item raises its
// window; a closed window takes its item with it.
class DetachedWindows : public QObject {
  Q_OBJECT
 public:
  DetachedWindows(AppContext& context, QMenu* windowMenu, QWidget* mainWindow, QObject* parent = nullptr);

  // Opens a window with its own copy of the plot, centred on the main window.
  TPlotForm* Open(DetachedKind kind, trendix::DetachedPlot plot);
  // Adds the menu item of a window opened elsewhere (the movie).
  void AddItem(const QString& caption);
  void RemoveItem(const QString& caption);
  // Raises the top-level window whose title is the item's caption with
  // anything but letters and digits dropped (an accelerator mark).
  static void WinClick(const QString& itemCaption);
  int Count(DetachedKind kind) const { return counters_.value(int(kind)); }

 private:
  AppContext& c_;
  QMenu* menu_;
  QWidget* mainWindow_;
  QHash<int, int> counters_;
};
