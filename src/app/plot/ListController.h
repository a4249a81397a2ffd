#pragma once
#include <QObject>
#include <QTimer>

struct PlotContext;
class CurveController;

// The parameter list's events: ticks, clicks, double clicks, Enter, "Sort
// ABC", "UnCheckAll" and the find field.
class ListController : public QObject {
  Q_OBJECT
 public:
  ListController(PlotContext& context, CurveController& curves, QObject* parent = nullptr);

  void TickHandler(int row, bool ticked);
  void RowClicked(int row);
  void RowDoubleClicked(int row);
  void EnterPressed();
  void RowPressed(int row, Qt::MouseButton button);
  void RebuildList();
  void UncheckAll();
  void FindChanged(const QString& text);
  void FindEntered();

  QTimer& BlinkTimer() { return blink_; }

 signals:
  // The chart or the list changed: commands and the project mark follow.
  void viewChanged();
  // Reading a column on demand failed.
  void columnError(const QString& message);

 private:
  void BlinkTick();
  // Ends a running blink with its curve back at the normal width.
  void StopBlink();
  void SelectFound(const QString& text);

  PlotContext& c_;
  CurveController& curves_;
  QTimer blink_;
};
