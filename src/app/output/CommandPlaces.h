#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

// Puts an action into a menu before its last separator (the File menu ends
// with a separator and "Exit").
void AddBeforeLastSeparator(QMenu* menu, QAction* a);

// A small tool-button glyph: text on a transparent square.
QIcon GlyphIcon(const QString& text, const QColor& color);

// A tool button with a navy glyph and a hint, appended to the tool bar.
QToolButton* AddGlyphButton(QToolBar* bar, const char* name, const QString& tip, const QString& glyph);
