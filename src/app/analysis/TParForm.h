#pragma once
#include <QDialog>
#include <QStringList>

class QListView;
class QPushButton;
class QStringListModel;

// "ParList": the X quantity of "F(Par)": "Tau" (time) or one of the
// parameters in list order. OK, Enter or a double click choose the selected
// row; Escape and the title bar's close button cancel.
class TParForm : public QDialog {
  Q_OBJECT
 public:
  explicit TParForm(QWidget* parent = nullptr);

  // Fills the list: "Tau", then `names`; row 0 selected.
  void SetNames(const QStringList& names);
  // 0 "Tau", k >= 1 the name at position k - 1; -1 when cancelled.
  int Choice() const { return result() == QDialog::Accepted ? choice_ : -1; }

 private:
  void ListBox1Click();
  void ListBox1DblClick();
  void Button1Click();

  QListView* list_ = nullptr;
  QStringListModel* names_ = nullptr;
  QPushButton* ok_ = nullptr;
  int choice_ = 0;
};
