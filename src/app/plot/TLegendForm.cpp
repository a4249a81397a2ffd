/*
 * Edits a chart legend through a modal dialog: Run takes a ViewModel's legend state, Fill shows it
 * in the fields, and OK sends Read's copy of the fields to the model through Apply. The dialog
 * stays open for as long as Apply returns a message. The bold state lives in bldpres_ rather than
 * in the bold button. SyncFont pushes the chosen face, size and weight onto the legend texts and
 * the title each time one of them changes.
 */
#include "app/plot/TLegendForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "core/session/ViewModel.h"

using namespace trendix;

TLegendForm::TLegendForm(AppContext& context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("LegendForm");
  setWindowTitle("Legend Settings");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  visible_ = new QCheckBox("Visible", this);
  visible_->setObjectName("LegendVisible");
  visible_->setChecked(true);
  // Starts disabled; Fill still sets whether it is checked and Read returns that, so the value
  // passes through unchanged unless a derived dialog enables the box through CheckBoxes().
  checkBoxes_ = new QCheckBox("CheckBoxes", this);
  checkBoxes_->setObjectName("LegendCheckBoxes");
  checkBoxes_->setEnabled(false);
  top->addWidget(visible_);
  top->addWidget(checkBoxes_);
  layout->addLayout(top);

  auto* pos = new QGroupBox("Position", this);
  auto* pf = new QFormLayout(pos);
  left_ = new QLineEdit("60", pos);
  left_->setObjectName("LeftEdit");
  top_ = new QLineEdit("30", pos);
  top_->setObjectName("TopEdit");
  pf->addRow("Left :", left_);
  pf->addRow("Top :", top_);
  layout->addWidget(pos);

  auto* fontRow = new QHBoxLayout;
  font_ = new QComboBox(this);
  font_->setObjectName("LegendFont");
  for (const std::string& f : DialogFonts()) font_->addItem(QString::fromStdString(f));
  size_ = new QComboBox(this);
  size_->setObjectName("LegendSize");
  // The sizes offered are 10, 12, ..., 20; Fill looks the stored size up in exactly these item
  // texts.
  for (int v = 10; v <= 20; v += 2) size_->addItem(QString::number(v));
  bold_ = new QToolButton(this);
  bold_->setObjectName("LegendBold");
  bold_->setText("B");
  bold_->setCheckable(true);
  fontRow->addWidget(font_, 1);
  fontRow->addWidget(size_);
  fontRow->addWidget(bold_);
  layout->addLayout(fontRow);

  auto* titleBox = new QGroupBox("Title", this);
  auto* tl = new QHBoxLayout(titleBox);
  titleVisible_ = new QCheckBox("Visible", titleBox);
  titleVisible_->setObjectName("TitleVisible");
  title_ = new QLineEdit("Legend", titleBox);
  title_->setObjectName("LegendTitleText");
  tl->addWidget(titleVisible_);
  tl->addWidget(title_, 1);
  layout->addWidget(titleBox);

  texts_ = new QTableWidget(0, 1, this);
  texts_->setObjectName("LegendTexts");
  texts_->horizontalHeader()->hide();
  texts_->verticalHeader()->hide();
  texts_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(texts_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButton");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TLegendForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TLegendForm::reject);
  connect(font_, &QComboBox::currentIndexChanged, this, &TLegendForm::SyncFont);
  connect(size_, &QComboBox::currentIndexChanged, this, &TLegendForm::SyncFont);
  // A checkable button flips its own checked state on click, so the lambda flips bldpres_ and
  // SyncFont then sets the button to match it.
  connect(bold_, &QToolButton::clicked, this, [this] {
    bldpres_ = !bldpres_;
    SyncFont();
  });
  resize(330, 460);
}

// The texts use the chosen font with the chosen weight, while the title always uses it in bold.
// Rows get the point size plus 16 pixels, so size 12 gives rows 28 pixels high.
void TLegendForm::SyncFont() {
  QFont f(font_->currentText());
  f.setPointSize(size_->currentText().toInt());
  f.setBold(bldpres_);
  texts_->setFont(f);
  QFont t = f;
  t.setBold(true);
  title_->setFont(t);
  bold_->setChecked(bldpres_);
  const int h = size_->currentText().toInt() + 10;
  for (int r = 0; r < texts_->rowCount(); ++r) texts_->setRowHeight(r, h + 6);
}

bool TLegendForm::Run(ViewModel& model) {
  model_ = &model;
  Fill(model.LegendDialogState());
  return exec() == QDialog::Accepted;
}

void TLegendForm::Fill(const LegendDialogInput& in) {
  // One table row per legend text, each text in the single column; an empty list leaves the table
  // empty.
  texts_->setRowCount(static_cast<int>(in.texts.size()));
  for (int r = 0; r < texts_->rowCount(); ++r)
    texts_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(in.texts[static_cast<size_t>(r)])));
  {
    // Blocking both combos keeps their index changes from calling SyncFont before bldpres_ is set;
    // SyncFont runs once at the end instead.
    const QSignalBlocker b1(font_), b2(size_);
    std::vector<std::string> sizes;
    for (int i = 0; i < size_->count(); ++i) sizes.push_back(size_->itemText(i).toStdString());
    font_->setCurrentIndex(ItemOrLast(DialogFonts(), in.fontName));
    // The size is turned into text, 12 becoming "12", so it can be found among the combo's item
    // texts.
    size_->setCurrentIndex(ItemOrLast(sizes, std::to_string(in.fontSize)));
  }
  bldpres_ = in.bold;
  visible_->setChecked(in.visible);
  checkBoxes_->setChecked(in.checkBoxes);
  left_->setText(QString::fromStdString(in.leftText));
  top_->setText(QString::fromStdString(in.topText));
  titleVisible_->setChecked(in.titleVisible);
  title_->setText(QString::fromStdString(in.titleText));
  SyncFont();
}

LegendDialogInput TLegendForm::Read() const {
  LegendDialogInput in;
  in.visible = visible_->isChecked();
  in.checkBoxes = checkBoxes_->isChecked();
  in.leftText = left_->text().toStdString();
  in.topText = top_->text().toStdString();
  in.fontName = font_->currentText().toStdString();
  in.fontSize = size_->currentText().toInt();
  in.bold = bldpres_;
  in.titleVisible = titleVisible_->isChecked();
  in.titleText = title_->text().toStdString();
  for (int r = 0; r < texts_->rowCount(); ++r) {
    const QTableWidgetItem* it = texts_->item(r, 0);
    // A row without an item is read as an empty text, so the list keeps one entry per row.
    in.texts.push_back(it ? it->text().toStdString() : std::string());
  }
  return in;
}

std::string TLegendForm::Apply(const LegendDialogInput& in) {
  // Without a model nothing is applied and the empty result lets the dialog close.
  return model_ ? model_->ApplyLegendDialog(in) : std::string();
}

void TLegendForm::accept() {
  const std::string msg = Apply(Read());
  // A non-empty message is shown and the dialog stays open with the user's entries as they were.
  if (!msg.empty()) {
    c_.Ask().Message(QString::fromStdString(msg));
    return;
  }
  QDialog::accept();
}
