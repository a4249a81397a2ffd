#pragma once
#include <QAbstractListModel>
#include <QWidget>

#include <cstdint>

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

 signals:
  void rowTicked(int row, bool ticked);

 private:
  const trendix::ViewModel& model_;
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

 signals:
  void rowTicked(int row, bool ticked);
  void rowClicked(int row);
  void rowDoubleClicked(int row);
  void rowSelected(int row);
  void enterPressed(int row);
  void rowPressed(int row, Qt::MouseButton button, const QPoint& globalPos);
  void findChanged(const QString& text);
  void findEntered(const QString& text);
  void sortClicked(bool ticked);
  void relAbsClicked(bool ticked);
  void logDecClicked(bool ticked);
  void uncheckAllClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const trendix::ViewModel& model_;
  ParameterListModel* rows_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QListView* listView_ = nullptr;
  QGroupBox* sortGroup_ = nullptr;
  QCheckBox* sortAbcBox_ = nullptr;
  QGroupBox* scaleGroup_ = nullptr;
  QCheckBox* relAbsBox_ = nullptr;
  QCheckBox* logDecBox_ = nullptr;
  QPushButton* uncheckAllButton_ = nullptr;
  QPlainTextEdit* messageBox_ = nullptr;
};
