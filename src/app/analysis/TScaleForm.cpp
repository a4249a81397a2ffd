/*
 * Builds the "A*Par+B" dialog. SetPair shows the current factor and shift as text. OK hands both
 * texts to ParseScaleInput and stores the parsed pair in amp_ and base_ only when it reports
 * success.
 */
#include "app/analysis/TScaleForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/main/DialogButtons.h"
#include "app/main/Prompts.h"
#include "core/analysis/ScaleInput.h"
#include "core/util/NumberFormat.h"

TScaleForm::TScaleForm(AppContext& context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("ScaleForm");
  setWindowTitle("A*Par+B");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The default texts 1.0e0 and 0.0e0 match the member defaults; they give A*Par+B = Par.
  edit1_ = new QLineEdit("1.0e0", this);
  edit1_->setObjectName("Edit1");
  edit2_ = new QLineEdit("0.0e0", this);
  edit2_->setObjectName("Edit2");
  form->addRow("A :", edit1_);
  form->addRow("B :", edit2_);
  layout->addLayout(form);
  QPushButton* ok = AddOkCancel(this, layout);
  // The dialog keeps the size its contents need and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &TScaleForm::Button1Click);
}

void TScaleForm::SetPair(double amp, double base) {
  edit1_->setText(QString::fromStdString(trendix::FormatGeneral(amp)));
  edit2_->setText(QString::fromStdString(trendix::FormatGeneral(base)));
  edit1_->setFocus();
}

void TScaleForm::Button1Click() {
  const trendix::ScaleInput r = trendix::ParseScaleInput(edit1_->text().toStdString(), edit2_->text().toStdString());
  // Every message is shown, whether or not parsing succeeded. On failure amp_ and base_ keep their
  // earlier values and the dialog stays open.
  for (const std::string& m : r.messages) c_.Ask().Inform(QString::fromStdString(m));
  if (!r.ok) return;
  amp_ = r.amp;
  base_ = r.base;
  edit1_->setFocus();
  accept();
}
