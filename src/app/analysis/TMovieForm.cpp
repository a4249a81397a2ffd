/*
 * A top-level window that plays the profile movie held in a MovieModel: a profile list, a chart
 * with one scatter series, a frame slider, player buttons, a delay spin box and a cell step field.
 * Each user action asks movie_ for a MovieChange, and Apply turns it into redraws (axes, values
 * with the main marker, a zero line), then Render copies the model's flags into the controls.
 * Playback is a single-shot timer restarted after each Tick while the model is Playing. A SaveFlow
 * writes the table or picture, and a key filter on the window and its children maps arrows and
 * Space to the buttons.
 */
#include "app/analysis/TMovieForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/analysis/TMovAxForm.h"
#include "app/analysis/TMovLegForm.h"
#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/output/PrintCommands.h"
#include "app/output/SaveFlow.h"
#include "app/plot/ChartImage.h"
#include "app/plot/ChartView.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/PictureTicker.h"
#include "core/analysis/AxisRules.h"
#include "core/output/SaveTarget.h"
#include "core/session/ViewModel.h"
#include "core/util/CheckedFile.h"

using namespace trendix;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// ".PNG" gives "png"; an extension without a dot is only lowered.
QString FormatOfExtension(const std::string& ext) {
  const QString e = Q(ext).toLower();
  return e.startsWith('.') ? e.mid(1) : e;
}

}  // namespace

TMovieForm::TMovieForm(AppContext& context, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), c_(context) {
  setObjectName("MovieForm");
  setWindowTitle("MovieForm");
  setMinimumSize(926, 680);
  BuildLayout();
  BuildPopup();
  timer_ = new QTimer(this);
  timer_->setObjectName("MovieTimer");
  // Single-shot: PlayFrame restarts it after drawing, so a frame is never scheduled before the
  // previous one has been applied.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TMovieForm::PlayFrame);
  saves_ = new SaveFlow(c_, this);
  // Save Data writes the table text and Save Plot the chart picture, each chosen by save mode.
  saves_->SetWriter(SaveMode::D, [this](const SaveTarget& t) { WriteTable(t); });
  saves_->SetWriter(SaveMode::G, [this](const SaveTarget& t) { WritePlot(t); });
  // The window's key preview: every child passes its keys here first.
  installEventFilter(this);
  // Menus are not filtered, so arrow keys keep moving through the popup's items.
  for (QWidget* w : findChildren<QWidget*>())
    if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
  resize(1000, 700);
  // Centred over the main window when there is one.
  if (mainWindow) move(mainWindow->geometry().center() - rect().center());
  // With no data attached, the slider is left empty and disabled.
  Render();
  RenderAxes();
}

void TMovieForm::BuildLayout() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  list_ = new QListWidget(this);
  list_->setObjectName("MovieList");
  list_->setFixedWidth(190);
  // A click on a row stops playback and prepares that row's profile.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { MoviePrepare(list_->row(item)); });
  outer->addWidget(list_);

  auto* right = new QVBoxLayout;
  chart_ = new ChartView(this);
  QCustomPlot* plot = chart_->Plot();
  QCPGraph* series = plot->graph(0);
  series->setObjectName("Series1");
  series->setLineStyle(QCPGraph::lsNone);
  series->setPen(QPen(Qt::red));
  series->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QPen(Qt::red), QBrush(Qt::red), 5));
  series->setAntialiasedScatters(false);  // thousands of points per frame
  series->addToLegend();
  plot->legend->setIconSize(0, 0);  // the legend row shows only the text
  plot->legend->setIconTextPadding(0);
  plot->yAxis->setVisible(true);
  // Both axes take picture tickers whose format and increment RenderAxes sets from the model.
  xTicker_.reset(new PictureTicker(kPlainAxisFormat));
  yTicker_.reset(new PictureTicker(kPlainAxisFormat));
  plot->xAxis->setTicker(xTicker_);
  plot->yAxis->setTicker(yTicker_);
  // Only the value range of a drag-zoom is used; the first range is ignored.
  connect(chart_, &ChartView::zoomRect, this, [this](ViewRange, ViewRange value) {
    Apply(movie_.Zoomed(value.lo, value.hi));
  });
  connect(chart_, &ChartView::doubleClicked, this, [this](ChartView::HitArea area, QPointF) {
    if (area == ChartView::HitArea::Legend)
      LegSetClick();
    else if (area == ChartView::HitArea::Plot)
      Apply(movie_.UndoZoom());
  });
  connect(chart_, &ChartView::legendDragged, this, [this](int left, int top) {
    movie_.MoveLegend(left, top);
    chart_->SetLegendAt(left, top);
    // A queued replot merges with other replots in the same event loop pass.
    chart_->Plot()->replot(QCustomPlot::rpQueuedReplot);
  });
  right->addWidget(chart_, 1);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("TrackBar1");
  slider_->setTickPosition(QSlider::NoTicks);
  // The range stays 0..0 until Render sets the maximum from the model.
  slider_->setRange(0, 0);
  connect(slider_, &QSlider::valueChanged, this, [this](int pos) {
    // syncing_ is true while Render moves the slider, so those moves do not feed back into the
    // model.
    if (!syncing_) Apply(movie_.SliderChanged(pos));
  });
  right->addWidget(slider_);

  auto* row = new QHBoxLayout;
  caption_ = new QLabel("Tau = 0 sec", this);
  caption_->setObjectName("StaticText1");
  caption_->setMinimumWidth(200);
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);
  row->addWidget(caption_);
  row->addStretch(1);

  bar_ = new QWidget(this);
  bar_->setObjectName("CoolBar1");
  auto* bl = new QHBoxLayout(bar_);
  bl->setContentsMargins(0, 0, 0, 0);
  auto button = [&](const char* name, const char* hint, QStyle::StandardPixmap icon, void (TMovieForm::*slot)()) {
    auto* b = new QToolButton(bar_);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(32, 32);
    b->setIconSize(QSize(24, 24));
    b->setIcon(style()->standardIcon(icon));  // greyed by the style while disabled
    connect(b, &QToolButton::clicked, this, slot);
    bl->addWidget(b);
    return b;
  };
  prev_ = button("PrevBtn", "Previous", QStyle::SP_MediaSkipBackward, &TMovieForm::PrevBtnClick);
  play_ = button("PlayBtn", "Play", QStyle::SP_MediaPlay, &TMovieForm::PlayBtnClick);
  pause_ = button("PauseBtn", "Pause", QStyle::SP_MediaPause, &TMovieForm::PauseBtnClick);
  stop_ = button("StopBtn", "Stop", QStyle::SP_MediaStop, &TMovieForm::StopBtnClick);
  next_ = button("NextBtn", "Next", QStyle::SP_MediaSkipForward, &TMovieForm::NextBtnClick);
  row->addWidget(bar_);
  row->addStretch(1);

  row->addWidget(new QLabel("Frame delay, ms", this));
  delay_ = new QSpinBox(this);
  delay_->setObjectName("Delay");
  // 0 to 250 ms in steps of 5, starting at 25.
  delay_->setRange(0, 250);
  delay_->setSingleStep(5);
  delay_->setValue(25);
  // Typed text is not taken: the arrows set the delay.
  if (QLineEdit* e = delay_->findChild<QLineEdit*>()) e->setReadOnly(true);
  row->addWidget(delay_);
  row->addWidget(new QLabel("Cell step", this));
  step_ = new QLineEdit("1.0", this);
  step_->setObjectName("Step");
  step_->setFixedWidth(80);
  // Disabled until the model's StepEnabled turns it on.
  step_->setEnabled(false);
  // Editing only notifies the model; the text itself is read when the table is written.
  connect(step_, &QLineEdit::textEdited, this, [this] { movie_.StepEdited(); });
  row->addWidget(step_);
  right->addLayout(row);
  outer->addLayout(right, 1);
}

void TMovieForm::BuildPopup() {
  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu1");
  auto add = [&](const char* name, const char* text, void (TMovieForm::*slot)()) {
    QAction* a = popup_->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("XAxisSettings1", "X-Axis Settings...", &TMovieForm::XAxisSettings1Click);
  add("YAxisSettings1", "Y-Axis Settings...", &TMovieForm::YAxisSettings1Click);
  add("LegSet", "Legend Settings", &TMovieForm::LegSetClick);
  popup_->addSeparator();
  add("CopytoClipBoard1", "Copy to ClipBoard", &TMovieForm::CopytoClipBoard1Click);
  saveData_ = add("SaveData1", "Save Data...", &TMovieForm::SaveData1Click);
  savePlot_ = add("SavePlot1", "Save Plot...", &TMovieForm::SavePlot1Click);
  print_ = add("MovPrint", "Print...", &TMovieForm::MovPrintClick);
  QCustomPlot* plot = chart_->Plot();
  plot->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(plot, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(chart_->Plot()->mapToGlobal(at)); });
}

// --- the data ---

bool TMovieForm::Open() {
  const SessionData* s = c_.Model().Session();
  // Refused without a session or while the movie command is not available.
  if (!s || !c_.Commands().Movie) return false;
  // The list is refilled only for a new session; reopening on the same load keeps the chosen
  // profile.
  if (movie_.Data() != s) {
    movie_.Attach(s);
    FillList();
  }
  MovieChange change;
  // Prepares the profile already chosen; any message means it cannot be shown, and the window then
  // stays as it was.
  const std::vector<std::string> msgs = movie_.Prepare(movie_.ProfileIndex, change);
  Apply(change);
  if (!msgs.empty()) {
    ShowMessages(msgs);
    return false;
  }
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  // The detached-window list gets one entry, added the first time the window opens and removed on
  // close.
  if (!windowItem_)
    if (DetachedWindows* w = c_.Windows()) {
      w->AddItem(DetachedWindowId{DetachedKind::Movie, 0}.Caption());
      windowItem_ = true;
    }
  return true;
}

void TMovieForm::Release() {
  // The timer stops before the model lets go, so no Tick runs on released values.
  timer_->stop();
  movie_.Attach(nullptr);
  list_->clear();
  chart_->Plot()->graph(0)->data()->clear();
  Render();
  chart_->Plot()->replot(QCustomPlot::rpQueuedReplot);
}

void TMovieForm::Reload() {
  if (!isVisible()) return;
  const SessionData* s = c_.Model().Session();
  if (!s || !c_.Commands().Movie) {
    close();
    return;
  }
  if (movie_.Data() == s) return;  // opened on this load already
  movie_.Attach(s);
  FillList();
  // A new load starts at the first profile.
  MoviePrepare(0);
}

void TMovieForm::FillList() {
  // Blocked so clearing and refilling fire none of the list's signals.
  const QSignalBlocker block(list_);
  list_->clear();
  for (int i = 0; i < movie_.ProfileCount(); ++i) list_->addItem(Q(movie_.ProfileName(i)));
}

void TMovieForm::MoviePrepare(int row) {
  // Rows outside the profile list, such as -1, are ignored.
  if (row < 0 || row >= movie_.ProfileCount()) return;
  timer_->stop();
  MovieChange change;
  const std::vector<std::string> msgs = movie_.Prepare(row, change);
  Apply(change);
  ShowMessages(msgs);
}

void TMovieForm::ShowMessages(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) c_.Ask().Inform(Q(m));
}

// --- the player ---

void TMovieForm::PlayBtnClick() {
  // A click while Play is disabled does nothing.
  if (!play_->isEnabled()) return;
  Apply(movie_.Play(delay_->value()));
  // A zero interval: the first frame comes on the next event loop pass.
  if (movie_.Playing) timer_->start(0);
}

void TMovieForm::PlayFrame() {
  const MovieChange change = movie_.Tick();
  Apply(change);
  // Restarted only while the model is still Playing, so the frame that ends playback ends the
  // loop.
  if (movie_.Playing) timer_->start(movie_.MovieDelay);
}

void TMovieForm::PauseBtnClick() { Apply(movie_.Pause()); }

void TMovieForm::StopBtnClick() { Apply(movie_.Stop()); }

void TMovieForm::PrevBtnClick() { Apply(movie_.Previous(delay_->value())); }

void TMovieForm::NextBtnClick() { Apply(movie_.Next(delay_->value())); }

void TMovieForm::Apply(const MovieChange& change) {
  // The timer stops on an explicit stop and whenever the model is not playing.
  if (change.stopped || !movie_.Playing) timer_->stop();
  if (change.axes) RenderAxes();
  // New values and the main chart's marker always move together.
  if (change.draw) {
    DrawValues();
    MoveMarker();
  }
  if (change.zero) DrawZero();
  // Render and the replot run for every change, even an empty one.
  Render();
  chart_->Plot()->replot(QCustomPlot::rpQueuedReplot);
}

void TMovieForm::DrawValues() {
  QCPGraph* g = chart_->Plot()->graph(0);
  const ReArray& v = movie_.MovieValues;
  // Cell i is drawn at x = i + 1: values {0.5, 0.7} become the points (1, 0.5) and (2, 0.7),
  // already sorted by x.
  QVector<QCPGraphData> data(static_cast<qsizetype>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) data[static_cast<qsizetype>(i)] = QCPGraphData(double(i + 1), v[i]);
  g->data()->set(data, true);
}

void TMovieForm::DrawZero() {
  // MovieCells points at y = 0, at x = 1 to MovieCells.
  QVector<QCPGraphData> data(movie_.MovieCells);
  for (int i = 0; i < movie_.MovieCells; ++i) data[i] = QCPGraphData(double(i + 1), 0.0);
  chart_->Plot()->graph(0)->data()->set(data, true);
}

void TMovieForm::MoveMarker() {
  ViewModel& m = c_.Model();
  // Only the data the movie plays: a window left over a new load moves nothing.
  if (!m.Session() || m.Session() != movie_.Data()) return;
  const int frame = movie_.MovieFrame;
  // Both marker indices take the frame and are marked valid before MarkerMove derives the view
  // change.
  m.marker.pos.idx1 = m.marker.pos.idx2 = frame;
  m.marker.pos.valid1 = m.marker.pos.valid2 = true;
  ViewChange change = m.MarkerMove(movie_.TimeAt(frame), frame, false);
  // The value list follows when it is open, but is not brought up over the movie.
  change.showValues = false;
  c_.Publish(change);
}

// --- what the controls show ---

void TMovieForm::Render() {
  syncing_ = true;
  // The maximum is never below 0, so a negative LastIndex leaves the range 0..0.
  slider_->setMaximum(std::max(0, movie_.LastIndex()));
  slider_->setValue(movie_.Slider);
  slider_->setEnabled(movie_.SliderEnabled && movie_.Data() != nullptr);
  syncing_ = false;
  caption_->setText(Q(movie_.Caption));
  step_->setEnabled(movie_.StepEnabled);
  // Hidden buttons are also disabled.
  bar_->setVisible(movie_.BarShown);
  bar_->setEnabled(movie_.BarShown);
  const MovieButtons& b = movie_.Buttons;
  prev_->setEnabled(b.prev);
  play_->setEnabled(b.play);
  pause_->setEnabled(b.pause);
  stop_->setEnabled(b.stop);
  next_->setEnabled(b.next);
  saveData_->setEnabled(movie_.SaveEnabled);
  savePlot_->setEnabled(movie_.SaveEnabled);
  {
    const QSignalBlocker block(list_);
    // The selection follows ProfileIndex when it names a row, without firing the list's signals.
    if (movie_.ProfileIndex < list_->count()) list_->setCurrentRow(movie_.ProfileIndex);
  }
  RenderLegend();
}

void TMovieForm::RenderAxes() {
  QCustomPlot* plot = chart_->Plot();
  auto axis = [](QCPAxis* a, PictureTicker& t, const MovieAxis& m) {
    a->setLabel(Q(m.title));
    ChartView::ApplyAxisLook(a, m.look);
    // A maximum not above the minimum shows min..min+1: limits 5 and 5 give 5..6.
    a->setRange(m.min, m.max > m.min ? m.max : m.min + 1);
    // An empty picture falls back to the plain format.
    t.SetPicture(m.picture.empty() ? kPlainAxisFormat : m.picture);
    t.SetIncrement(m.increment);
  };
  axis(plot->xAxis, *xTicker_, movie_.XAxis);
  axis(plot->yAxis, *yTicker_, movie_.YAxis);
}

void TMovieForm::RenderLegend() {
  QCustomPlot* plot = chart_->Plot();
  QCPLegend* legend = plot->legend;
  const MovieLegend& l = movie_.Legend;
  QFont font(Q(l.fontName));
  font.setPointSize(l.fontSize);
  font.setBold(l.bold);
  const bool title = l.titleVisible && !l.titleText.empty();
  // The layout is rebuilt only when the title appears or disappears: every element removed, empty
  // cells simplified away, the title added first, then the series row again.
  if (title != (legendTitle_ != nullptr)) {
    for (int i = legend->elementCount() - 1; i >= 0; --i)
      if (legend->elementAt(i)) legend->removeAt(i);
    legend->simplify();
    legendTitle_ = nullptr;
    if (title) {
      legendTitle_ = new QCPTextElement(plot, Q(l.titleText), font);
      legendTitle_->setObjectName("LegendTitle");
      legend->addElement(legendTitle_);
    }
    plot->graph(0)->addToLegend();
  }
  if (legendTitle_) {
    legendTitle_->setText(Q(l.titleText));
    legendTitle_->setFont(font);
  }
  // Fonts are pushed to the legend items only when they changed.
  if (legend->font() != font) {
    legend->setFont(font);
    for (int i = 0; i < legend->itemCount(); ++i)
      if (QCPAbstractLegendItem* it = legend->item(i)) it->setFont(font);
  }
  plot->graph(0)->setName(Q(l.seriesTitle));
  legend->setVisible(movie_.LegendShown);
  chart_->SetLegendAt(l.left, l.top);
}

// --- the popup ---

void TMovieForm::XAxisSettings1Click() {
  if (!axisForm_) axisForm_ = new TMovAxForm(c_, this);
  // Only an accepted dialog redraws the chart; Cancel leaves it alone.
  if (axisForm_->Run(movie_, false)) Apply(MovieChange{false, false, true, false});
}

void TMovieForm::YAxisSettings1Click() {
  if (!axisForm_) axisForm_ = new TMovAxForm(c_, this);
  if (axisForm_->Run(movie_, true)) Apply(MovieChange{false, false, true, false});
}

void TMovieForm::LegSetClick() {
  if (!legendForm_) legendForm_ = new TMovLegForm(c_, this);
  // An empty change still runs Render, which redraws the legend.
  if (legendForm_->Run(movie_)) Apply({});
}

void TMovieForm::CopytoClipBoard1Click() {
  // The chart at 640 x 480, as a picture and as SVG.
  QCustomPlot& plot = *chart_->Plot();
  // The clipboard takes ownership of the mime data.
  auto* data = new QMimeData;
  data->setImageData(plot.toPixmap(640, 480).toImage());
  data->setData("image/svg+xml", chart_image::Render(plot, "svg", QSize(640, 480)));
  QApplication::clipboard()->setMimeData(data);
}

void TMovieForm::SaveData1Click() {
  if (!movie_.SaveEnabled) return;
  saves_->Run(SaveMode::D, Q(movie_.SaveName()), 2);  // "*.txt" preselected
}

void TMovieForm::SavePlot1Click() {
  if (!movie_.SaveEnabled) return;
  saves_->Run(SaveMode::G, Q(movie_.SaveName()), 2);  // "*.png" preselected
}

void TMovieForm::WriteTable(const SaveTarget& target) {
  try {
    // The step field's text goes with the table; a failed write becomes a message.
    WriteFileChecked(target.Path(), movie_.TableText(step_->text().toStdString()));
  } catch (const std::exception& e) {
    c_.Ask().Message(Q(e.what()));
  }
}

void TMovieForm::WritePlot(const SaveTarget& target) {
  // Rendered straight into the target's format; the old file is replaced
  // only by a complete picture.
  try {
    QCustomPlot& plot = *chart_->Plot();
    chart_image::SaveAs(plot, Q(target.Path()), FormatOfExtension(target.Extension), plot.size());
  } catch (const std::exception& e) {
    c_.Ask().Message(Q(e.what()));
  }
}

void TMovieForm::MovPrintClick() { PrintChart(c_, *chart_, this); }

// --- window life and keys ---

void TMovieForm::RemoveWindowItem() {
  // Removes the entry only if Open added one.
  if (!windowItem_) return;
  if (DetachedWindows* w = c_.Windows()) w->RemoveItem(DetachedWindowId{DetachedKind::Movie, 0}.Caption());
  windowItem_ = false;
}

void TMovieForm::closeEvent(QCloseEvent* event) {
  timer_->stop();
  // Playback stops and the model is told before the entry is removed and closed is emitted with
  // the movie's window id.
  movie_.Close();
  RemoveWindowItem();
  Render();
  emit closed(DetachedWindowId{DetachedKind::Movie, 0});
  QWidget::closeEvent(event);
}

bool TMovieForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* ke = static_cast<QKeyEvent*>(event);
  MovieKey key = MovieKey::Other;
  switch (ke->key()) {
    case Qt::Key_Left: key = MovieKey::Left; break;
    case Qt::Key_Right: key = MovieKey::Right; break;
    case Qt::Key_Space: key = MovieKey::Space; break;
    default: break;
  }
  // A key reaches the focused widget first, then its parents.
  QObject* focus = watched == this && QApplication::focusWidget() ? QApplication::focusWidget() : watched;
  const bool inList = focus == list_;
  const bool inEdit = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
  // MovieKeyButton picks a button from the key, the current button states and where focus is; a
  // picked key clicks that button and is consumed.
  switch (MovieKeyButton(key, movie_.Buttons, inEdit, inList)) {
    case MovieButton::Prev: prev_->click(); return true;
    case MovieButton::Next: next_->click(); return true;
    case MovieButton::Play: play_->click(); return true;
    case MovieButton::Pause: pause_->click(); return true;
    case MovieButton::None: break;
  }
  // The profile list takes no keys: they would move its selection.
  if (inList) return true;
  return QWidget::eventFilter(watched, event);
}
