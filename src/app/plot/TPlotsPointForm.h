#pragma once
#include <QDialog>

#include "core/session/Appearance.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The point marks dialog of the detached plot windows ("Line properties"):
// value marks on every n-th point, point size, fill colour and shape.
class TPlotsPointForm : public QDialog {
  Q_OBJECT
 public:
  TPlotsPointForm(AppContext& context, QWidget* parent);
  // Runs on `marks`; true (and `marks` updated) when accepted.
  bool Run(trendix::PointMarks& marks);
  void SetPointColor(const QColor& c);

 public slots:
  void accept() override;

 private:
  AppContext& c_;
  trendix::PointMarks marks_;
  QCheckBox* visible_ = nullptr;
  QLineEdit* every_ = nullptr;
  QSpinBox* size_ = nullptr;
  QLabel* sample_ = nullptr;
  QComboBox* style_ = nullptr;
};
