#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

class QAction;
class QMenu;

// Puts an action into a menu before its last separator (the File menu ends
// with a separator and "Exit").
void AddBeforeLastSeparator(QMenu* menu, QAction* a);

// A small tool-button glyph: text on a transparent square.
QIcon GlyphIcon(const QString& text, const QColor& color);
