#pragma once
#include <QDialog>

class QLabel;

// "About...": a small fixed box, on top of the other windows, with the
// program's picture and its credit lines drawn when the box is made.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  // The credit lines, first the program's name and version.
  static QStringList Lines();

 private:
  QLabel* picture_ = nullptr;
};
