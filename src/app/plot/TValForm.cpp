/*
 * Shows a tool window with each curve's value at the time marker, plus the marker's time and
 * point, all taken from the shared ViewModel. Refill copies the model's rows into the grid. User
 * actions go back to the model as ViewChange objects published through the AppContext: typing a
 * time, the format button, choosing cells, and the clicks and keys caught in eventFilter. Table
 * row r is model grid row r + 1 everywhere, and ListRowOfGridRow below 0 marks a row with no curve
 * behind it. The transparency slider and the stored ValueListOpacity option are kept in step, and
 * FitColumns splits the free width whenever the size changes.
 */
#include "app/plot/TValForm.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/main/AppContext.h"
#include "app/plot/ChartView.h"
#include "core/session/ViewModel.h"
#include "core/util/NumberFormat.h"

using namespace trendix;

TValForm::TValForm(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), c_(context) {
  setObjectName("ValForm");
  setWindowTitle("Value List");
  setMinimumSize(286, 480);
  setMaximumSize(429, 780);
  resize(300, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* top = new QHBoxLayout;
  auto* tauCaption = new QLabel(" Tau : ", this);
  tau_ = new QLineEdit("0.0", this);
  tau_->setObjectName("TauEdit");
  auto* sec = new QLabel("sec.", this);
  format_ = new QToolButton(this);
  format_->setObjectName("FormatBtn");
  format_->setText("E");
  format_->setToolTip("Value Format");
  format_->setCheckable(true);
  top->addWidget(tauCaption);
  top->addWidget(tau_, 1);
  top->addWidget(sec);
  top->addWidget(format_);
  layout->addLayout(top);

  auto* pt = new QHBoxLayout;
  ptCaption_ = new QLabel(" pt : ", this);
  point_ = new QLabel("0", this);
  point_->setObjectName("PointLabel");
  QFont bold = point_->font();
  bold.setBold(true);
  ptCaption_->setFont(bold);
  point_->setFont(bold);
  timeLabel_ = new QLabel("0.0 sec.", this);
  timeLabel_->setObjectName("TimeLabel");
  // The time label is created hidden and is never put in a layout; Refill still keeps its text in
  // step with the time field.
  timeLabel_->hide();
  pt->addWidget(ptCaption_);
  pt->addWidget(point_, 1);
  layout->addLayout(pt);

  grid_ = new QTableWidget(0, 3, this);
  grid_->setObjectName("ValueGrid");
  grid_->setHorizontalHeaderLabels({"*", "Name", "Value"});
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Contiguous selection keeps each selected range rectangular for SelectionText.
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(16);
  grid_->setFont(mono);
  QFont head = grid_->horizontalHeader()->font();
  head.setBold(true);
  grid_->horizontalHeader()->setFont(head);
  grid_->setColumnWidth(0, 25);
  grid_->setWordWrap(false);
  // Mouse presses reach the viewport and key events reach the grid, so both need the filter.
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);

  opacity_ = new QSlider(Qt::Horizontal, this);
  opacity_->setObjectName("TrackBar1");
  opacity_->setRange(0, 100);
  // This runs before valueChanged is connected at the end of the constructor, so setting the start
  // position does not call ApplyOpacity.
  FollowOpacity();
  opacity_->setTickInterval(10);
  opacity_->setTickPosition(QSlider::TicksBelow);
  layout->addWidget(opacity_);

  popup_ = new QMenu(this);
  QAction* copy = popup_->addAction("Copy");
  copy->setObjectName("CopyItem");
  connect(copy, &QAction::triggered, this, &TValForm::CopyCellOnly);

  connect(tau_, &QLineEdit::returnPressed, this, &TValForm::TimeEntered);
  connect(format_, &QToolButton::clicked, this, &TValForm::FormatClicked);
  // Only the new cell matters; the previous row and column are dropped.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int col, int, int) { CellChosen(r, col); });
  connect(opacity_, &QSlider::valueChanged, this, &TValForm::ApplyOpacity);
}

void TValForm::Refill() {
  const ViewModel& m = c_.Model();
  const std::vector<ValueRow> rows = m.ValueRows();
  // Blocking the grid's signals keeps currentCellChanged from reaching CellChosen while rows are
  // added or removed, so a refill publishes no selection.
  const QSignalBlocker block(grid_);
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const ValueRow& v = rows[static_cast<size_t>(r)];
    const QColor colour = ChartView::ToQColor(v.color);
    const QString cells[3] = {QString::fromStdString(v.star), QString::fromStdString(v.name),
                              QString::fromStdString(v.value)};
    for (int col = 0; col < 3; ++col) {
      // Existing items are reused, and new ones are made only for rows added by setRowCount.
      QTableWidgetItem* item = grid_->item(r, col);
      if (!item) {
        item = new QTableWidgetItem;
        grid_->setItem(r, col, item);
      }
      item->setText(cells[col]);
      item->setForeground(colour);
    }
  }
  // The header in the colour of the first curve.
  if (m.SlotCount() > 1)
    for (int col = 0; col < 3; ++col)
      if (QTableWidgetItem* h = grid_->horizontalHeaderItem(col)) h->setForeground(ChartView::ToQColor(m.Style(1).color));
  // The marker's time and point: file 1's in black when it has a sample
  // there, else file 2's in red.
  const MarkPos& p = m.marker.pos;
  const QString t = QString::fromStdString(FormatValueRound(p.time));
  tau_->setText(t);
  timeLabel_->setText(t + " sec.");
  point_->setText(QString::number(p.index));
  // valid1 picks the colour of both the point caption and the point number.
  const QString colour = p.valid1 ? "color: black" : "color: red";
  point_->setStyleSheet(colour);
  ptCaption_->setStyleSheet(colour);
  FitColumns();
}

void TValForm::ShowBeside(QWidget* main, bool keepFocus) {
  // The window is placed only when it first appears, so a window the user has moved stays where it
  // is.
  if (!isVisible() && main) {
    const QRect g = main->frameGeometry();
    int left = g.right() + 1;
    const QScreen* screen = main->screen();
    // The window flips to the left of the main window's right edge when it would cross the screen.
    // Example: the main frame's right edge is 999 and the width is 300, so left is 1000; with an
    // available right of 1279, 1279 - 300 = 979 < 1000, so left becomes 700.
    if (screen && screen->availableGeometry().right() - width() < left) left -= width();
    move(left, g.top());
  }
  // The attribute is set only for this one show and then cleared, so later shows activate the
  // window again.
  if (keepFocus) setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (isMinimized()) showNormal();
  show();
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TValForm::TimeEntered() {
  ViewChange change;
  const std::string error = c_.Model().MarkerAtText(tau_->text().toStdString(), change);
  // On a parse error the message is shown, nothing is published, and the field keeps the text that
  // was typed.
  if (!error.empty()) {
    c_.Ask().Message(QString::fromStdString(error));
    return;
  }
  c_.Publish(change);
}

void TValForm::FormatClicked(bool exponent) {
  setWindowTitle(exponent ? "Value List : ffExp" : "Value List : Round");
  c_.Publish(c_.Model().SetValueFormat(exponent));
}

void TValForm::CellChosen(int row, int column) {
  ViewModel& m = c_.Model();
  // Table row 0 is grid row 1 of the model; rows that map to no list row are ignored.
  const int gridRow = row + 1;
  const int listRow = m.ListRowOfGridRow(gridRow);
  if (listRow < 0) return;
  m.curves.MouseRow = listRow;
  ViewChange sel;
  sel.selectRow = listRow;
  c_.Publish(sel);
  // Only the name and value columns blink a curve, and only a curve whose line is visible.
  if (column > 0 && m.Style(gridRow).lineVisible) emit blinkSlot(gridRow);
}

QString TValForm::SelectionText() const {
  std::vector<std::vector<std::string>> rows;
  for (const QTableWidgetSelectionRange& r : grid_->selectedRanges())
    for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
      std::vector<std::string> cells;
      for (int col = r.leftColumn(); col <= r.rightColumn(); ++col) {
        const QTableWidgetItem* it = grid_->item(row, col);
        // A selected cell with no item copies as an empty string, which keeps the columns aligned.
        cells.push_back(it ? it->text().toStdString() : std::string());
      }
      rows.push_back(std::move(cells));
    }
  // Rows from several ranges follow one after another in the order selectedRanges gives.
  std::vector<std::span<const std::string>> spans(rows.begin(), rows.end());
  return QString::fromStdString(CopyCells(spans));
}

void TValForm::Copy() { QApplication::clipboard()->setText(SelectionText()); }

void TValForm::CopyCellOnly() {
  const auto ranges = grid_->selectedRanges();
  // With one single cell selected, the cell under the last right click is copied alone; any larger
  // selection copies the whole selection.
  const bool single = ranges.size() == 1 && ranges[0].rowCount() == 1 && ranges[0].columnCount() == 1;
  if (!single) {
    Copy();
    return;
  }
  const QTableWidgetItem* it = grid_->item(copyRow_, copyColumn_);
  QApplication::clipboard()->setText(it ? it->text() : QString());
}

bool TValForm::eventFilter(QObject* watched, QEvent* event) {
  ViewModel& m = c_.Model();
  if (watched == grid_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    auto* me = static_cast<QMouseEvent*>(event);
    const QModelIndex at = grid_->indexAt(me->pos());
    if (!at.isValid()) return false;
    const int gridRow = at.row() + 1;
    const int col = at.column();
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    // MouseRow is set before any action below, so each action sees the curve under the mouse.
    if (const int listRow = m.ListRowOfGridRow(gridRow); listRow >= 0) m.curves.MouseRow = listRow;
    // A left press on the "*" column toggles the line. A double click there falls through to the
    // final return false. Returning true keeps the grid from selecting the star cell.
    if (col == 0 && me->button() == Qt::LeftButton && !dbl) {
      c_.Publish(m.ToggleLine(gridRow));
      return true;
    }
    if (col == 0 && me->button() == Qt::RightButton) {
      c_.Publish(m.SoloView(gridRow));
      return true;
    }
    // A double click arrives after its first press, which returned false, so the grid has already
    // selected the cell.
    if (col > 0 && dbl && me->button() == Qt::LeftButton) {
      m.marker.CompareLine = gridRow;
      emit lineProperties();
      return true;
    }
    if (col > 0 && me->button() == Qt::RightButton) {
      // The clicked cell is stored for CopyCellOnly before the menu opens.
      copyRow_ = at.row();
      copyColumn_ = col;
      popup_->popup(grid_->viewport()->mapToGlobal(me->pos()));
      return true;
    }
    return false;
  }
  if (watched == grid_ && event->type() == QEvent::ShortcutOverride) {
    // Esc and Ctrl+C belong to the grid, not to the main window's keys.
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Escape || ke->matches(QKeySequence::Copy)) {
      // Accepting the override stops a shortcut from taking the key, so it arrives as the KeyPress
      // handled below.
      ke->accept();
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const int row = grid_->currentRow();
    const int gridRow = row + 1;
    if (ke->key() == Qt::Key_Escape) {
      // hide() does not run closeEvent, so Esc keeps the marker, unlike closing the window.
      hide();
      return true;
    }
    if (ke->matches(QKeySequence::Copy)) {
      Copy();
      return true;
    }
    // Space and Enter act only when the current row belongs to a curve.
    if (row >= 0 && m.ListRowOfGridRow(gridRow) >= 0) {
      if (ke->key() == Qt::Key_Space && grid_->currentColumn() == 0) {
        c_.Publish(m.ToggleLine(gridRow));
        return true;
      }
      if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        m.marker.CompareLine = gridRow;
        emit lineProperties();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TValForm::SetWidths(int formWidth, int col1, int col2, int col3) {
  if (formWidth > 0) resize(formWidth, height());
  // Without a stored width the name and value columns share what column 1
  // leaves (FitColumns, at every resize).
  const int widths[3] = {col1, col2, col3};
  for (int c = 0; c < 3; ++c)
    if (widths[c] > 0) grid_->setColumnWidth(c, widths[c]);
}

int TValForm::ColumnWidth(int col) const { return grid_->columnWidth(col); }

void TValForm::FollowOpacity() {
  // round(opacity x 100 / 255) x 2 - 100: the slider position of the opacity.
  const int opacity = c_.Model().options.ValueListOpacity;
  // Example: a stored 191 gives round(74.9) = 75, then 150 - 100 = 50; 128 gives 50, then 0. Any
  // value at or below about 127 clamps to 0.
  opacity_->setValue(std::clamp(static_cast<int>(std::lround(opacity * 100.0 / 255.0)) * 2 - 100, 0, 100));
  // setValue can run ApplyOpacity, which would store the slider's rounded value; writing the value
  // back keeps the exact option.
  c_.Model().options.ValueListOpacity = opacity;  // not the slider's rounding
}

void TValForm::ApplyOpacity() {
  // The slider and the stored opacity (0..255) follow each other.
  c_.Model().options.ValueListOpacity =
      std::clamp(static_cast<int>(std::lround((opacity_->value() + 100) / 2.0 * 2.55)), 0, 255);
  // The active window is always fully opaque; only an inactive one is faded.
  if (isActiveWindow()) {
    setWindowOpacity(1.0);
    return;
  }
  const int p = opacity_->value();
  // The alpha runs from about 128 at slider 0 to 255 at slider 100. Example: slider 50 gives 191,
  // so the opacity is about 0.75.
  const double alpha = std::nearbyint((p * 0.5 + 50) * 2.55);
  setWindowOpacity(alpha >= 255 ? 1.0 : alpha / 255.0);
}

void TValForm::changeEvent(QEvent* event) {
  // Re-applying on every activation change makes the window opaque while focused and faded when it
  // is not.
  if (event->type() == QEvent::ActivationChange) ApplyOpacity();
  QWidget::changeEvent(event);
}

void TValForm::closeEvent(QCloseEvent* event) {
  ViewModel& m = c_.Model();
  // Closing forgets the saved visibility and publishes the removal of the marker.
  m.marker.VisibleSaved.clear();
  c_.Publish(m.ClearMarker());
  QWidget::closeEvent(event);
}

void TValForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitColumns();
}

void TValForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A zero-time timer runs FitColumns after the layout has given the viewport its final width.
  QTimer::singleShot(0, this, &TValForm::FitColumns);
}

void TValForm::FitColumns() {
  // Name and value share the width left of the "*" column.
  const int rest = grid_->viewport()->width() - grid_->columnWidth(0);
  // Example: a viewport of 270 with the "*" column at 25 leaves 245, so the columns get 122 and
  // 123. A remainder of 20 or less leaves the widths untouched.
  if (rest > 20) {
    grid_->setColumnWidth(1, rest / 2);
    grid_->setColumnWidth(2, rest - rest / 2);
  }
}
