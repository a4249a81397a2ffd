#pragma once
#include <QObject>

class AppContext;
class QAction;
class QToolButton;
class TFFTForm;

// "FFT and RMS..." (grading every common parameter of a compare on the
// context's worker, with progress and Cancel) and the "Integral" tool
// button (the drawn curves integrated over the visible time range).
class AnalysisCommands : public QObject {
  Q_OBJECT
 public:
  explicit AnalysisCommands(AppContext& context, QObject* parent = nullptr);

  void FFTButton1Click();
  void IntBtnClick();
  TFFTForm& FftForm();

 private:
  void UpdateActions();

  AppContext& c_;
  TFFTForm* fftForm_ = nullptr;
  QAction* fft_ = nullptr;
  QAction* integral_ = nullptr;
  QToolButton* intBtn_ = nullptr;
};
