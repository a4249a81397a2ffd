#pragma once
#include <QWidget>

class AppContext;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QTableWidget;
class QToolButton;

// "Value List": a small window on top of the others with every drawn
// curve's value at the time marker, the marker's time and point, a time
// field that moves the marker, and the per-curve line switches. It reads
// and changes the view model only.
class TValForm : public QWidget {
  Q_OBJECT
 public:
  TValForm(AppContext& context, QWidget* parent);

  // The rows, the time and the point at the marker, from the model.
  void Refill();
  // Shows the list beside `main` when it is not showing yet; `keepFocus`
  // leaves the keyboard with the window that has it.
  void ShowBeside(QWidget* main, bool keepFocus);
  // The selection as the clipboard gets it (tab between cells, CR LF rows).
  QString SelectionText() const;
  // The stored window width and column widths (a width below 1 keeps the
  // layout's own); the opacity is the model option's.
  void SetWidths(int formWidth, int col1, int col2, int col3);
  int ColumnWidth(int col) const;
  // The transparency slider at the stored opacity.
  void FollowOpacity();

 signals:
  // "Line properties" for the curve of the grid row last chosen.
  void lineProperties();
  // A selected value cell blinks its curve.
  void blinkSlot(int slot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void TimeEntered();
  void FormatClicked(bool exponent);
  void CellChosen(int row, int column);
  void Copy();
  void CopyCellOnly();
  void ApplyOpacity();
  void FitColumns();

  AppContext& c_;
  QTableWidget* grid_ = nullptr;
  QLineEdit* tau_ = nullptr;
  QToolButton* format_ = nullptr;
  QLabel* ptCaption_ = nullptr;
  QLabel* point_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QSlider* opacity_ = nullptr;
  QMenu* popup_ = nullptr;
  int copyRow_ = 0, copyColumn_ = 0;  // the cell under the last right click
};
