#pragma once
#include <QAbstractListModel>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace trendix {
class ViewModel;
struct ViewChange;
}  // namespace trendix

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The rows of the parameter list, read from the view model: the name, the
// tick, the colour and whether a row can be used. A tick by the user is
// reported, never stored here: the model decides and the list follows.
class ParameterListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ParameterListModel(const trendix::ViewModel& model, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void Reset();
  void RowsChanged();
  // Shows only the given model rows (ascending); empty `on` shows all.
  void SetFilter(bool on, std::vector<int> rows);
  bool Filtered() const { return filtered_; }
  // Model row of a list row and back (-1 when the row is filtered out).
  int ModelRow(int viewRow) const;
  int ViewRow(int modelRow) const;

 signals:
  void rowTicked(int row, bool ticked);

 private:
  const trendix::ViewModel& model_;
  bool filtered_ = false;
  std::vector<int> shown_;
};

// The left panel: "Parameters", the find field, the check list of
// parameters with coloured rows, the "Sort" and "Scale" groups,
// "UnCheckAll" and the read-only message box. It renders the view model
// and reports user events; the commands decide what they do.
class ParameterPanel : public QWidget {
  Q_OBJECT
 public:
  ParameterPanel(const trendix::ViewModel& model, QWidget* parent = nullptr);

  void Render(const trendix::ViewChange& change);
  // The switches follow the model; `enabled` per the command table.
  void SetSwitches(bool sortAbc, bool relAbs, bool logDec);
  void SetEnabledCommands(bool search, bool sortAbc, bool relAbs, bool logDec, bool uncheckAll, bool list);
  void SelectRow(int row);
  int SelectedRow() const;
  ParameterListModel* Rows() const { return rows_; }
  // "Copy KeyName": the text goes into the find field in upper case (which
  // runs its search), selected there and copied to the clipboard.
  void CopyToFindField(const QString& text);

 signals:
  void rowTicked(int row, bool ticked);
  void rowClicked(int row);
  void rowDoubleClicked(int row);
  void rowSelected(int row);
  void enterPressed(int row);
  void rowPressed(int row, Qt::MouseButton button, const QPoint& globalPos);
  void sortClicked(bool ticked);
  void relAbsClicked(bool ticked);
  void logDecClicked(bool ticked);
  void uncheckAllClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The find field: a jump to the first name that starts with the text, or
  // (filter mode, or a "*"/"?" in the text) a list narrowed to the names
  // that hold it. A text that finds nothing tints the field.
  void FindChanged();
  void SetFindTint(bool notFound);

  const trendix::ViewModel& model_;
  ParameterListModel* rows_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QToolButton* filterButton_ = nullptr;
  QListView* listView_ = nullptr;
  QGroupBox* sortGroup_ = nullptr;
  QCheckBox* sortAbcBox_ = nullptr;
  QGroupBox* scaleGroup_ = nullptr;
  QCheckBox* relAbsBox_ = nullptr;
  QCheckBox* logDecBox_ = nullptr;
  QPushButton* uncheckAllButton_ = nullptr;
  QPlainTextEdit* messageBox_ = nullptr;
};
