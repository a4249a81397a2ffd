#pragma once
#include <QDialog>

#include "core/analysis/FftInput.h"

class AppContext;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "FFT input": the thresholds of the comparison criteria. OK parses the four
// fields in order and shows each message; the dialog stays open until the
// input is good or the user cancels.
class TFFTForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFFTForm(AppContext& context, QWidget* parent = nullptr);

  // The dialog's texts (what the settings file keeps).
  void SetTexts(const trendix::FftInputTexts& t);
  trendix::FftInputTexts Texts() const;
  // The thresholds accepted last (the previous values of unreadable fields).
  const trendix::CriteriaConfig& Config() const { return config_; }
  // Shows the resample choice when the loaded runs have other time steps.
  void PrepareForRuns();
  // The runs' time axes differ and run 2 is to be resampled onto run 1's.
  bool Resample() const;

 private:
  void Button1Click();
  void DoCheckClick();

  AppContext& c_;
  trendix::CriteriaConfig config_;
  QLineEdit* fft_ = nullptr;
  QLineEdit* rms_ = nullptr;
  QLineEdit* pdc_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QRadioButton* orMode_ = nullptr;
  QRadioButton* andMode_ = nullptr;
  QWidget* radioGroup_ = nullptr;
  QCheckBox* resample_ = nullptr;
  bool otherSteps_ = false;
  QCheckBox* doCheck_ = nullptr;
};
