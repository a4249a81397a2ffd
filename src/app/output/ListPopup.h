#pragma once
#include <QObject>
#include <QPoint>

class AppContext;
class ParameterPanel;
class QAction;
class QMenu;

// The popup menu of the parameter list: "A*Par+B", "F(Par)" (hidden until
// its window exists), "Line Properties", "Copy KeyName", "Copy Data to
// Buffer" and "Copy Tau to Buffer". It acts on the row under the last
// mouse press (MouseRow); in compare mode the list has no popup.
class TScaleForm;

class ListPopup : public QObject {
  Q_OBJECT
 public:
  ListPopup(AppContext& context, ParameterPanel& panel, QObject* parent = nullptr);

  QMenu* Menu() const { return menu_; }
  // A mouse press on the list: the right button opens the menu there.
  void RowPressed(int row, Qt::MouseButton button, const QPoint& globalPos);

  // "A*Par+B" on the row under the mouse.
  void CoefClick();
  void KeyNameCopyClick();
  void CopyDataClick() { CopyDataToClipboard(true); }
  void CopyTauClick() { CopyDataToClipboard(false); }

 private:
  void CopyDataToClipboard(bool data);

  AppContext& c_;
  ParameterPanel& panel_;
  QMenu* menu_ = nullptr;
  QAction* scale_ = nullptr;
  QAction* function_ = nullptr;
  QAction* lineProps_ = nullptr;
  TScaleForm* scaleForm_ = nullptr;
};
