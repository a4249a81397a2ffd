#pragma once
#include <QObject>
#include <QTimer>

class AppContext;

// The parameter list's and the scale switches' events as view model
// commands: ticks, clicks (the blink of a drawn curve), double clicks,
// Enter, "Sort ABC", "UnCheckAll", "Rel/Abs", "Log/Dec" and the find field.
class CurveCommands : public QObject {
  Q_OBJECT
 public:
  explicit CurveCommands(AppContext& context, QObject* parent = nullptr);

  void TickRow(int row, bool ticked);
  void RowClicked(int row);
  void RowDoubleClicked(int row);
  void EnterPressed(int row);
  void RowPressed(int row, Qt::MouseButton button);
  void RowSelected(int row);
  void SortClicked(bool abc);
  void UncheckAll();
  void RelAbsClicked(bool on);
  void LogDecClicked(bool on);
  void DifferenceClicked(bool on);
  // A value list cell: its own curve blinks, whatever "Plot blinking" says.
  void BlinkSlot(int slot);

 private:
  void BlinkTick();

  AppContext& c_;
  QTimer* blink_ = nullptr;
};
