#pragma once
#include <QDialog>

#include "core/output/SaveTarget.h"

class AppContext;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Save data settings": the row range (whole run or the visible X range),
// a shift of the written times and the Grapher quotes of a data table.
// Accepted only by OK with a readable shift; Cancel, Escape and the title
// bar's close button all cancel.
class TSaveModForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSaveModForm(AppContext& context, QWidget* parent = nullptr);

  void SetSettings(const trendix::SaveDataSettings& s);
  trendix::SaveDataSettings Settings() const;

 private:
  void OkClick();

  AppContext& c_;
  QRadioButton* total_ = nullptr;
  QRadioButton* clip_ = nullptr;
  QCheckBox* tauShift_ = nullptr;
  QLineEdit* tauEdit_ = nullptr;
  QCheckBox* grf_ = nullptr;
};
