/*
 * Edits a detached plot's point marks in a modal dialog: whether marks are drawn, every how many,
 * and their size, fill colour and style. Run copies the caller's marks into marks_ and fills the
 * fields. A colour pick goes straight into marks_, while accept validates "Every" and copies the
 * remaining fields in. Run writes marks_ back to the caller only when the dialog was accepted.
 */
#include "app/plot/TPlotsPointForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/plot/ChartView.h"

using namespace trendix;

TPlotsPointForm::TPlotsPointForm(AppContext& context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("PlotsPointForm");
  setWindowTitle("Line properties");
  auto* layout = new QVBoxLayout(this);
  auto* marks = new QGroupBox("Marks", this);
  auto* ml = new QHBoxLayout(marks);
  visible_ = new QCheckBox("Visible", marks);
  visible_->setObjectName("MarksVisible");
  every_ = new QLineEdit("1", marks);
  every_->setObjectName("EveryEdit");
  ml->addWidget(visible_);
  ml->addWidget(new QLabel("Every", marks));
  ml->addWidget(every_);
  layout->addWidget(marks);
  auto* points = new QGroupBox("Points", this);
  auto* pl = new QFormLayout(points);
  size_ = new QSpinBox(points);
  size_->setObjectName("PointSize");
  size_->setRange(1, 100);
  size_->setValue(3);
  sample_ = new QLabel(points);
  sample_->setFixedSize(40, 16);
  auto* fill = new QPushButton("Fill Color...", points);
  auto* fillRow = new QHBoxLayout;
  fillRow->addWidget(sample_);
  fillRow->addWidget(fill);
  style_ = new QComboBox(points);
  style_->setObjectName("PointStyle");
  for (const std::string& n : PointStyleNames()) style_->addItem(QString::fromStdString(n));
  pl->addRow("Size :", size_);
  pl->addRow(fillRow);
  pl->addRow("Style : ", style_);
  layout->addWidget(points);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButton");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPlotsPointForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // "Every" can be edited only while marks are visible; Run sets this state directly, because the
  // toggle signal fires only on a change.
  connect(visible_, &QCheckBox::toggled, every_, &QWidget::setEnabled);
  connect(fill, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(ChartView::ToQColor(marks_.color), this);
    if (c.isValid()) SetPointColor(c);
  });
}

// Stores the converted colour and shows the picked colour in the sample.
void TPlotsPointForm::SetPointColor(const QColor& c) {
  marks_.color = ChartView::FromQColor(c);
  sample_->setStyleSheet(QString("background: %1; border: 1px solid gray").arg(c.name()));
}

bool TPlotsPointForm::Run(PointMarks& marks) {
  // Reseeding marks_ on each run drops any colour picked in an earlier cancelled run.
  marks_ = marks;
  visible_->setChecked(marks.marks);
  every_->setEnabled(marks.marks);
  every_->setText(QString::number(marks.every));
  size_->setValue(marks.size);
  style_->setCurrentIndex(marks.style);
  SetPointColor(ChartView::ToQColor(marks.color));
  if (exec() != QDialog::Accepted) return false;
  // Only on OK do the edited marks, including the picked colour, reach the caller.
  marks = marks_;
  return true;
}

void TPlotsPointForm::accept() {
  // Starts at 1 and is passed by reference to CheckEvery, which checks the typed text.
  int every = 1;
  const std::string msg = CheckEvery(every_->text().toStdString(), every);
  // Text that CheckEvery rejects shows its message and keeps the dialog open without touching
  // marks_.
  if (!msg.empty()) {
    c_.Ask().Message(QString::fromStdString(msg));
    return;
  }
  marks_.marks = visible_->isChecked();
  marks_.every = every;
  marks_.size = size_->value();
  marks_.style = style_->currentIndex();
  QDialog::accept();
}
