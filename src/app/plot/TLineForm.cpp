/*
 * Edits one curve's style through a modal dialog. Run seeds the fields and two colour values from
 * the model's style for a slot. Style later builds the result from a copy of that style, with the
 * fields and colours laid over it, so members the dialog does not show keep their values. The
 * colours are held as the values ChartView converts to and from QColor, and each change repaints a
 * small sample label. UpdateEnabled ties which point fields can be edited to the two visibility
 * boxes.
 */
#include "app/plot/TLineForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/plot/ChartView.h"

using namespace trendix;

namespace {

// The sample label's background shows the stored colour, converted back to a QColor name for the
// style sheet.
void Paint(QLabel* sample, uint32_t bgr) {
  sample->setStyleSheet(QString("background: %1; border: 1px solid gray").arg(ChartView::ToQColor(bgr).name()));
}

}  // namespace

TLineForm::TLineForm(AppContext& context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("LineForm");
  setWindowTitle("Line properties");
  auto* layout = new QVBoxLayout(this);
  auto* line = new QGroupBox("Line", this);
  line->setObjectName("LineGroup");
  auto* ll = new QHBoxLayout(line);
  lineVisible_ = new QCheckBox("Visible", line);
  lineVisible_->setObjectName("LineVisible");
  lineVisible_->setChecked(true);
  lineSample_ = new QLabel(line);
  lineSample_->setFixedSize(40, 16);
  lineColor_ = new QPushButton("Color...", line);
  lineColor_->setObjectName("LineColorButton");
  ll->addWidget(lineVisible_);
  ll->addWidget(lineSample_);
  ll->addWidget(lineColor_);
  layout->addWidget(line);

  auto* points = new QGroupBox("Points", this);
  auto* pl = new QFormLayout(points);
  pointsVisible_ = new QCheckBox("Visible", points);
  pointsVisible_->setObjectName("PointsVisible");
  auto* fill = new QHBoxLayout;
  pointSample_ = new QLabel(points);
  pointSample_->setFixedSize(40, 16);
  pointColor_ = new QPushButton("Fill Color...", points);
  pointColor_->setObjectName("PointColorButton");
  fill->addWidget(pointSample_);
  fill->addWidget(pointColor_);
  style_ = new QComboBox(points);
  style_->setObjectName("PointStyle");
  for (const std::string& n : PointStyleNames()) style_->addItem(QString::fromStdString(n));
  // Until Run sets it from the model, the second point style is preselected.
  style_->setCurrentIndex(1);
  freq_ = new QSpinBox(points);
  freq_->setObjectName("FreqEdit");
  // The lowest value, 1, draws every mark.
  freq_->setRange(1, 1000000);
  size_ = new QSpinBox(points);
  size_->setObjectName("PointSize");
  size_->setRange(1, 100);
  size_->setValue(3);
  pl->addRow(pointsVisible_);
  pl->addRow(fill);
  pl->addRow("Style : ", style_);
  pl->addRow("Freq.", freq_);
  pl->addRow("Size", size_);
  layout->addWidget(points);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButton");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(lineVisible_, &QCheckBox::toggled, this, &TLineForm::UpdateEnabled);
  connect(pointsVisible_, &QCheckBox::toggled, this, &TLineForm::UpdateEnabled);
  connect(lineColor_, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(ChartView::ToQColor(clin_), this);
    if (c.isValid()) SetLineColor(c);
  });
  connect(pointColor_, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(ChartView::ToQColor(cpt_), this);
    if (c.isValid()) SetPointColor(c);
  });
  // The samples first show the default colours and are repainted from the model by Run.
  Paint(lineSample_, clin_);
  Paint(pointSample_, cpt_);
}

void TLineForm::SetLineColor(const QColor& c) {
  clin_ = ChartView::FromQColor(c);
  Paint(lineSample_, clin_);
}

void TLineForm::SetPointColor(const QColor& c) {
  cpt_ = ChartView::FromQColor(c);
  Paint(pointSample_, cpt_);
}

// Colour, style and size can be edited only while points are shown; Freq. also needs the line to
// be hidden.
void TLineForm::UpdateEnabled() {
  const bool pts = pointsVisible_->isChecked();
  pointColor_->setEnabled(pts);
  style_->setEnabled(pts);
  size_->setEnabled(pts);
  // Marks are thinned only while the line is hidden.
  freq_->setEnabled(pts && !lineVisible_->isChecked());
}

bool TLineForm::Run(ViewModel& model, int slot) {
  // Slot 0 and any slot at or past SlotCount are refused at once, without showing the dialog.
  if (slot <= 0 || slot >= model.SlotCount()) return false;
  base_ = model.Style(slot);
  SetLineColor(ChartView::ToQColor(base_.color));
  lineVisible_->setChecked(base_.lineVisible);
  // While the line is visible the model's step is shown as 1, because Freq. is disabled in that
  // case and Style writes 1 for it anyway.
  freq_->setValue(base_.lineVisible ? 1 : base_.pointStep);
  pointsVisible_->setChecked(base_.pointsVisible);
  size_->setValue(base_.pointSize);
  style_->setCurrentIndex(base_.pointStyle);
  SetPointColor(ChartView::ToQColor(base_.pointColor));
  // Runs after every field is set, since setChecked alone signals only when the state actually
  // changes.
  UpdateEnabled();
  return exec() == QDialog::Accepted;
}

CurveStyle TLineForm::Style() const {
  CurveStyle st = base_;
  st.color = clin_;
  st.lineVisible = lineVisible_->isChecked();
  st.pointsVisible = pointsVisible_->isChecked();
  st.pointStyle = style_->currentIndex();
  st.pointSize = size_->value();
  st.pointColor = cpt_;
  // The step is kept only when Freq. was editable, that is with points shown and the line hidden;
  // every other case stores 1.
  st.pointStep = freq_->isEnabled() ? freq_->value() : 1;
  return st;
}
