#include "app/plot/ParameterPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/plot/ChartView.h"

namespace {

constexpr int kColorRole = Qt::UserRole + 1;

// Upper-cases what is typed into the find field, keeping the cursor.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// Rows are drawn in their own colour also when selected: the selection is a
// light band behind the text instead of the style's inverse colours.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    if (o.state & QStyle::State_Selected) {
      QColor band = o.palette.color(QPalette::Highlight);
      band.setAlpha(55);
      painter->fillRect(o.rect, band);
      o.state &= ~QStyle::State_Selected;
    }
    QStyledItemDelegate::paint(painter, o, index);
  }
};

}  // namespace

ParameterPanel::ParameterPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  title_ = new QLabel("Parameters", this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  layout->addWidget(title_);

  find_ = new QLineEdit(this);
  find_->setObjectName("Edit1");
  find_->setPlaceholderText("Find...");
  find_->setToolTip("Find...");
  find_->setValidator(new UpperCaseValidator(find_));
  find_->installEventFilter(this);
  layout->addWidget(find_);

  list_ = new QListWidget(this);
  list_->setObjectName("CheckListBox1");
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(13);
  list_->setFont(mono);
  list_->setUniformItemSizes(true);
  list_->setItemDelegate(new RowDelegate(list_));
  list_->setMinimumHeight(50);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  layout->addWidget(list_, 1);

  auto* groups = new QHBoxLayout;
  sortGroup_ = new QGroupBox("Sort", this);
  auto* sortLayout = new QVBoxLayout(sortGroup_);
  sortLayout->setContentsMargins(6, 2, 6, 2);
  sort_ = new QCheckBox("Sort ABC", sortGroup_);
  sort_->setChecked(true);
  sortLayout->addWidget(sort_);
  groups->addWidget(sortGroup_, 0, Qt::AlignTop);
  scaleGroup_ = new QGroupBox("Scale", this);
  auto* scaleLayout = new QVBoxLayout(scaleGroup_);
  scaleLayout->setContentsMargins(6, 2, 6, 2);
  scaleLayout->setSpacing(0);
  relAbs_ = new QCheckBox("Rel/Abs", scaleGroup_);
  logDec_ = new QCheckBox("Log/Dec", scaleGroup_);
  scaleLayout->addWidget(relAbs_);
  scaleLayout->addWidget(logDec_);
  groups->addWidget(scaleGroup_);
  layout->addLayout(groups);

  uncheck_ = new QPushButton("UnCheckAll", this);
  layout->addWidget(uncheck_);

  messages_ = new QPlainTextEdit(this);
  messages_->setObjectName("MessageBox");
  messages_->setReadOnly(true);
  messages_->setMaximumHeight(44);
  layout->addWidget(messages_);

  for (QWidget* w : std::initializer_list<QWidget*>{find_, sort_, relAbs_, logDec_, uncheck_}) w->setEnabled(false);

  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!quiet_) emit rowTicked(list_->row(item), item->checkState() == Qt::Checked);
  });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit rowClicked(list_->row(item)); });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { emit rowDoubleClicked(list_->row(item)); });
  connect(find_, &QLineEdit::textChanged, this, &ParameterPanel::findChanged);
  connect(sort_, &QCheckBox::clicked, this, &ParameterPanel::sortClicked);
  connect(relAbs_, &QCheckBox::clicked, this, &ParameterPanel::relAbsClicked);
  connect(logDec_, &QCheckBox::clicked, this, &ParameterPanel::logDecClicked);
  connect(uncheck_, &QPushButton::clicked, this, &ParameterPanel::uncheckAllClicked);
}

bool ParameterPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && watched == list_) {
      emit enterPressed();
      return true;
    }
    if (enter && watched == find_) {
      emit findEntered();
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonPress && watched == list_->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QListWidgetItem* item = list_->itemAt(mouse->position().toPoint());
    emit rowPressed(item ? list_->row(item) : -1, mouse->button(), mouse->globalPosition().toPoint());
  }
  return QWidget::eventFilter(watched, event);
}

void ParameterPanel::ClearRows() {
  quiet_ = true;
  list_->clear();
  quiet_ = false;
}

void ParameterPanel::AddRow(const QString& text, uint32_t color) {
  quiet_ = true;
  auto* item = new QListWidgetItem(text, list_);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(kColorRole, color);
  item->setForeground(ChartView::ToQColor(color));
  quiet_ = false;
}

int ParameterPanel::RowCount() const { return list_->count(); }

bool ParameterPanel::RowTicked(int row) const {
  const QListWidgetItem* item = list_->item(row);
  return item && item->checkState() == Qt::Checked;
}

void ParameterPanel::SetRowTicked(int row, bool ticked) {
  if (QListWidgetItem* item = list_->item(row)) {
    quiet_ = true;
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    quiet_ = false;
  }
}

void ParameterPanel::SetRowColor(int row, uint32_t color) {
  if (QListWidgetItem* item = list_->item(row)) {
    quiet_ = true;
    item->setData(kColorRole, color);
    if (item->flags() & Qt::ItemIsEnabled) item->setForeground(ChartView::ToQColor(color));
    quiet_ = false;
  }
}

uint32_t ParameterPanel::RowColor(int row) const {
  const QListWidgetItem* item = list_->item(row);
  return item ? item->data(kColorRole).toUInt() : 0;
}

void ParameterPanel::SetRowEnabled(int row, bool enabled) {
  if (QListWidgetItem* item = list_->item(row)) {
    quiet_ = true;
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    // The row's own colour would hide the disabled look.
    item->setForeground(enabled ? ChartView::ToQColor(item->data(kColorRole).toUInt())
                                : list_->palette().color(QPalette::Disabled, QPalette::Text));
    quiet_ = false;
  }
}

bool ParameterPanel::RowEnabled(int row) const {
  const QListWidgetItem* item = list_->item(row);
  return item && (item->flags() & Qt::ItemIsEnabled);
}

QString ParameterPanel::RowText(int row) const {
  const QListWidgetItem* item = list_->item(row);
  return item ? item->text() : QString();
}

void ParameterPanel::SelectRow(int row) {
  if (row >= 0 && row < list_->count()) list_->setCurrentRow(row);
}

int ParameterPanel::SelectedRow() const { return list_->currentRow(); }

void ParameterPanel::SetAllRowsEnabled(bool enabled) {
  for (int r = 0; r < list_->count(); ++r) SetRowEnabled(r, enabled);
}

void ParameterPanel::ReplaceListItem(int row, const QString& text, uint32_t color) {
  if (QListWidgetItem* item = list_->item(row)) {
    quiet_ = true;
    item->setText(text);
    quiet_ = false;
    SetRowColor(row, color);
  }
}
