/*
 * Runs the "Save data settings" dialog. SetSettings loads a SaveDataSettings into the controls,
 * Settings reads them back, and OkClick lets the dialog close only when the shift text parses as a
 * number. The shift entry is enabled only while its check box is ticked.
 */
#include "app/output/TSaveModForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/main/DialogButtons.h"
#include "app/main/Prompts.h"
#include "core/util/NumberFormat.h"

TSaveModForm::TSaveModForm(AppContext& context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("SaveModForm");
  setWindowTitle("Save data settings");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* scale = new QGroupBox("X-Axis save mode", this);
  scale->setObjectName("ScaleRadio");
  auto* scaleLayout = new QVBoxLayout(scale);
  total_ = new QRadioButton("Total scale", scale);
  total_->setObjectName("TotalScale");
  clip_ = new QRadioButton("Clip on X-Axis", scale);
  clip_->setObjectName("ClipScale");
  total_->setChecked(true);
  scaleLayout->addWidget(total_);
  scaleLayout->addWidget(clip_);
  layout->addWidget(scale);

  auto* shiftRow = new QHBoxLayout;
  tauShift_ = new QCheckBox("Shift start tau :", this);
  tauShift_->setObjectName("CheckTauShift");
  // The entry starts disabled to match the unticked box; the toggled connection keeps the two in
  // step from then on.
  tauEdit_ = new QLineEdit("0.0", this);
  tauEdit_->setObjectName("EditTauShift");
  tauEdit_->setEnabled(false);
  shiftRow->addWidget(tauShift_);
  shiftRow->addWidget(tauEdit_, 1);
  shiftRow->addWidget(new QLabel("sec", this));
  layout->addLayout(shiftRow);

  grf_ = new QCheckBox("SaveData for Grapher", this);
  grf_->setObjectName("CheckGRF");
  layout->addWidget(grf_);

  QPushButton* ok = AddOkCancel(this, layout, "OkButton", "CancelButton");

  connect(tauShift_, &QCheckBox::toggled, tauEdit_, &QWidget::setEnabled);
  connect(ok, &QPushButton::clicked, this, &TSaveModForm::OkClick);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSaveModForm::OkClick() {
  double shift = 0;
  // The parsed number is only a format check and is discarded; Settings later returns the text
  // itself.
  if (!trendix::ParseReal(tauEdit_->text().toStdString(), shift)) {
    // On bad input the message is shown and the dialog stays open for correction.
    c_.Ask().Inform("Check tau shift value format.");
    return;
  }
  accept();
}

void TSaveModForm::SetSettings(const trendix::SaveDataSettings& s) {
  (s.ScaleRadio == 1 ? clip_ : total_)->setChecked(true);
  tauShift_->setChecked(s.CheckTauShift);
  // toggled fires only when the state changes, so the entry is enabled here directly in case the
  // box already had this state.
  tauEdit_->setEnabled(s.CheckTauShift);
  tauEdit_->setText(QString::fromStdString(s.EditTauShift));
  grf_->setChecked(s.CheckGRF);
}

trendix::SaveDataSettings TSaveModForm::Settings() const {
  trendix::SaveDataSettings s;
  s.ScaleRadio = clip_->isChecked() ? 1 : 0;
  s.CheckTauShift = tauShift_->isChecked();
  // The shift is returned as the entry's raw text, exactly as typed.
  s.EditTauShift = tauEdit_->text().toStdString();
  s.CheckGRF = grf_->isChecked();
  return s;
}
