/*
 * Runs the two-page Options dialog. Show copies the model's options into shown_ and Fill sets
 * every control from it. Chosen reads the controls back over that copy, so options without a
 * control pass through unchanged. OK hands Chosen to SettingsCommands::ApplyOptions, and Defaults
 * only refills the controls. The read-mode and tau-shift handlers keep dependent controls enabled
 * or disabled and the tau0 labels current, and Fill calls them itself after setting values.
 */
#include "app/output/TOptForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/output/SettingsCommands.h"
#include "core/util/NumberFormat.h"

using namespace trendix;

namespace {

// A spin box with range lo..hi and arrow step; the value set later by Fill is clamped to that
// range by QSpinBox.
QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi, int step) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(lo, hi);
  s->setSingleStep(step);
  return s;
}

// A titled column of radio buttons; the button ids are the item indices.
QGroupBox* Choice(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                  QButtonGroup*& group) {
  // The radio buttons are named after the box with their index appended, e.g. "ReadMode0".
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* l = new QVBoxLayout(box);
  // The group is parented to the box, so it lives exactly as long as the box does; the caller
  // receives it through the reference parameter.
  group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    b->setObjectName(QString(name) + QString::number(i));
    group->addButton(b, i);
    l->addWidget(b);
  }
  return box;
}

}  // namespace

TOptForm::TOptForm(AppContext& context, SettingsCommands& settings, QWidget* parent)
    : QDialog(parent), c_(context), settings_(settings) {
  setObjectName("OptForm");
  setWindowTitle("Options");
  auto* outer = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->setObjectName("PageControl1");
  outer->addWidget(pages);

  auto* global = new QWidget(pages);
  global->setObjectName("Global");
  auto* g = new QVBoxLayout(global);
  skipBox_ = new QCheckBox("Skip first data record", global);
  skipBox_->setObjectName("CheckBox1");
  blinkBox_ = new QCheckBox("Plot blinking", global);
  blinkBox_->setObjectName("CheckBox2");
  g->addWidget(skipBox_);
  g->addWidget(blinkBox_);
  auto* fields = new QFormLayout;
  markerTime_ = Spin(global, "MarkerTime", 0, 100, 5);
  // Steps of 256 from 256 to 1536 MB; 1536 is also what Defaults sets.
  sizeLimit_ = Spin(global, "SizeLimit", 256, 1536, 256);
  fields->addRow("sec, Marker Time", markerTime_);
  fields->addRow("MB, FileSize Limit", sizeLimit_);
  g->addLayout(fields);
  auto* steps = new QGroupBox("Plot steps, %", global);
  auto* sl = new QFormLayout(steps);
  scrollShift_ = Spin(steps, "ScrollShift", 0, 45, 5);
  zoomStep_ = Spin(steps, "ZoomStep", 0, 45, 5);
  sl->addRow("Scroll shift", scrollShift_);
  sl->addRow("Zoom step", zoomStep_);
  g->addWidget(steps);
  auto* choices = new QHBoxLayout;
  choices->addWidget(Choice(global, "ReadMode", "Read mode", {"total", "seek", "auto"}, readMode_));
  choices->addWidget(Choice(global, "CheckListDblClick", "CheckList Double Click",
                            {"Plot and UnCheckAll", "Plot or Do nothing"}, doubleClick_));
  choices->addWidget(Choice(global, "RelScale", "Relative Scale", {"Interval [0,1]", "Interval [-1,1]"}, relScale_));
  g->addLayout(choices);
  auto* exec = new QGroupBox("Execute File", global);
  auto* el = new QHBoxLayout(exec);
  execPath_ = new QLineEdit(exec);
  execPath_->setObjectName("ExecPath");
  execPath_->setPlaceholderText("Path");
  auto* browse = new QPushButton("Browse...", exec);
  browse->setObjectName("Button3");
  browse->setAutoDefault(false);
  el->addWidget(execPath_, 1);
  el->addWidget(browse);
  g->addWidget(exec);
  auto* python = new QGroupBox("Python interpreter (Export to Python)", global);
  auto* pl = new QHBoxLayout(python);
  pythonExe_ = new QLineEdit(python);
  pythonExe_->setObjectName("PythonExe");
  pythonExe_->setPlaceholderText("python3");
  pl->addWidget(pythonExe_, 1);
  g->addWidget(python);
  pages->addTab(global, "Global");

  auto* compare = new QWidget(pages);
  compare->setObjectName("Compare");
  auto* cl = new QVBoxLayout(compare);
  shiftTau_ = new QCheckBox("Shift start-time tau0", compare);
  shiftTau_->setObjectName("ShiftTauCheck");
  cl->addWidget(shiftTau_);
  shiftFileBox_ = Choice(compare, "Taushift", "Shift file", {"1st file", "2nd file"}, shiftFile_);
  // Exclusive is already the QButtonGroup default; Fill and ShiftTauCheckClick switch it off
  // briefly to clear the choice.
  shiftFile_->setExclusive(true);
  cl->addWidget(shiftFileBox_);
  tau1_ = new QLabel(compare);
  tau1_->setObjectName("Tau1Label");
  tau2_ = new QLabel(compare);
  tau2_->setObjectName("Tau2Label");
  tau2_->setStyleSheet("color: red;");
  cl->addWidget(tau1_);
  cl->addWidget(tau2_);
  cl->addWidget(new QLabel("Confirm new settings and press F5 (Refresh) to apply", compare));
  cl->addStretch(1);
  pages->addTab(compare, "Compare");

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("Button1");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("Button2");
  QPushButton* defaults = buttons->addButton("Defaults", QDialogButtonBox::ResetRole);
  defaults->setObjectName("DefBtn");
  defaults->setAutoDefault(false);
  outer->addWidget(buttons);

  connect(ok, &QPushButton::clicked, this, &TOptForm::Button1Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults, &QPushButton::clicked, this, &TOptForm::DefBtnClick);
  connect(browse, &QPushButton::clicked, this, &TOptForm::Button3Click);
  connect(readMode_, &QButtonGroup::idClicked, this, &TOptForm::ReadModeClick);
  connect(shiftTau_, &QCheckBox::clicked, this, &TOptForm::ShiftTauCheckClick);
  connect(shiftFile_, &QButtonGroup::idClicked, this, &TOptForm::TaushiftClick);
  // The dialog is fixed at the size its laid-out contents ask for.
  setFixedSize(sizeHint());
}

void TOptForm::Fill(const SessionOptions& o) {
  skipBox_->setChecked(o.SkipFirstRecord);
  blinkBox_->setChecked(o.PlotBlink);
  markerTime_->setValue(o.MarkerTime);
  sizeLimit_->setValue(o.readMode.sizeLimitMB);
  scrollShift_->setValue(o.PlotShiftPct);
  zoomStep_->setValue(o.PlotZoomPct);
  // The button ids are the enum values, so each option enum must count 0, 1, 2 in the order of the
  // items given to Choice.
  readMode_->button(static_cast<int>(o.readMode.mode))->setChecked(true);
  doubleClick_->button(static_cast<int>(o.CheckListDoubleClick))->setChecked(true);
  relScale_->button(static_cast<int>(o.RelScale))->setChecked(true);
  execPath_->setText(QString::fromStdString(o.ExecFile));
  pythonExe_->setText(QString::fromStdString(o.PythonExe));
  // The shift box is ticked if either stored flag says a shift is on, even when no file is set.
  shiftTau_->setChecked(o.TauShiftOn || o.TauShiftFile != ShiftFile::None);
  // An exclusive group will not let its checked button be unchecked, so exclusivity is dropped
  // while all buttons are cleared and then restored.
  shiftFile_->setExclusive(false);
  for (QAbstractButton* b : shiftFile_->buttons()) b->setChecked(false);
  shiftFile_->setExclusive(true);
  if (o.TauShiftFile != ShiftFile::None)
    shiftFile_->button(static_cast<int>(o.TauShiftFile) - 1)->setChecked(true);
  const SessionData* s = c_.Model().Session();
  // With no session loaded the box stays usable; only a session flagged TauBoxDisabled greys it
  // out.
  shiftTau_->setEnabled(!(s && s->TauBoxDisabled));
  // Setting buttons from code emits no clicked or idClicked, so the handlers are called here to
  // bring the size-limit enable, the file box and the tau0 labels in line with the new values.
  ReadModeClick();
  ShiftTauCheckClick();
}

SessionOptions TOptForm::Chosen() const {
  // Starting from shown_ keeps every option the dialog has no control for at the value Show copied
  // from the model.
  SessionOptions o = shown_;
  o.SkipFirstRecord = skipBox_->isChecked();
  o.PlotBlink = blinkBox_->isChecked();
  o.MarkerTime = markerTime_->value();
  o.readMode.sizeLimitMB = sizeLimit_->value();
  o.PlotShiftPct = scrollShift_->value();
  o.PlotZoomPct = zoomStep_->value();
  // checkedId is -1 when no button is checked; std::max turns that into the first item.
  o.readMode.mode = static_cast<ReadModeOption>(std::max(0, readMode_->checkedId()));
  o.CheckListDoubleClick = static_cast<DoubleClickAction>(std::max(0, doubleClick_->checkedId()));
  o.RelScale = static_cast<RelScaleInterval>(std::max(0, relScale_->checkedId()));
  o.ExecFile = execPath_->text().toStdString();
  // A blank or all-space entry stores "python3"; anything else is stored trimmed.
  o.PythonExe = pythonExe_->text().trimmed().isEmpty() ? "python3" : pythonExe_->text().trimmed().toStdString();
  // Example: shift box on with "2nd file" (id 1) gives file value 2 and TauShiftOn true; box on
  // with no file chosen gives -1, so None and TauShiftOn false.
  const int file = shiftTau_->isChecked() ? shiftFile_->checkedId() : -1;
  o.TauShiftFile = file < 0 ? ShiftFile::None : static_cast<ShiftFile>(file + 1);
  o.TauShiftOn = o.TauShiftFile != ShiftFile::None;
  return o;
}

void TOptForm::Show() {
  shown_ = c_.Model().options;
  Fill(shown_);
  // exec blocks until the dialog closes; only the OK path below changes the model.
  exec();
}

void TOptForm::Button1Click() {
  // The values are read before accept closes the dialog and are then passed on for applying.
  const SessionOptions chosen = Chosen();
  accept();
  settings_.ApplyOptions(chosen);
}

void TOptForm::DefBtnClick() {
  // The read mode and the executable stay.
  SessionOptions d = Chosen();
  d.SkipFirstRecord = false;
  d.CheckListDoubleClick = DoubleClickAction::PlotAndUncheckAll;
  d.RelScale = RelScaleInterval::ZeroOne;
  d.MarkerTime = 5;
  d.readMode.sizeLimitMB = 1536;
  d.PlotZoomPct = 10;
  d.PlotShiftPct = 10;
  d.PlotBlink = true;
  d.TauShiftOn = false;
  d.TauShiftFile = ShiftFile::None;
  Fill(d);
}

void TOptForm::Button3Click() {
  const QFileInfo current(execPath_->text());
  // Browsing starts in the folder of the current entry only when it names an existing file;
  // otherwise the prompt chooses its own folder.
  const QString dir = current.isFile() ? current.absolutePath() : QString();
  const QString path = c_.Ask().OpenFileName("Open executable file", dir);
  // A cancelled prompt returns an empty path and leaves the entry as it was.
  if (!path.isEmpty()) execPath_->setText(path);
}

void TOptForm::ReadModeClick() {
  // "seek" reads columns on demand: the size limit has no say then.
  sizeLimit_->setEnabled(readMode_->checkedId() != static_cast<int>(ReadModeOption::Seek));
}

void TOptForm::ShiftTauCheckClick() {
  const bool on = shiftTau_->isChecked();
  shiftFileBox_->setEnabled(on);
  // Clearing the file choice when the box is unticked makes ShowTau and Chosen both see checkedId
  // -1.
  if (!on) {
    shiftFile_->setExclusive(false);
    for (QAbstractButton* b : shiftFile_->buttons()) b->setChecked(false);
    shiftFile_->setExclusive(true);
  }
  ShowTau();
}

void TOptForm::TaushiftClick() { ShowTau(); }

void TOptForm::ShowTau() {
  const SessionData* s = c_.Model().Session();
  // With no session both start times read as 0.
  const double t1 = s ? s->Tau0_1 : 0, t2 = s ? s->Tau0_2 : 0;
  // The shifted file starts where the other one does.
  const int file = shiftTau_->isChecked() ? shiftFile_->checkedId() : -1;
  // Example: tau0_1 = 2 and tau0_2 = 5. Shifting the 1st file (id 0) shows 5 and 5, shifting the
  // 2nd (id 1) shows 2 and 2, and no shift shows 2 and 5.
  const double a = file == 0 ? t2 : t1, b = file == 1 ? t1 : t2;
  tau1_->setText("tau0 = " + QString::fromStdString(FormatValueRound(a)));
  tau2_->setText("tau0 = " + QString::fromStdString(FormatValueRound(b)));
}
