/*
 * A modal dialog holding the comparison thresholds as four text fields, an or/and mode choice and
 * a Do FFT box, plus a resample box shown only for compared runs on different time steps. SetTexts
 * and Texts convert between the widgets and FftInputTexts, mapping the radio choice through
 * ModeOfGroupItem and GroupItemOfMode. PrepareForRuns must run before the dialog is shown so
 * otherSteps_ matches the session; OK then refuses unresampled runs, parses the texts with the
 * last accepted config as fallback, and accepts only when parsing succeeds.
 */
#include "app/analysis/TFFTForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/main/DialogButtons.h"
#include "app/main/Prompts.h"

using namespace trendix;

TFFTForm::TFFTForm(AppContext& context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("FFTForm");
  setWindowTitle("FFT input");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto edit = [&](const char* name, const char* label) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    form->addRow(label, e);
    return e;
  };
  fft_ = edit("AFFTEdit", "Fourier Transform Criterion :");
  rms_ = edit("RMSEdit", "RMS Criterion [%] :");
  pdc_ = edit("PDCEdit", "Peak Difference Criterion [%] :");
  filter_ = edit("FilterEdit", "Cut Off :");
  layout->addLayout(form);

  auto* group = new QGroupBox(this);
  group->setObjectName("RadioGroup1");
  auto* groupLayout = new QVBoxLayout(group);
  orMode_ = new QRadioButton("FFT or RMS", group);
  orMode_->setObjectName("FftOrRms");
  andMode_ = new QRadioButton("FFT and RMS", group);
  andMode_->setObjectName("FftAndRms");
  groupLayout->addWidget(orMode_);
  groupLayout->addWidget(andMode_);
  radioGroup_ = group;
  layout->addWidget(group);

  doCheck_ = new QCheckBox("Do FFT", this);
  doCheck_->setObjectName("DoCheck");
  layout->addWidget(doCheck_);
  // Runs written at other time steps: run 2 interpolated onto run 1's times.
  resample_ = new QCheckBox("Resample run 2 onto run 1's times", this);
  resample_->setObjectName("ResampleCheck");
  // Checked by default and hidden until PrepareForRuns finds runs on other time steps.
  resample_->setChecked(true);
  resample_->hide();
  layout->addWidget(resample_);

  QPushButton* ok = AddOkCancel(this, layout);
  // A fixed-size layout makes the dialog grow and shrink as the resample box is shown or hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok, &QPushButton::clicked, this, &TFFTForm::Button1Click);
  connect(doCheck_, &QCheckBox::clicked, this, &TFFTForm::DoCheckClick);
  // Default texts, which also set the enabled states through DoCheckClick.
  SetTexts(FftInputTexts{});
}

void TFFTForm::SetTexts(const FftInputTexts& t) {
  fft_->setText(QString::fromStdString(t.AFFTEdit));
  rms_->setText(QString::fromStdString(t.RMSEdit));
  pdc_->setText(QString::fromStdString(t.PDCEdit));
  filter_->setText(QString::fromStdString(t.FilterEdit));
  (ModeOfGroupItem(t.RadioIndex) == CriteriaMode::FftOrRms ? orMode_ : andMode_)->setChecked(true);
  doCheck_->setChecked(t.DoCheck);
  // Called directly because setChecked from code does not emit clicked.
  DoCheckClick();
}

FftInputTexts TFFTForm::Texts() const {
  FftInputTexts t;
  t.AFFTEdit = fft_->text().toStdString();
  t.RMSEdit = rms_->text().toStdString();
  t.PDCEdit = pdc_->text().toStdString();
  t.FilterEdit = filter_->text().toStdString();
  t.RadioIndex = GroupItemOfMode(orMode_->isChecked() ? CriteriaMode::FftOrRms : CriteriaMode::FftAndRms);
  t.DoCheck = doCheck_->isChecked();
  return t;
}

void TFFTForm::DoCheckClick() {
  const bool on = doCheck_->isChecked();
  fft_->setEnabled(on);
  // Without FFT the mode is forced to "FFT or RMS" and the group is greyed.
  if (!on) orMode_->setChecked(true);
  radioGroup_->setEnabled(on);
}

void TFFTForm::PrepareForRuns() {
  const SessionData* s = c_.Model().Session();
  // True only for a compare load whose runs do not share one time axis.
  otherSteps_ = s && s->CompareMode && !s->SameTime;
  resample_->setVisible(otherSteps_);
}

bool TFFTForm::Resample() const { return otherSteps_ && resample_->isChecked(); }

void TFFTForm::Button1Click() {
  // The box is hidden for single runs and equal times, so it blocks only differing runs left
  // unresampled.
  if (otherSteps_ && !resample_->isChecked()) {
    c_.Ask().Inform("The runs have different time steps: grade them resampled, or Cancel.");
    return;
  }
  // config_ supplies the fallback values for fields that cannot be read.
  const FftInputResult r = ParseFftInput(Texts(), config_);
  for (const std::string& m : r.messages) c_.Ask().Inform(QString::fromStdString(m));
  // Unreadable fields keep their previous values, also when the input failed.
  config_ = r.config;
  // On failure the dialog stays open so the user can correct the fields.
  if (r.ok) accept();
}
