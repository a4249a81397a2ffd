#pragma once
#include <QDialog>

#include "core/output/PrintLayout.h"

class QLabel;
class QRadioButton;

// "Printer Settings": the page orientation of a printout ("Book" portrait
// at 640 x 480, "Album" landscape at 800 x 600) with a page picture and the
// size label of the choice. Created once per window; keeps the last choice.
class TPrintForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPrintForm(QWidget* parent);

  trendix::PrintOrientation Orientation() const { return orientation_; }
  void SetOrientation(trendix::PrintOrientation o);
  // The dialog was confirmed (OK); cleared at the start of every print.
  bool okprint = false;

 public slots:
  void accept() override;
  void reject() override;

 private:
  trendix::PrintOrientation orientation_ = trendix::PrintOrientation::Book;
  QRadioButton* book_ = nullptr;
  QRadioButton* album_ = nullptr;
  QLabel* bookImage_ = nullptr;
  QLabel* albumImage_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
};
