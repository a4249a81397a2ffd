/*
 * Provides a modal dialog for one chart axis: title font, size and bold, title text, minimum and
 * maximum, tick label size, tick count and, optionally, a margin. Run loads the widgets from the
 * view model's axis state and range. Read collects them into an AxisDialogInput, and accept hands
 * that to the view model through Apply, keeping the dialog open while a message comes back. Fill
 * reloads the widgets from an input. limitsTyped_ tells the model whether the limits were entered
 * by hand.
 */
#include "app/plot/TAxisForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/main/AppContext.h"
#include "core/session/ViewModel.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"

using namespace trendix;

namespace {

std::vector<std::string> ToStd(const QStringList& l) {
  std::vector<std::string> v;
  for (const QString& s : l) v.push_back(s.toStdString());
  return v;
}

QStringList Fonts() {
  QStringList l;
  for (const std::string& f : DialogFonts()) l << QString::fromStdString(f);
  return l;
}

}  // namespace

QStringList TAxisForm::Sizes(int from, int to) {
  QStringList s;
  // Steps of 2 from the first value: Sizes(8, 28) gives 8, 10, …, 28 (11 items), and Sizes(8, 18)
  // gives 8 to 18 (6 items).
  for (int v = from; v <= to; v += 2) s << QString::number(v);
  return s;
}

// The default dialog shows the margin field and uses the standard title and tick size lists.
TAxisForm::TAxisForm(AppContext& context, QWidget* parent) : TAxisForm(context, parent, Sizes(8, 28), Sizes(8, 18), true) {}

TAxisForm::TAxisForm(AppContext& context, QWidget* parent, const QStringList& titleSizes, const QStringList& tickSizes,
                     bool margin)
    : QDialog(parent), c_(context) {
  setObjectName("AxisForm");
  auto* layout = new QVBoxLayout(this);

  auto* titleBox = new QGroupBox("Title", this);
  auto* tl = new QVBoxLayout(titleBox);
  auto* row = new QHBoxLayout;
  font_ = new QComboBox(titleBox);
  font_->setObjectName("FontName");
  font_->addItems(Fonts());
  size_ = new QComboBox(titleBox);
  size_->setObjectName("TitleSize");
  size_->addItems(titleSizes);
  bold_ = new QToolButton(titleBox);
  bold_->setObjectName("BoldButton");
  bold_->setText("B");
  bold_->setCheckable(true);
  // Built in either case, because Read and Fill use it; without a margin it is only hidden.
  margin_ = new QSpinBox(titleBox);
  margin_->setObjectName("Margin");
  margin_->setRange(0, 500);
  row->addWidget(new QLabel("Font Name", titleBox));
  row->addWidget(font_, 1);
  row->addWidget(new QLabel("Size", titleBox));
  row->addWidget(size_);
  row->addWidget(bold_);
  if (margin) {
    row->addWidget(new QLabel("Margin", titleBox));
    row->addWidget(margin_);
  } else {
    margin_->hide();
  }
  tl->addLayout(row);
  title_ = new QLineEdit(titleBox);
  title_->setObjectName("TitleText");
  tl->addWidget(title_);
  layout->addWidget(titleBox);

  auto* lower = new QHBoxLayout;
  auto* mm = new QGroupBox("MinMax", this);
  auto* mf = new QFormLayout(mm);
  min_ = new QLineEdit(mm);
  min_->setObjectName("MinEdit");
  max_ = new QLineEdit(mm);
  max_->setObjectName("MaxEdit");
  mf->addRow("Minimum", min_);
  mf->addRow("Maximum", max_);
  lower->addWidget(mm);
  auto* ticks = new QGroupBox("Ticks", this);
  auto* tf = new QFormLayout(ticks);
  tickSize_ = new QComboBox(ticks);
  tickSize_->setObjectName("TickSize");
  tickSize_->addItems(tickSizes);
  count_ = new QSpinBox(ticks);
  count_->setObjectName("TickCount");
  // The count ranges from 2 to 20 and starts at 10; Run may replace it from the axis increment.
  count_->setRange(2, 20);
  count_->setValue(10);
  tf->addRow("Size", tickSize_);
  tf->addRow("Count", count_);
  lower->addWidget(ticks);
  layout->addLayout(lower);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButton");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TAxisForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TAxisForm::reject);

  // Each font choice updates the title field's font as a preview.
  connect(font_, &QComboBox::currentIndexChanged, this, &TAxisForm::SyncTitleFont);
  connect(size_, &QComboBox::currentIndexChanged, this, &TAxisForm::SyncTitleFont);
  connect(tickSize_, &QComboBox::currentIndexChanged, this, &TAxisForm::SyncTitleFont);
  connect(bold_, &QToolButton::clicked, this, [this] {
    // titleBold_ holds the state; SyncTitleFont then sets the button's checked state from it,
    // whatever the click did to the button.
    titleBold_ = !titleBold_;
    SyncTitleFont();
  });
  // textEdited fires only on user edits, so the text that Run and Fill put into these fields does
  // not mark the limits as typed.
  for (QLineEdit* e : {min_, max_})
    connect(e, &QLineEdit::textEdited, this, [this] { limitsTyped_ = true; });
}

void TAxisForm::SyncTitleFont() {
  // Previews the title in the chosen font, size and weight, and keeps the bold button in step with
  // titleBold_.
  QFont f(font_->currentText());
  f.setPointSize(size_->currentText().toInt());
  f.setBold(titleBold_);
  title_->setFont(f);
  bold_->setChecked(titleBold_);
}

bool TAxisForm::Run(ViewModel& model, bool timeAxis) {
  model_ = &model;
  time_ = timeAxis;
  setWindowTitle(timeAxis ? "X-Axis Settings" : "Y-Axis Settings");
  AxisState& a = model.axes;
  // Opening the dialog frees the view; typed value limits fix it again.
  a.ViewFixed = false;
  // The limits start as the current axis range in general number format.
  const ViewRange r = timeAxis ? model.TimeRange() : model.ValueRange();
  min_->setText(QString::fromStdString(FormatGeneral(r.lo)));
  max_->setText(QString::fromStdString(FormatGeneral(r.hi)));
  const AxisLook& look = timeAxis ? a.timeLook : a.valueLook;
  // Signals are blocked while the combos are set, so SyncTitleFont runs once at the end instead of
  // once per box.
  const QSignalBlocker b1(font_), b2(size_), b3(tickSize_);
  font_->setCurrentIndex(ItemOrLast(DialogFonts(), look.titleFont));
  if (!look.titleBold) titleBold_ = false;
  // Sizes are matched as text against the default lists; a title size of 12 picks the item "12".
  size_->setCurrentIndex(ItemOrLast(ToStd(Sizes(8, 28)), std::to_string(look.titleSize)));
  tickSize_->setCurrentIndex(ItemOrLast(ToStd(Sizes(8, 18)), std::to_string(look.labelSize)));
  title_->setText(QString::fromStdString(timeAxis ? a.timeTitle : a.valueTitle));
  const double inc = timeAxis ? a.timeIncrement : a.valueIncrement;
  if (inc > 0) {
    // The tick count is derived from the increment: a range of 0 to 100 with increment 10 gives
    // 10. A count outside 3 to 20, or no increment, leaves the box as it was.
    const double n = RoundHalfEven((r.hi - r.lo) / inc);
    if (n >= 3 && n <= 20) count_->setValue(static_cast<int>(n));
  }
  margin_->setValue(timeAxis ? a.timeLabelSize : a.valueLabelSize);
  SyncTitleFont();
  // Reset after the fields are filled, so only edits made while the dialog is open count.
  limitsTyped_ = false;
  // Blocks until the dialog closes; the result is true only for an accepted dialog, which has
  // passed Apply.
  return exec() == QDialog::Accepted;
}

void TAxisForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter marks the limits as typed even when they were not edited, then goes through accept and
    // its check.
    limitsTyped_ = true;
    accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Escape clears the flag before closing, so a later Read reports no typed limits.
    limitsTyped_ = false;
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

AxisDialogInput TAxisForm::Read() const {
  AxisDialogInput in;
  in.time = time_;
  in.title = title_->text().toStdString();
  in.look.titleFont = font_->currentText().toStdString();
  in.look.titleSize = size_->currentText().toInt();
  in.look.titleBold = titleBold_;
  in.look.labelSize = tickSize_->currentText().toInt();
  // Read from the margin box even when it is hidden.
  in.margin = margin_->value();
  in.count = count_->value();
  in.limitsTyped = limitsTyped_;
  in.minText = min_->text().toStdString();
  in.maxText = max_->text().toStdString();
  return in;
}

void TAxisForm::Fill(const AxisDialogInput& in, bool limitsEnabled) {
  min_->setText(QString::fromStdString(in.minText));
  max_->setText(QString::fromStdString(in.maxText));
  // limitsEnabled only greys the limit fields; their text is set either way.
  min_->setEnabled(limitsEnabled);
  max_->setEnabled(limitsEnabled);
  // Matches against each box's own items, which follow the lists passed to the constructor rather
  // than the default lists that Run uses.
  auto items = [](const QComboBox* box) {
    std::vector<std::string> v;
    for (int i = 0; i < box->count(); ++i) v.push_back(box->itemText(i).toStdString());
    return v;
  };
  {
    const QSignalBlocker b1(font_), b2(size_), b3(tickSize_);
    font_->setCurrentIndex(ItemOrLast(DialogFonts(), in.look.titleFont));
    if (!in.look.titleBold) titleBold_ = false;
    size_->setCurrentIndex(ItemOrLast(items(size_), std::to_string(in.look.titleSize)));
    tickSize_->setCurrentIndex(ItemOrLast(items(tickSize_), std::to_string(in.look.labelSize)));
  }
  title_->setText(QString::fromStdString(in.title));
  count_->setValue(in.count);
  margin_->setValue(in.margin);
  SyncTitleFont();
  limitsTyped_ = false;
}

// Before any Run there is no model, and the empty result counts as success.
std::string TAxisForm::Apply(const AxisDialogInput& in) { return model_ ? model_->ApplyAxisDialog(in) : std::string(); }

void TAxisForm::accept() {
  const std::string msg = Apply(Read());
  // Both the OK button and Enter reach this point; a non-empty message is shown and nothing
  // closes.
  if (!msg.empty()) {
    c_.Ask().Message(QString::fromStdString(msg));
    return;  // the dialog stays for a correction
  }
  QDialog::accept();
}
