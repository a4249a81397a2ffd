#pragma once
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

// The left panel: "Parameters", the find field, the check list of
// parameters with coloured rows, the "Sort" and "Scale" groups,
// "UnCheckAll" and the read-only message box. It only reports user events;
// the list controller decides what they do.
class ParameterPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ParameterPanel(QWidget* parent = nullptr);

  QListWidget* CheckListBox1() const { return list_; }
  QLineEdit* Edit1() const { return find_; }
  QCheckBox* SortAbc() const { return sort_; }
  QCheckBox* RelAbs() const { return relAbs_; }
  QCheckBox* LogDec() const { return logDec_; }
  QPushButton* UnCheckAll() const { return uncheck_; }
  QPlainTextEdit* MessageBox() const { return messages_; }

  // Row edits that raise no tick events.
  void ClearRows();
  void AddRow(const QString& text, uint32_t color);
  int RowCount() const;
  bool RowTicked(int row) const;
  void SetRowTicked(int row, bool ticked);
  void SetRowColor(int row, uint32_t color);
  uint32_t RowColor(int row) const;
  void SetRowEnabled(int row, bool enabled);
  bool RowEnabled(int row) const;
  QString RowText(int row) const;
  void SelectRow(int row);
  int SelectedRow() const;
  void SetAllRowsEnabled(bool enabled);
  // Replaces the text of row `row` and its colour object, as the row drawing
  // shows it.
  void ReplaceListItem(int row, const QString& text, uint32_t color);

 signals:
  void rowTicked(int row, bool ticked);
  void rowClicked(int row);
  void rowDoubleClicked(int row);
  void enterPressed();
  void rowPressed(int row, Qt::MouseButton button, const QPoint& globalPos);
  void findChanged(const QString& text);
  void findEntered();
  void sortClicked(bool ticked);
  void relAbsClicked(bool ticked);
  void logDecClicked(bool ticked);
  void uncheckAllClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* title_ = nullptr;
  QLineEdit* find_ = nullptr;
  QListWidget* list_ = nullptr;
  QGroupBox* sortGroup_ = nullptr;
  QCheckBox* sort_ = nullptr;
  QGroupBox* scaleGroup_ = nullptr;
  QCheckBox* relAbs_ = nullptr;
  QCheckBox* logDec_ = nullptr;
  QPushButton* uncheck_ = nullptr;
  QPlainTextEdit* messages_ = nullptr;
  bool quiet_ = false;  // programmatic changes raise no tick events
};
