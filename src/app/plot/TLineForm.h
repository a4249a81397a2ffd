#pragma once
#include <QDialog>

#include "core/session/ViewModel.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Line properties" of one curve: line colour and visibility, point marks
// with their fill colour, shape, size and "Freq." (every n-th mark drawn).
class TLineForm : public QDialog {
  Q_OBJECT
 public:
  TLineForm(AppContext& context, QWidget* parent);
  // Runs the dialog on `slot` of `model`; true when accepted. The caller
  // publishes the change the model returns from ApplyLineStyle.
  bool Run(trendix::ViewModel& model, int slot);
  // The style the dialog holds (read after OK).
  trendix::CurveStyle Style() const;
  // The colours the pickers set (tests set them directly).
  void SetLineColor(const QColor& c);
  void SetPointColor(const QColor& c);

 private:
  void UpdateEnabled();

  AppContext& c_;
  uint32_t clin_ = 0x808080;
  uint32_t cpt_ = 0x0000FF;
  trendix::CurveStyle base_;
  QCheckBox* lineVisible_ = nullptr;
  QLabel* lineSample_ = nullptr;
  QPushButton* lineColor_ = nullptr;
  QCheckBox* pointsVisible_ = nullptr;
  QLabel* pointSample_ = nullptr;
  QPushButton* pointColor_ = nullptr;
  QComboBox* style_ = nullptr;
  QSpinBox* freq_ = nullptr;
  QSpinBox* size_ = nullptr;
};
