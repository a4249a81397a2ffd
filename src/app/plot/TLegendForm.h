#pragma once
#include <QDialog>

#include <string>

class AppContext;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;
namespace trendix {
class ViewModel;
struct LegendDialogInput;
}

// "Legend Settings": visibility, position, font, title and the editable
// legend texts (which rename the curves in the legend).
class TLegendForm : public QDialog {
  Q_OBJECT
 public:
  TLegendForm(AppContext& context, QWidget* parent);
  // True when accepted; the model then holds the new legend.
  bool Run(trendix::ViewModel& model);

 public slots:
  void accept() override;

 protected:
  // Shows a legend state in the fields / reads them back.
  void Fill(const trendix::LegendDialogInput& in);
  trendix::LegendDialogInput Read() const;
  // Applies an accepted dialog: "" or the message that keeps it open.
  virtual std::string Apply(const trendix::LegendDialogInput& in);
  QCheckBox* CheckBoxes() const { return checkBoxes_; }

 private:
  void SyncFont();

  AppContext& c_;
  trendix::ViewModel* model_ = nullptr;
  bool bldpres_ = false;
  QCheckBox* visible_ = nullptr;
  QCheckBox* checkBoxes_ = nullptr;
  QLineEdit* left_ = nullptr;
  QLineEdit* top_ = nullptr;
  QComboBox* font_ = nullptr;
  QComboBox* size_ = nullptr;
  QToolButton* bold_ = nullptr;
  QCheckBox* titleVisible_ = nullptr;
  QLineEdit* title_ = nullptr;
  QTableWidget* texts_ = nullptr;
};
