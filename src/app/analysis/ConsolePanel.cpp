/*
 * Builds the collapsible command line: a thin expand button above a hidden memo, plus a popup
 * whose only item clears the memo. Enter in the memo is caught by eventFilter and goes to
 * Evaluate, which hands every memo line to the Console and evaluates the command against a
 * parameter source built lazily from file 1 of the current session. A source with fewer than
 * kWorkerPoints times is answered at once; a larger one runs on the context's task runner while
 * the memo is read-only. Answer appends the result, moves StartLine past it and, for a plot
 * answer, opens a numbered expression plot window.
 */
#include "app/analysis/ConsolePanel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/main/TaskRunner.h"
#include "app/plot/DetachedWindows.h"
#include "core/analysis/LoadedParameters.h"
#include "core/session/DetachedPlot.h"

using namespace trendix;

ConsolePanel::ConsolePanel(AppContext& context, QWidget* parent) : QFrame(parent), c_(context) {
  setObjectName("CmdPanel");
  setFrameShape(QFrame::StyledPanel);
  // 68 high (memo 52) on a 96 dpi screen, 85 (memo 65) otherwise.
  const bool standard = logicalDpiX() == 96;
  expanded_ = standard ? 68 : 85;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  expandButton_ = new QToolButton(this);
  expandButton_->setObjectName("ExpandCmd");
  expandButton_->setArrowType(Qt::UpArrow);
  expandButton_->setToolTip("Expand cmd line");
  expandButton_->setFixedHeight(13);
  expandButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("CmdMemo");
  memo_->setFixedHeight(standard ? 52 : 65);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setContextMenuPolicy(Qt::CustomContextMenu);
  memo_->installEventFilter(this);
  memo_->hide();
  layout->addWidget(expandButton_);
  layout->addWidget(memo_);
  // The panel starts collapsed with the memo hidden; Expanded() only compares the height with
  // kCollapsed, so this fixed height is what makes the first click expand.
  setFixedHeight(kCollapsed);
  auto* popup = new QMenu(this);
  popup->setObjectName("PopupMenu2");
  QAction* clear = popup->addAction("Clear");
  clear->setObjectName("CmdClear");
  connect(clear, &QAction::triggered, this, &ConsolePanel::CmdClearClick);
  // The popup opens at the click point, mapped from memo coordinates to the screen.
  connect(memo_, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(memo_->mapToGlobal(at)); });
  connect(expandButton_, &QToolButton::clicked, this, &ConsolePanel::ExpandCmdClick);
}

ConsolePanel::~ConsolePanel() = default;

void ConsolePanel::ExpandCmdClick() {
  QWidget* w = window();
  // The sign alone chooses the direction: on a 96 dpi screen a collapsed panel gives 68 - 14 = +54
  // (expand), and an expanded 68-high panel gives 14 - 68 = -54 (collapse).
  const int delta = Expanded() ? kCollapsed - height() : expanded_ - kCollapsed;
  const bool expand = delta > 0;
  // The window grows (or shrinks) by the difference, so the chart and the
  // list keep their heights.
  if (w != this) {
    // The minimum moves by the same delta before the resize, so a collapse can shrink the window;
    // it is clamped at 0.
    w->setMinimumHeight(std::max(0, w->minimumHeight() + delta));
    w->resize(w->width(), w->height() + delta);
  }
  setFixedHeight(expand ? expanded_ : kCollapsed);
  memo_->setVisible(expand);
  expandButton_->setArrowType(expand ? Qt::DownArrow : Qt::UpArrow);
  expandButton_->setToolTip(expand ? "Hide cmd line" : "Expand cmd line");
  // Focus goes to the memo on expand so typing lands there at once.
  if (expand) memo_->setFocus();
}

void ConsolePanel::CmdClearClick() {
  memo_->clear();
  // With the memo empty, the Console reads the next command from the first block.
  console_.StartLine = 0;
}

// Caches one TLoadedParameters per session pointer: it is rebuilt when the session object differs
// from the one it was made for, and dropped when there is no session.
TParameterSource* ConsolePanel::Source() {
  const SessionData* s = c_.Model().Session();
  if (!s) {
    source_.reset();
    sourceOf_ = nullptr;
    return nullptr;
  }
  if (s != sourceOf_ || !source_) {
    source_ = std::make_unique<TLoadedParameters>(s->File1, s->Cat1.ParName, s->Cat1.SortOrder, s->Cat1.ParCount);
    sourceOf_ = s;
  }
  return source_.get();
}

// A missing callback or a negative index both give 0.
size_t ConsolePanel::MarkerIndex() const { return markerIndex ? static_cast<size_t>(std::max(0, markerIndex())) : 0; }

void ConsolePanel::Evaluate() {
  if (c_.Tasks().Busy() || c_.Busy()) return;  // one piece of long work at a time
  std::vector<std::string> lines;
  // Every block of the memo goes to the Console, which picks the command text out of them.
  for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next()) lines.push_back(b.text().toStdString());
  const std::string text = console_.CommandText(lines);
  TParameterSource* source = Source();
  const SessionData* s = c_.Model().Session();
  static const std::vector<double> noTime;
  // Without a session the times are a static empty vector, so the reference stays valid.
  const std::vector<double>& time = s ? s->File1.Time : noTime;
  const size_t mark = MarkerIndex();
  // No source, or a source with fewer than kWorkerPoints times (199999, say), is evaluated on this
  // thread and answered at once.
  if (!source || source->TimeCount() < kWorkerPoints) {
    Answer(console_.Enter(text, source, time, mark), time);
    return;
  }
  // A series over many records runs on the worker with progress and
  // Cancel; the memo waits, and a Cancel leaves it as it was.
  auto answer = std::make_shared<ConsoleAnswer>();
  // Read-only while the worker runs, so the lines the command came from cannot change before the
  // answer is appended.
  memo_->setReadOnly(true);
  // The work returns false for a cancelled answer; the finish callback gets whether it completed
  // and any error text.
  c_.Tasks().Start(
      "Evaluating",
      [this, answer, text, source, &time, mark](const TaskRunner::Progress& progress) {
        *answer = console_.Enter(text, source, time, mark, progress);
        return !answer->cancelled;
      },
      [this, answer, &time](bool completed, const QString& error) {
        memo_->setReadOnly(false);
        // An error replaces the answer line with ">>>> " and the message, and is written even
        // though the work did not complete.
        if (!error.isEmpty()) answer->line = ">>>> " + error.toStdString();
        if (completed || !error.isEmpty()) Answer(*answer, time);
      });
}

void ConsolePanel::Answer(const ConsoleAnswer& a, const std::vector<double>& time) {
  // A cancelled answer writes nothing and leaves StartLine as it was.
  if (a.cancelled) return;
  // The answer goes below the command; the next command starts on a new line.
  QTextCursor cursor(memo_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("\n" + QString::fromStdString(a.line) + "\n");
  memo_->setTextCursor(cursor);
  // StartLine becomes the empty last block after the trailing newline: three blocks before the
  // insert become five after it, so StartLine is 4.
  console_.StartLine = memo_->document()->blockCount() - 1;
  if (a.plot && c_.Windows()) {
    // Windows are numbered after the expression plots already open: with two open the new one is
    // 3.
    const int n = c_.Windows()->Count(DetachedKind::PlotExpr) + 1;
    c_.Windows()->Open(DetachedKind::PlotExpr, ExpressionPlot(n, time, a.values));
  }
}

bool ConsolePanel::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the memo are handled here; everything else goes to the base class.
  if (watched != memo_ || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QTextCursor cursor = memo_->textCursor();
  switch (key->key()) {
    // Enter never inserts a line break: it is consumed and evaluates the command.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Evaluate();
      return true;
    case Qt::Key_Up:  // the caret stays where it is
      return true;
    case Qt::Key_Left:  // never leaves its line
      if (cursor.positionInBlock() == 0) return true;
      return false;
    case Qt::Key_Backspace:  // never joins the line to the one above
      // With a selection, Backspace at column 0 still deletes the selected text.
      if (cursor.positionInBlock() == 0 && !cursor.hasSelection()) return true;
      return false;
    default:
      return false;
  }
}
