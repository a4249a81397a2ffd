/*
 * Builds the left panel and its list model, both reading from a const view model. The model
 * answers name, tick, colour and enabled state per row, and reports a tick as rowTicked instead of
 * storing it, so a box changes only once the view model does and the panel is rendered again. An
 * optional filter keeps an ascending list of shown model rows. ModelRow and ViewRow translate
 * between list and model rows, so every signal and SelectRow speak in model rows. The find field
 * drives FindChanged, which either filters or jumps, and the list's key and mouse events reach the
 * panel through its event filter.
 */
#include "app/plot/ParameterPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/plot/ChartView.h"
#include "core/session/ViewModel.h"

namespace {

// Upper-cases what is typed into the find field, keeping the cursor.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Typed or pasted text is upper-cased and never rejected.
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
    // A copy of the option is painted, so the selected flag can be cleared without touching the
    // caller's option.
    QStyleOptionViewItem o(option);
    const bool selected = o.state & QStyle::State_Selected;
    if (selected) {
      // A pale neutral band keeps every curve colour readable (a tinted band
      // drowns yellow and green); the frame shows the selection.
      painter->fillRect(o.rect, QColor(0xEE, 0xEE, 0xEE));
      // Without the selected flag, the base paint draws the row's own foreground colour instead of
      // the highlighted text colour.
      o.state &= ~QStyle::State_Selected;
    }
    QStyledItemDelegate::paint(painter, o, index);
    if (selected) {
      painter->save();
      painter->setPen(QPen(o.palette.color(QPalette::Highlight), 1));
      // Shrunk by one pixel on the right and bottom so the one-pixel frame falls inside the row.
      painter->drawRect(o.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }
};

}  // namespace

// ------------------------------------------------------ ParameterListModel

ParameterListModel::ParameterListModel(const trendix::ViewModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {}

int ParameterListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has children.
  if (parent.isValid()) return 0;
  return filtered_ ? static_cast<int>(shown_.size()) : model_.RowCount();
}

int ParameterListModel::ModelRow(int viewRow) const {
  if (viewRow < 0) return -1;
  if (!filtered_) return viewRow;
  // Example: with shown_ [2,5,9], list row 1 maps to model row 5 and list row 3 maps to -1.
  return static_cast<size_t>(viewRow) < shown_.size() ? shown_[static_cast<size_t>(viewRow)] : -1;
}

int ParameterListModel::ViewRow(int modelRow) const {
  if (!filtered_) return modelRow;
  // Binary search, which needs shown_ ascending: with [2,5,9], model row 5 gives list row 1 and
  // model row 6 gives -1. Unfiltered, the row is returned unchecked; SelectRow bounds it.
  const auto it = std::lower_bound(shown_.begin(), shown_.end(), modelRow);
  return it != shown_.end() && *it == modelRow ? static_cast<int>(it - shown_.begin()) : -1;
}

void ParameterListModel::SetFilter(bool on, std::vector<int> rows) {
  // A reset rather than row removals, because the shown set can change anywhere; views drop their
  // selection and refetch every row.
  beginResetModel();
  filtered_ = on;
  // Turning the filter off drops the row list, so the given rows are ignored.
  shown_ = on ? std::move(rows) : std::vector<int>{};
  endResetModel();
}

QVariant ParameterListModel::data(const QModelIndex& index, int role) const {
  // Every role reads through ModelRow, so a filtered list shows the model row behind each list
  // row.
  const int row = ModelRow(index.row());
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(model_.RowText(row));
    case Qt::CheckStateRole: return model_.RowTicked(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
      // A row that cannot be ticked now is greyed, whatever its colour.
      if (!model_.RowEnabled(row)) return QColor(Qt::gray);
      return ChartView::ToQColor(model_.RowColor(row));
    default: return QVariant();
  }
}

bool ParameterListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid()) return false;
  // A disabled row refuses the change here as well as in flags, since setData can be reached
  // without a click on the box.
  if (!model_.RowEnabled(ModelRow(index.row()))) return false;
  // Nothing is stored, yet true is returned: the listeners tick or refuse, and the box follows
  // only after the view model changes and the list is refreshed.
  emit rowTicked(ModelRow(index.row()), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags ParameterListModel::flags(const QModelIndex& index) const {
  // Every row can be selected, so that Up/Down step through the compare
  // pairs while one is shown; only a row that can be ticked now has a box
  // that takes a click.
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (model_.RowEnabled(ModelRow(index.row()))) f |= Qt::ItemIsUserCheckable;
  return f;
}

void ParameterListModel::Reset() {
  // An empty reset makes views reread the row count and every row, for a list rebuilt in the view
  // model.
  beginResetModel();
  endResetModel();
}

void ParameterListModel::RowsChanged() {
  const int n = rowCount();
  // One range covering all rows, for ticks, colours or enabled state that changed while the row
  // count stayed the same. An empty list signals nothing, since index(-1) would be invalid.
  if (n > 0) emit dataChanged(index(0), index(n - 1));
}

// ---------------------------------------------------------- ParameterPanel

ParameterPanel::ParameterPanel(const trendix::ViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("ParameterPanel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  titleLabel_ = new QLabel("Parameters", this);
  QFont bold = titleLabel_->font();
  bold.setBold(true);
  titleLabel_->setFont(bold);
  layout->addWidget(titleLabel_);

  findEdit_ = new QLineEdit(this);
  findEdit_->setObjectName("Edit1");
  findEdit_->setPlaceholderText("Find...");
  findEdit_->setToolTip("Find...");
  // The validator is owned by the field. The event filter lets Enter in the field search and then
  // move to the list.
  findEdit_->setValidator(new UpperCaseValidator(findEdit_));
  findEdit_->installEventFilter(this);
  filterButton_ = new QToolButton(this);
  filterButton_->setObjectName("FilterButton");
  filterButton_->setText("Filter");
  filterButton_->setCheckable(true);
  filterButton_->setToolTip("Show only the names that hold the text (a * or ? in the text does the same)");
  auto* findRow = new QHBoxLayout;
  findRow->setSpacing(2);
  findRow->addWidget(findEdit_, 1);
  findRow->addWidget(filterButton_);
  layout->addLayout(findRow);

  rows_ = new ParameterListModel(model, this);
  listView_ = new QListView(this);
  listView_->setObjectName("CheckListBox1");
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(13);
  listView_->setFont(mono);
  // Uniform rows keep a list of a million parameters as fast as one of ten.
  listView_->setUniformItemSizes(true);
  listView_->setModel(rows_);
  listView_->setItemDelegate(new RowDelegate(listView_));
  listView_->setMinimumHeight(50);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->installEventFilter(this);
  // Mouse presses arrive at the viewport, not the view, so both are filtered: the view for keys,
  // the viewport for presses.
  listView_->viewport()->installEventFilter(this);
  layout->addWidget(listView_, 1);

  auto* groups = new QHBoxLayout;
  sortGroup_ = new QGroupBox("Sort", this);
  auto* sortLayout = new QVBoxLayout(sortGroup_);
  sortLayout->setContentsMargins(6, 2, 6, 2);
  sortAbcBox_ = new QCheckBox("Sort ABC", sortGroup_);
  sortAbcBox_->setObjectName("SortABC");
  // Sort ABC starts ticked.
  sortAbcBox_->setChecked(true);
  sortLayout->addWidget(sortAbcBox_);
  groups->addWidget(sortGroup_, 0, Qt::AlignTop);
  scaleGroup_ = new QGroupBox("Scale", this);
  auto* scaleLayout = new QVBoxLayout(scaleGroup_);
  scaleLayout->setContentsMargins(6, 2, 6, 2);
  scaleLayout->setSpacing(0);
  relAbsBox_ = new QCheckBox("Rel/Abs", scaleGroup_);
  relAbsBox_->setObjectName("RelAbs");
  logDecBox_ = new QCheckBox("Log/Dec", scaleGroup_);
  logDecBox_->setObjectName("LogDec");
  scaleLayout->addWidget(relAbsBox_);
  scaleLayout->addWidget(logDecBox_);
  groups->addWidget(scaleGroup_);
  layout->addLayout(groups);

  uncheckAllButton_ = new QPushButton("UnCheckAll", this);
  uncheckAllButton_->setObjectName("UnCheckAll");
  layout->addWidget(uncheckAllButton_);

  messageBox_ = new QPlainTextEdit(this);
  messageBox_->setObjectName("MessageBox");
  messageBox_->setReadOnly(true);
  messageBox_->setMaximumHeight(44);
  // Empty, the box would only take room from the list.
  messageBox_->hide();
  // The box shows whenever it holds text and hides again when emptied.
  connect(messageBox_, &QPlainTextEdit::textChanged, this,
          [this] { messageBox_->setVisible(!messageBox_->document()->isEmpty()); });
  layout->addWidget(messageBox_);

  // The inputs start disabled until SetEnabledCommands enables them; the list view is not in this
  // set.
  for (QWidget* w :
       std::initializer_list<QWidget*>{findEdit_, filterButton_, sortAbcBox_, relAbsBox_, logDecBox_, uncheckAllButton_})
    w->setEnabled(false);

  // The row signals carry model rows: the lambdas below map each list row through ModelRow first.
  connect(rows_, &ParameterListModel::rowTicked, this, &ParameterPanel::rowTicked);
  connect(listView_, &QListView::clicked, this,
          [this](const QModelIndex& i) { emit rowClicked(rows_->ModelRow(i.row())); });
  connect(listView_, &QListView::doubleClicked, this,
          [this](const QModelIndex& i) { emit rowDoubleClicked(rows_->ModelRow(i.row())); });
  connect(listView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& i) { emit rowSelected(i.isValid() ? rows_->ModelRow(i.row()) : -1); });
  connect(findEdit_, &QLineEdit::textChanged, this, &ParameterPanel::FindChanged);
  // Toggling the filter button reruns the search in the new mode.
  connect(filterButton_, &QToolButton::toggled, this, &ParameterPanel::FindChanged);
  connect(sortAbcBox_, &QCheckBox::clicked, this, &ParameterPanel::sortClicked);
  connect(relAbsBox_, &QCheckBox::clicked, this, &ParameterPanel::relAbsClicked);
  connect(logDecBox_, &QCheckBox::clicked, this, &ParameterPanel::logDecClicked);
  connect(uncheckAllButton_, &QPushButton::clicked, this, &ParameterPanel::uncheckAllClicked);
}

void ParameterPanel::Render(const trendix::ViewChange& change) {
  if (change.newFiles) {
    // New files drop the filter and the find text. Each of these runs FindChanged through its
    // connection when it changes something.
    filterButton_->setChecked(false);
    findEdit_->clear();
  }
  if (change.list) {
    // A rebuilt list keeps its filter; ticks, colours and selection come
    // from the model.
    if (rows_->Filtered())
      FindChanged();
    else
      rows_->Reset();
  } else if (change.rows) {
    // Same rows, new state: only dataChanged, so the selection and scroll position stay.
    rows_->RowsChanged();
  }
  // A selection asked for by the change is applied last, once the rows are current; a row hidden
  // by the filter is not selected.
  if (change.selectRow >= 0) SelectRow(change.selectRow);
}

void ParameterPanel::FindChanged() {
  const QString text = findEdit_->text();
  // A * or ? turns filtering on even with the button up.
  const bool filter = filterButton_->isChecked() || text.contains('*') || text.contains('?');
  if (filter || rows_->Filtered()) {
    // The model's selected row is read before the reset, which clears the view's selection, and is
    // put back afterwards if it is still shown.
    const int selected = model_.SelectedRow;
    // Filtering with an empty text shows all rows.
    const bool on = filter && !text.isEmpty();
    std::vector<int> rows = on ? model_.FilterRows(text.toStdString()) : std::vector<int>{};
    const bool none = on && rows.empty();
    rows_->SetFilter(on, std::move(rows));
    SetFindTint(none);
    SelectRow(selected);
    // Leaving filter mode falls through: the whole list is back and the text jumps to a row.
    // Example: type AB* and then delete the star, and the list shows all rows and jumps on AB.
    if (filter) return;
  }
  const int row = model_.FindRow(text.toStdString());
  // An empty field clears the tint, even when no row was found.
  SetFindTint(!text.isEmpty() && row < 0);
  if (row >= 0) SelectRow(row);
}

void ParameterPanel::SetFindTint(bool notFound) {
  // An empty style sheet restores the default look.
  findEdit_->setStyleSheet(notFound ? QStringLiteral("QLineEdit { background: #ffd6d6; }") : QString());
  findEdit_->setToolTip(notFound ? QStringLiteral("No name matches") : QStringLiteral("Find..."));
}

void ParameterPanel::SetSwitches(bool sortAbc, bool relAbs, bool logDec) {
  sortAbcBox_->setChecked(sortAbc);
  relAbsBox_->setChecked(relAbs);
  logDecBox_->setChecked(logDec);
}

void ParameterPanel::SetEnabledCommands(bool search, bool sortAbc, bool relAbs, bool logDec, bool uncheckAll,
                                        bool list) {
  findEdit_->setEnabled(search);
  // The filter button shares the search switch with the find field.
  filterButton_->setEnabled(search);
  sortAbcBox_->setEnabled(sortAbc);
  relAbsBox_->setEnabled(relAbs);
  logDecBox_->setEnabled(logDec);
  uncheckAllButton_->setEnabled(uncheckAll);
  // The list's own switch; whether each row's box takes a click still follows its enabled state.
  listView_->setEnabled(list);
}

void ParameterPanel::SelectRow(int modelRow) {
  // Takes a model row; a row hidden by the filter gives -1 and is skipped. Setting the current
  // index emits currentChanged, so rowSelected follows.
  const int row = rows_->ViewRow(modelRow);
  if (row < 0 || row >= rows_->rowCount()) return;
  const QModelIndex i = rows_->index(row);
  listView_->setCurrentIndex(i);
  listView_->scrollTo(i);
}

void ParameterPanel::CopyToFindField(const QString& text) {
  // setText fires textChanged, so the search runs on the copied text; selectAll and copy then put
  // the upper-cased text on the clipboard.
  findEdit_->setText(text.toUpper());
  findEdit_->selectAll();
  findEdit_->copy();
}

int ParameterPanel::SelectedRow() const {
  const QModelIndex i = listView_->currentIndex();
  // -1 when the list has no current row.
  return i.isValid() ? rows_->ModelRow(i.row()) : -1;
}

bool ParameterPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && watched == listView_) {
      // Consumed, so the view does not handle Enter too; the row sent is a model row or -1.
      emit enterPressed(SelectedRow());
      return true;
    }
    if (enter && watched == findEdit_) {
      // Enter searches once more, even when the text is unchanged, and gives focus to the list.
      FindChanged();
      listView_->setFocus();
      return true;
    }
  }
  // Presses are reported but not consumed, so the view still moves its selection; a press outside
  // any row reports -1.
  if (event->type() == QEvent::MouseButtonPress && watched == listView_->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex i = listView_->indexAt(mouse->position().toPoint());
    emit rowPressed(i.isValid() ? rows_->ModelRow(i.row()) : -1, mouse->button(), mouse->globalPosition().toPoint());
  }
  return QWidget::eventFilter(watched, event);
}
