#pragma once
#include <QDialog>

#include "core/session/Options.h"

class AppContext;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class SettingsCommands;

// "Options": the general options on the pages "Global" and "Compare". It
// shows a copy of the model's options; OK hands the copy to the settings
// commands, Cancel, Escape and the title-bar close drop it.
class TOptForm : public QDialog {
  Q_OBJECT
 public:
  TOptForm(AppContext& context, SettingsCommands& settings, QWidget* parent = nullptr);

  // Fills the controls from the model and runs the dialog.
  void Show();
  // What the controls say now.
  trendix::SessionOptions Chosen() const;

 private:
  void Fill(const trendix::SessionOptions& o);
  void Button1Click();
  void DefBtnClick();
  void Button3Click();
  void ReadModeClick();
  void ShiftTauCheckClick();
  void TaushiftClick();
  void ShowTau();

  AppContext& c_;
  SettingsCommands& settings_;
  trendix::SessionOptions shown_;
  QCheckBox* skipBox_ = nullptr;
  QCheckBox* blinkBox_ = nullptr;
  QSpinBox* markerTime_ = nullptr;
  QSpinBox* sizeLimit_ = nullptr;
  QSpinBox* scrollShift_ = nullptr;
  QSpinBox* zoomStep_ = nullptr;
  QButtonGroup* readMode_ = nullptr;
  QButtonGroup* doubleClick_ = nullptr;
  QButtonGroup* relScale_ = nullptr;
  QLineEdit* execPath_ = nullptr;
  QCheckBox* shiftTau_ = nullptr;
  QButtonGroup* shiftFile_ = nullptr;
  QWidget* shiftFileBox_ = nullptr;
  QLabel* tau1_ = nullptr;
  QLabel* tau2_ = nullptr;
  QLineEdit* pythonExe_ = nullptr;  // "Export to Python" interpreter
};
