#pragma once
#include <QDialog>
#include <QStringList>

#include <string>

class AppContext;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
namespace trendix {
class ViewModel;
struct AxisDialogInput;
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

 protected:
  // A dialog of the same fields with other size lists and without the
  // labels' margin (the movie chart's).
  TAxisForm(AppContext& context, QWidget* parent, const QStringList& titleSizes, const QStringList& tickSizes,
            bool margin);
  // The even font sizes from `from` to `to`, as the size lists show them.
  static QStringList Sizes(int from, int to);
  // Shows a state in the fields; the limits can be typed when enabled.
  void Fill(const trendix::AxisDialogInput& in, bool limitsEnabled);
  trendix::AxisDialogInput Read() const;
  // Applies an accepted dialog: "" or the message that keeps it open.
  virtual std::string Apply(const trendix::AxisDialogInput& in);
  void SetTimeAxis(bool time) { time_ = time; }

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
