#pragma once
#include <QDialog>

class AppContext;
class QLineEdit;

// "A*Par+B": the factor and shift of a drawn parameter. OK reads both
// fields every time; a field that cannot be read, or A = 0, is said in a
// message and the dialog stays open.
class TScaleForm : public QDialog {
  Q_OBJECT
 public:
  TScaleForm(AppContext& context, QWidget* parent = nullptr);
  void SetPair(double amp, double base);
  double Amp() const { return amp_; }
  double Base() const { return base_; }

 private:
  void Button1Click();

  AppContext& c_;
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  double amp_ = 1.0, base_ = 0.0;
};
