#pragma once
#include <QString>

// Which secondary window closed: a detached plot ("Plot" + n), an
// expression plot ("PlotExpr" + n) or the movie ("MovieForm"). The window
// tells the main window through a signal carrying this.
enum class DetachedKind { Plot, PlotExpr, Movie };

struct DetachedWindowId {
  DetachedKind kind = DetachedKind::Plot;
  int number = 0;  // counted per kind, never reused

  // The window's caption and its item in the Window menu.
  QString Caption() const {
    switch (kind) {
      case DetachedKind::Plot: return QString("Plot%1").arg(number);
      case DetachedKind::PlotExpr: return QString("PlotExpr%1").arg(number);
      case DetachedKind::Movie: return QStringLiteral("MovieForm");
    }
    return {};
  }
};
