/*
 * Builds the viewer's main window and connects it to the shared AppContext and to the command
 * objects that do the work. The constructor creates the context first, then the layout and menus,
 * then the commands that need those widgets. Wire connects user actions to the commands, and the
 * context's signals to Render, ShowBusy, ShowProgress and the log pane. Render and UpdateCommands
 * only copy state from the view model and Availability into widgets. Closing stops work and the
 * loader before the loaded data is cleared.
 */
#include "app/main/TSelvarForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main/AppContext.h"
#include "app/main/FileCommands.h"
#include "app/analysis/ConsolePanel.h"
#include "app/main/FollowCommands.h"
#include "app/plot/DetachedWindows.h"
#include "app/main/LoadController.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"
#include "app/analysis/AnalysisCommands.h"
#include "app/analysis/MovieCommands.h"
#include "app/output/DataCommands.h"
#include "app/output/ImageCommands.h"
#include "app/output/ListPopup.h"
#include "app/output/PrintCommands.h"
#include "app/output/SaveFlow.h"
#include "app/output/ScriptCommands.h"
#include "app/plot/ChartCommands.h"
#include "app/plot/ChartView.h"
#include "app/plot/TValForm.h"
#include "app/plot/CurveCommands.h"
#include "app/output/ProjectCommands.h"
#include "app/output/SettingsCommands.h"
#include "app/output/ToolCommands.h"
#include "app/plot/ParameterPanel.h"

using namespace trendix;

namespace {

// Shows a menu's button only while the menu holds an item, so that menus
// whose commands are not there yet stay out of sight.
class MenuButtonSync : public QObject {
 public:
  // Parented to the menu, so the filter lives exactly as long as the menu; the first Sync hides
  // the button of a menu that starts empty.
  MenuButtonSync(QMenu* menu, QAction* buttonAction) : QObject(menu), menu_(menu), button_(buttonAction) {
    menu->installEventFilter(this);
    Sync();
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionRemoved) Sync();
    // Returning false lets the menu go on handling the event as usual.
    return false;
  }
  void Sync() { button_->setVisible(!menu_->actions().isEmpty()); }

 private:
  QMenu* menu_;
  QAction* button_;
};

}  // namespace

TSelvarForm::TSelvarForm(std::unique_ptr<Prompts> prompts, QWidget* parent) : QMainWindow(parent) {
  setObjectName("SelvarForm");
  // When the caller gives no prompts, dialogs parented to this window answer the questions.
  if (!prompts) prompts = std::make_unique<DialogPrompts>(this);
  context_ = new AppContext(std::move(prompts), this);
  context_->SetDialogParent(this);
  files_ = new FileCommands(*context_, this);
  curves_ = new CurveCommands(*context_, this);
  // BuildLayout and BuildMenus must come first: FollowCommands' status connection needs
  // followLabel_, and DetachedWindows needs windowMenu_; both are null before this.
  BuildLayout();
  BuildMenus();
  follow_ = new FollowCommands(*context_, *files_, this);
  windows_ = new DetachedWindows(*context_, windowMenu_, this, this);
  context_->SetWindows(windows_);
  // The lambda reads the model's current marker index on each call rather than a value copied now.
  cmdPanel_->markerIndex = [this] { return context_->Model().marker.pos.idx1; };
  context_->collapseConsole = [this] { cmdPanel_->Collapse(); };
  // An empty status text hides the label, so it takes no room in the path row.
  connect(follow_, &FollowCommands::statusChanged, followLabel_, [this](const QString& text) {
    followLabel_->setText(text);
    followLabel_->setVisible(!text.isEmpty());
  });
  chartCmds_ = new ChartCommands(*context_, chart_, this);
  // Wire connects chartCmds_'s value list, so ChartCommands must already exist.
  Wire();
  // Save flow, data export, analysis commands and the list's popup.
  auto* saveFlow = new SaveFlow(*context_, this);
  // The flow is handed to the context before the commands that take it are created.
  context_->SetSaveFlow(saveFlow);
  new DataCommands(*context_, *saveFlow, this);
  new AnalysisCommands(*context_, this);
  new ImageCommands(*context_, *saveFlow, *chart_, this);
  new PrintCommands(*context_, *chart_, this);
  new ListPopup(*context_, *panel_, this);
  // Projects save through the flow; settings come with "Options..." and "Defauts...".
  projects_ = new ProjectCommands(*context_, *files_, this);
  settings_ = new SettingsCommands(*context_, this);
  // Projects keep a pointer to the settings owned by settings_, so SettingsCommands is created
  // first.
  projects_->SetSettings(&settings_->Settings());
  new MovieCommands(*context_, this);  // "Movie..." (Tools)
  new ScriptCommands(*context_, *saveFlow, this);  // Export to Python, Prepare GRF...
  // Help, About and the programs started outside (after "Options...", which "Run" may open).
  new ToolCommands(*context_, this);
  setAcceptDrops(true);
  setWindowTitle(BaseTitle());
  setMinimumSize(846, 590);
  resize(1230, 878);
  // An empty change paints the initial state from the model and sets the command states through
  // UpdateCommands.
  Render({});
}

// The load is cancelled and waited for before the members it reports to are destroyed.
TSelvarForm::~TSelvarForm() { context_->Loader().CancelAndWait(); }

void TSelvarForm::BuildLayout() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->setSpacing(2);
  auto* split = new QSplitter(Qt::Horizontal, central);
  split->setObjectName("MainSplitter");  // its left width is kept in the settings

  // Visible handles: both splitters can be dragged.
  const QString handles = QStringLiteral("QSplitter::handle { background: #c8c8c8; }");
  split->setStyleSheet(handles);
  split->setHandleWidth(5);
  // The left side splits vertically: the parameter list above, the read-only log below.
  auto* left = new QSplitter(Qt::Vertical, split);
  panel_ = new ParameterPanel(context_->Model(), left);
  logPane_ = new QPlainTextEdit(left);
  logPane_->setObjectName("Memo1");
  logPane_->setReadOnly(true);
  logPane_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(12);
  logPane_->setFont(mono);
  left->addWidget(panel_);
  left->addWidget(logPane_);
  // The list gets most of the height: at 800x600 it still shows 15 rows.
  left->setStretchFactor(0, 4);
  left->setStretchFactor(1, 1);
  // The list starts at 620 and the log at 160; the 4:1 stretch factors then share later changes in
  // height.
  left->setSizes({620, 160});
  logPane_->setMinimumHeight(60);

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(2);
  criteriaLabel_ = new QLabel(right);
  criteriaLabel_->setObjectName("Panel3");
  criteriaLabel_->setAlignment(Qt::AlignCenter);
  QFont bold = criteriaLabel_->font();
  bold.setBold(true);
  criteriaLabel_->setFont(bold);
  // Stays hidden until Render finds a non-empty CriteriaLine.
  criteriaLabel_->hide();
  rightLayout->addWidget(criteriaLabel_);
  chart_ = new ChartView(right);
  rightLayout->addWidget(chart_, 1);
  auto* labels = new QHBoxLayout;
  pathLabel1_ = new QLabel(right);
  pathLabel1_->setObjectName("FilNam1");
  pathLabel2_ = new QLabel(right);
  pathLabel2_->setObjectName("FilNam2");
  for (QLabel* l : {pathLabel1_, pathLabel2_}) {
    // An ignored horizontal policy lets a long path be cut off rather than widen the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  // Render shows the second path only when the model's PathLabel2Shown is set.
  pathLabel2_->hide();
  followLabel_ = new QLabel(right);
  followLabel_->setObjectName("FollowStatus");
  followLabel_->hide();
  labels->addWidget(pathLabel1_, 1);
  labels->addWidget(pathLabel2_, 1);
  labels->addWidget(followLabel_);
  rightLayout->addLayout(labels);

  // Progress of long work under the chart, where it covers no axis title,
  // with the phase and a Cancel (Esc does the same).
  progressStrip_ = new QWidget(right);
  progressStrip_->setObjectName("ProgressStrip");
  auto* strip = new QHBoxLayout(progressStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  progressBar_ = new QProgressBar(progressStrip_);
  progressBar_->setObjectName("ProgressBar1");
  // The range matches the 0 to 100 positions that ShowProgress receives.
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setFormat("%p%");
  progressLabel_ = new QLabel(progressStrip_);
  progressLabel_->setObjectName("ProgressPhase");
  progressLabel_->setMinimumWidth(220);
  cancelButton_ = new QPushButton("Cancel", progressStrip_);
  cancelButton_->setObjectName("CancelButton");
  strip->addWidget(progressBar_, 1);
  strip->addWidget(progressLabel_);
  strip->addWidget(cancelButton_);
  // ShowBusy shows the strip only while a load or a task runs.
  progressStrip_->hide();
  rightLayout->addWidget(progressStrip_);

  split->addWidget(left);
  split->addWidget(right);
  // The left panel follows the window's width a little; the chart takes the rest.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 3);
  // The starting widths, 340 and 890, add up to the initial window width of 1230.
  split->setSizes({340, 890});
  outer->addWidget(split, 1);

  // The command console: collapsed to its expand button until asked for.
  cmdPanel_ = new ConsolePanel(*context_, central);
  // Disabled until UpdateCommands finds CmdPanel available.
  cmdPanel_->setEnabled(false);
  outer->addWidget(cmdPanel_);
  setCentralWidget(central);
}

void TSelvarForm::BuildMenus() {
  QToolBar* bar = addToolBar("Main");
  bar->setObjectName("ToolBar1");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  context_->SetToolBar(bar);
  // Each menu gets a text-only tool button that opens it on press, with an object name such as
  // "FileMenu". The bar's QAction holding the button is what MenuButtonSync hides. The menu is
  // also registered with the context by title, so other command objects can fill it.
  auto addMenu = [&](const QString& title, QMenu*& menu) {
    menu = new QMenu(title, this);
    menu->setObjectName(title + "Menu");
    auto* button = new QToolButton(bar);
    button->setText(title);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* holder = bar->addWidget(button);
    new MenuButtonSync(menu, holder);
    context_->AddMenu(title, menu);
  };
  addMenu("File", fileMenu_);
  addMenu("Tools", toolsMenu_);
  addMenu("Settings", settingsMenu_);
  addMenu("Window", windowMenu_);
  addMenu("Help", helpMenu_);
  bar->addSeparator();

  auto action = [&](const QString& name, const QString& text, const QKeySequence& key, const QIcon& icon = {}) {
    auto* a = new QAction(icon, text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    addAction(a);  // shortcuts work without the menu open
    // Registered by name so that other command objects can reach the action through the context.
    context_->AddAction(name, a);
    return a;
  };
  openAction_ = action("Open1", "Open file...", QKeySequence("Ctrl+O"), style()->standardIcon(QStyle::SP_DialogOpenButton));
  compareAction_ = action("Compare1", "Compare...", QKeySequence("Ctrl+R"));
  refreshAction_ = action("Refresh1", "Refresh", QKeySequence(Qt::Key_F5), style()->standardIcon(QStyle::SP_BrowserReload));
  exitAction_ = action("Exit1", "Exit", QKeySequence("Ctrl+Q"));
  fileMenu_->addAction(openAction_);
  fileMenu_->addAction(compareAction_);
  fileMenu_->addAction(refreshAction_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(exitAction_);

  differenceAction_ = action("Difference", "Difference of the pair", QKeySequence("Ctrl+D"));
  differenceAction_->setCheckable(true);
  differenceAction_->setToolTip("Draw run 2 - run 1 of the shown pair on a right-hand axis");
  pairOnSelectAction_ = action("PairOnSelect", "Show the pair on selection", QKeySequence());
  pairOnSelectAction_->setCheckable(true);
  toolsMenu_->addAction(differenceAction_);
  settingsMenu_->addAction(pairOnSelectAction_);

  // Keys of the list: Ctrl+U unticks every curve, Ctrl+F goes to the find field.
  QAction* uncheckKey = action("UnCheckAllKey", "UnCheckAll", QKeySequence("Ctrl+U"));
  // The key does nothing while loading, when UnCheckAll is unavailable, or when no curve is drawn.
  connect(uncheckKey, &QAction::triggered, this, [this] {
    if (!context_->Busy() && context_->Commands().UnCheckAll && context_->Model().curves.CurveCount > 0)
      curves_->UncheckAll();
  });
  QAction* findKey = action("FindKey", "Find", QKeySequence("Ctrl+F"));
  connect(findKey, &QAction::triggered, this, [this] {
    // The find field is looked up in the panel by object name; if it is missing or disabled, the
    // key is ignored.
    QWidget* find = panel_->findChild<QWidget*>("Edit1");
    if (find && find->isEnabled()) find->setFocus();
  });

  // A second open control on the bar; Wire connects it to the same Open1Click as the menu item.
  openButton_ = new QToolButton(bar);
  openButton_->setObjectName("OpenBtn");
  openButton_->setIcon(openAction_->icon());
  openButton_->setToolTip("Open file");
  bar->addWidget(openButton_);
}

void TSelvarForm::Wire() {
  AppContext& c = *context_;
  connect(openAction_, &QAction::triggered, files_, &FileCommands::Open1Click);
  connect(openButton_, &QToolButton::clicked, files_, &FileCommands::Open1Click);
  connect(compareAction_, &QAction::triggered, files_, &FileCommands::Compare1Click);
  connect(refreshAction_, &QAction::triggered, files_, &FileCommands::Refresh1Click);
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  connect(differenceAction_, &QAction::toggled, curves_, &CurveCommands::DifferenceClicked);
  connect(pairOnSelectAction_, &QAction::toggled, this, [this](bool on) { context_->Options().ShowPairOnSelect = on; });
  // The button cancels both the load and the task runner, whichever is active.
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    context_->Loader().Cancel();
    context_->Tasks().Cancel();
  });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc cancels only what runs: the loader while busy, the task runner while working.
  connect(esc, &QShortcut::activated, this, [this] {
    if (context_->Busy()) context_->Loader().Cancel();
    if (context_->Working()) context_->Tasks().Cancel();
  });

  connect(panel_, &ParameterPanel::rowTicked, curves_, &CurveCommands::TickRow);
  connect(panel_, &ParameterPanel::rowClicked, curves_, &CurveCommands::RowClicked);
  connect(panel_, &ParameterPanel::rowDoubleClicked, curves_, &CurveCommands::RowDoubleClicked);
  connect(panel_, &ParameterPanel::rowSelected, curves_, &CurveCommands::RowSelected);
  connect(panel_, &ParameterPanel::enterPressed, curves_, &CurveCommands::EnterPressed);
  connect(panel_, &ParameterPanel::rowPressed, curves_,
          [this](int row, Qt::MouseButton b, const QPoint&) { curves_->RowPressed(row, b); });
  connect(panel_, &ParameterPanel::sortClicked, curves_, &CurveCommands::SortClicked);
  connect(panel_, &ParameterPanel::uncheckAllClicked, curves_, &CurveCommands::UncheckAll);
  connect(panel_, &ParameterPanel::relAbsClicked, curves_, &CurveCommands::RelAbsClicked);
  connect(panel_, &ParameterPanel::logDecClicked, curves_, &CurveCommands::LogDecClicked);
  connect(chartCmds_->ValueList(), &TValForm::blinkSlot, curves_, &CurveCommands::BlinkSlot);

  // Every model change repaints through Render, which also refreshes the command states.
  connect(&c, &AppContext::changed, this, &TSelvarForm::Render);
  connect(&c, &AppContext::busyChanged, this, &TSelvarForm::ShowBusy);
  connect(&c, &AppContext::progress, this, &TSelvarForm::ShowProgress);
  // The whole log is rewritten from the context on each change, not appended.
  connect(&c, &AppContext::logChanged, this, [this] { logPane_->setPlainText(context_->Log().join('\n')); });
  connect(&c, &AppContext::loadFinished, this, [this](bool ok) {
    // After a successful load the parameter list takes the focus; either way the result is passed
    // on through the window's own loadFinished.
    if (ok) panel_->findChild<QWidget*>("CheckListBox1")->setFocus();
    emit loadFinished(ok);
  });
}

void TSelvarForm::Render(const ViewChange& change) {
  const ViewModel& m = context_->Model();
  // Chart and panel get the same change; the labels, title and criteria line are then set from the
  // model as a whole.
  chart_->Render(m, change);
  panel_->Render(change);
  const RunFiles& f = m.files;
  setWindowTitle(BaseTitle() + QString::fromStdString(f.Caption));
  // PathLabel is indexed by run number, 1 and 2, not from 0.
  for (int n : {1, 2}) {
    QLabel* l = n == 1 ? pathLabel1_ : pathLabel2_;
    const QString text = QString::fromStdString(f.PathLabel[n]);
    l->setText(text);
    l->setToolTip(text);
  }
  pathLabel2_->setVisible(f.PathLabel2Shown);
  criteriaLabel_->setText(QString::fromStdString(m.CriteriaLine));
  criteriaLabel_->setVisible(!m.CriteriaLine.empty());
  UpdateCommands();
}

void TSelvarForm::UpdateCommands() {
  // Open and Compare depend only on whether a load runs; the other commands follow Availability.
  // The panel's last flag allows list commands only when neither a load nor a task runs.
  const Availability a = context_->Commands();
  const bool busy = context_->Busy();
  openAction_->setEnabled(!busy);
  openButton_->setEnabled(!busy);
  compareAction_->setEnabled(!busy);
  refreshAction_->setEnabled(a.Refresh);
  panel_->SetEnabledCommands(a.Search, a.SortAbc, a.RelAbs, a.LogDec, a.UnCheckAll, !busy && !context_->Working());
  const ViewModel& m = context_->Model();
  panel_->SetSwitches(m.SortAbc, m.axes.RelScale, m.axes.LogScale);
  cmdPanel_->setEnabled(a.CmdPanel);
  // Difference needs a session in compare mode and no load running.
  const bool compare = m.Session() && m.Session()->CompareMode;
  differenceAction_->setEnabled(!busy && compare);
  // Keeps the check mark in step with the options, which may change without this action.
  pairOnSelectAction_->setChecked(m.options.ShowPairOnSelect);
}

// The signal's argument is replaced: the strip shows for a load or a task. While a task works, its
// caption is the phase text. While only loading, the size of file 1 (plus file 2 in compare mode)
// is read once here for ShowProgress's text.
void TSelvarForm::ShowBusy(bool busy) {
  progressBar_->setValue(0);
  busy = context_->Busy() || context_->Working();
  if (busy && context_->Working()) {
    progressLabel_->setText(context_->Tasks().Caption());
  } else if (busy) {
    const RunFiles& f = context_->Model().files;
    loadBytes_ = QFileInfo(QString::fromStdString(f.FilePath[1])).size();
    if (f.CompareMode) loadBytes_ += QFileInfo(QString::fromStdString(f.FilePath[2])).size();
    ShowProgress(0);
  }
  progressStrip_->setVisible(busy);
  UpdateCommands();
}

void TSelvarForm::ShowProgress(int position) {
  progressBar_->setValue(position);
  if (context_->Working()) return;  // the work's caption stays
  // The reading stage ends at 40 % (one file) or 60 % (two); the list follows.
  const int readEnd = context_->Model().files.CompareMode ? 60 : 40;
  auto size = [](double bytes) {
    // Sizes of 1e9 bytes or more are shown in GB, smaller ones in MB, each with one decimal and
    // with decimal units.
    return bytes >= 1e9 ? QString::number(bytes / 1e9, 'f', 1) + " GB" : QString::number(bytes / 1e6, 'f', 1) + " MB";
  };
  if (position < readEnd)
    progressLabel_->setText("Reading " + size(double(loadBytes_) * position / readEnd) + " of " + size(double(loadBytes_)));
  else
    progressLabel_->setText("Building the parameter list");
}

void TSelvarForm::DetachedWindowClosed(const DetachedWindowId& id) { windows_->RemoveItem(id.Caption()); }

void TSelvarForm::PositionOverlays() { chart_->PlaceLegend(); }

void TSelvarForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The legend's place depends on the chart's size, so it is set again after every resize.
  PositionOverlays();
}

void TSelvarForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted, and only while no load runs.
  if (event->mimeData()->hasUrls() && !context_->Busy()) event->acceptProposedAction();
}

// Only local files are passed on; a drop of nothing but remote URLs is neither accepted nor acted
// on.
void TSelvarForm::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  files_->DropFiles(paths);
}

void TSelvarForm::closeEvent(QCloseEvent* event) {
  // If the current project refuses to be left, the close is cancelled and the window stays.
  if (context_->leaveProject && !context_->leaveProject()) {
    event->ignore();
    return;
  }
  // Work and the load are stopped and waited for before the loaded data is cleared, so the data is
  // not cleared under a running load; settings are saved last.
  context_->StopWork();
  context_->Loader().CancelAndWait();
  context_->Model().ClearLoadedData();
  cmdPanel_->Collapse();  // the window size is kept without the console's
  if (context_->saveSettings) context_->saveSettings();
  event->accept();
}
