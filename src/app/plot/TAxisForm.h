#pragma once
#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
namespace trendix {
class ViewModel;
}

// "X-Axis Settings" / "Y-Axis Settings": title text and font, label size,
// margin, typed limits and tick count of one axis of a chart. The main
// window and the detached plot windows run it on their own model.
class TAxisForm : public QDialog {
  Q_OBJECT
 public:
  TAxisForm(AppContext& context, QWidget* parent);
  // Runs the dialog for the time or the value axis of `model`; true when
  // accepted (the model then holds the result).
  bool Run(trendix::ViewModel& model, bool timeAxis);

  bool LimitsTyped() const { return limitsTyped_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 public slots:
  void accept() override;

 private:
  void SyncTitleFont();

  AppContext& c_;
  trendix::ViewModel* model_ = nullptr;
  bool time_ = false;
  bool limitsTyped_ = false;
  bool titleBold_ = true;  // the bold button starts pressed
  QComboBox* font_ = nullptr;
  QComboBox* size_ = nullptr;
  QToolButton* bold_ = nullptr;
  QSpinBox* margin_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLineEdit* min_ = nullptr;
  QLineEdit* max_ = nullptr;
  QComboBox* tickSize_ = nullptr;
  QSpinBox* count_ = nullptr;
};
