/*
 * Shows the parts of a plan as radio buttons, one per label, and reports which part the user
 * chose. SetParts rebuilds the buttons, sizes the dialog and selects the first part. accept stores
 * the checked button's id, which is the label's index, in PartIndex_, and reject stores -1, so
 * callers read PartIndex() after the dialog closes.
 */
#include "app/main/TPartForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TPartForm::TPartForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Selvar Parts");
  setObjectName("PartForm");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("File <selvar> is too big. Choose a part of file.", this));
  group_ = new QGroupBox("Parts", this);
  group_->setObjectName("PartGroup");
  groupLayout_ = new QVBoxLayout(group_);
  groupLayout_->setSpacing(2);
  buttons_ = new QButtonGroup(this);
  layout->addWidget(group_);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &TPartForm::accept);
  connect(box, &QDialogButtonBox::rejected, this, &TPartForm::reject);
  layout->addWidget(box);
}

void TPartForm::SetParts(const trendix::PartPlan& plan) {
  // Old buttons are taken out of the group and deleted first, so a second SetParts call leaves no
  // stale buttons or ids behind.
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  const int parts = static_cast<int>(plan.labels.size());
  for (int p = 0; p < parts; ++p) {
    auto* radio = new QRadioButton(QString::fromStdString(plan.labels[static_cast<size_t>(p)]), group_);
    // The id is the label's index, and accept returns it as the chosen part.
    buttons_->addButton(radio, p);
    groupLayout_->addWidget(radio);
  }
  // Height grows by 19 per part. With 3 parts the group needs at least 35 + 57 = 92 and the dialog
  // 124 + 38 = 162.
  group_->setMinimumHeight(35 + 19 * parts);
  setMinimumHeight(124 + 19 * std::max(0, parts - 1));
  SelectPart(0);
  adjustSize();
  // adjustSize finds the natural size first; the width is then raised to at least 320 and the
  // dialog is fixed at that size.
  setFixedSize(std::max(width(), 320), height());
}

void TPartForm::SelectPart(int index) {
  // An index with no button is ignored, as SelectPart(0) is with an empty plan.
  if (QAbstractButton* b = buttons_->button(index)) b->setChecked(true);
}

void TPartForm::accept() {
  // checkedId gives -1 when no button is checked, so an empty plan accepts as -1, the same as a
  // cancel.
  PartIndex_ = buttons_->checkedId();
  QDialog::accept();
}

void TPartForm::reject() {
  PartIndex_ = -1;
  QDialog::reject();
}
