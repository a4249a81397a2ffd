/*
 * Helpers that place commands: an action goes into a menu before its last separator, and text
 * glyphs are drawn as 22-pixel icons for tool buttons.
 */
#include "app/output/CommandPlaces.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

void AddBeforeLastSeparator(QMenu* menu, QAction* a) {
  if (!menu) return;
  QAction* sep = nullptr;
  for (QAction* m : menu->actions())
    if (m->isSeparator()) sep = m;
  // With no separator, sep stays null and Qt appends the action at the end.
  menu->insertAction(sep, a);
}

QIcon GlyphIcon(const QString& text, const QColor& color) {
  QPixmap pm(22, 22);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(color);
  p.drawText(pm.rect(), Qt::AlignCenter, text);
  return QIcon(pm);
}

QToolButton* AddGlyphButton(QToolBar* bar, const char* name, const QString& tip, const QString& glyph) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setIcon(GlyphIcon(glyph, QColor(0, 0, 128)));
  bar->addWidget(b);
  return b;
}
