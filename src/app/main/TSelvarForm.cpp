#include "app/main/TSelvarForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/main/LoadController.h"
#include "app/main/TPartForm.h"
#include "app/main/ViewSnapshot.h"
#include "app/plot/ChartView.h"
#include "app/plot/CurveController.h"
#include "app/plot/ListController.h"
#include "app/plot/ParameterPanel.h"
#include "core/results/ErrorCodes.h"

using namespace trendix;

namespace {

// Shows a menu's button only while the menu holds an item, so that menus
// whose commands are not there yet stay out of sight.
class MenuButtonSync : public QObject {
 public:
  MenuButtonSync(QMenu* menu, QAction* buttonAction) : QObject(menu), menu_(menu), button_(buttonAction) {
    menu->installEventFilter(this);
    Sync();
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionRemoved) Sync();
    return false;
  }
  void Sync() { button_->setVisible(!menu_->actions().isEmpty()); }

 private:
  QMenu* menu_;
  QAction* button_;
};

}  // namespace

TSelvarForm::TSelvarForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("SelvarForm");
  StartDir_ = QDir::currentPath();
  BuildLayout();
  BuildMenus();

  PartForm_ = new TPartForm(this);
  loader_ = new LoadController(this);
  loader_->partChooser = [this](const PartPlan& plan) {
    if (choosePart) return choosePart(plan);
    PartForm_->SetParts(plan);
    PartForm_->exec();
    return PartForm_->PartIndex();
  };
  connect(loader_, &LoadController::progress, this, &TSelvarForm::ShowProgress);
  connect(loader_, &LoadController::finished, this, &TSelvarForm::OnLoadFinished);

  ctx_.options = &options_;
  ctx_.chart = Chart1_;
  ctx_.panel = panel_;
  ctx_.panel3 = Panel3_;
  curves_ = new CurveController(ctx_, this);
  list_ = new ListController(ctx_, *curves_, this);
  connect(panel_, &ParameterPanel::rowTicked, list_, &ListController::TickHandler);
  connect(panel_, &ParameterPanel::rowClicked, list_, &ListController::RowClicked);
  connect(panel_, &ParameterPanel::rowDoubleClicked, list_, &ListController::RowDoubleClicked);
  connect(panel_, &ParameterPanel::enterPressed, list_, &ListController::EnterPressed);
  connect(panel_, &ParameterPanel::rowPressed, list_,
          [this](int row, Qt::MouseButton b, const QPoint&) { list_->RowPressed(row, b); });
  connect(panel_, &ParameterPanel::findChanged, list_, &ListController::FindChanged);
  connect(panel_, &ParameterPanel::findEntered, list_, &ListController::FindEntered);
  connect(panel_, &ParameterPanel::sortClicked, list_, [this](bool) { list_->RebuildList(); });
  connect(panel_, &ParameterPanel::uncheckAllClicked, list_, &ListController::UncheckAll);
  connect(panel_, &ParameterPanel::relAbsClicked, this, [this](bool on) {
    try {
      curves_->RelAbsClicked(on);
    } catch (const std::exception& e) {
      // A column read on demand failed (the file changed under us).
      showMessage(QString::fromStdString(e.what()));
    }
    if (markProjectModified) markProjectModified();
    Chart1_->replot();
    UpdateCommands();
  });
  connect(panel_, &ParameterPanel::logDecClicked, this, [this](bool on) {
    if (markProjectModified) markProjectModified();
    curves_->LogDecClicked(on);
    Chart1_->replot();
    UpdateCommands();
  });
  connect(list_, &ListController::viewChanged, this, [this] {
    if (markProjectModified) markProjectModified();
    UpdateCommands();
  });
  connect(list_, &ListController::columnError, this, [this](const QString& text) { showMessage(text); });

  showMessage = [this](const QString& text) { QMessageBox::warning(this, "Warning", text); };
  chooseFile = [this](const QString& title) {
    QFileDialog dialog(this, title, OutDir_.isEmpty() ? StartDir_ : OutDir_);
    dialog.setNameFilters({"All (*)", "*.res (*.res)"});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile("selvar");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
  };

  setAcceptDrops(true);
  setWindowTitle(BaseTitle());
  resize(1230, 878);
  UpdateCommands();
}

TSelvarForm::~TSelvarForm() { loader_->CancelAndWait(); }

QCustomPlot* TSelvarForm::Chart1() const { return Chart1_; }

QListWidget* TSelvarForm::CheckListBox1() const { return panel_->CheckListBox1(); }

void TSelvarForm::BuildLayout() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->setSpacing(2);
  auto* split = new QSplitter(Qt::Horizontal, central);

  auto* left = new QSplitter(Qt::Vertical, split);
  panel_ = new ParameterPanel(left);
  Memo1_ = new QPlainTextEdit(left);
  Memo1_->setObjectName("Memo1");
  Memo1_->setReadOnly(true);
  Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(12);
  Memo1_->setFont(mono);
  left->addWidget(panel_);
  left->addWidget(Memo1_);
  left->setStretchFactor(0, 3);
  left->setStretchFactor(1, 2);
  left->setSizes({520, 260});

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(2);
  Panel3_ = new QLabel(right);
  Panel3_->setObjectName("Panel3");
  Panel3_->setAlignment(Qt::AlignCenter);
  QFont bold = Panel3_->font();
  bold.setBold(true);
  Panel3_->setFont(bold);
  Panel3_->hide();
  rightLayout->addWidget(Panel3_);
  Chart1_ = new ChartView(right);
  rightLayout->addWidget(Chart1_, 1);
  auto* labels = new QHBoxLayout;
  FilNam1_ = new QLabel(right);
  FilNam1_->setObjectName("FilNam1");
  FilNam2_ = new QLabel(right);
  FilNam2_->setObjectName("FilNam2");
  for (QLabel* l : {FilNam1_, FilNam2_}) {
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  FilNam2_->hide();
  labels->addWidget(FilNam1_, 1);
  labels->addWidget(FilNam2_, 1);
  rightLayout->addLayout(labels);

  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({340, 890});
  outer->addWidget(split, 1);

  // The command console comes later; its panel sits collapsed and disabled.
  CmdPanel_ = new QFrame(central);
  CmdPanel_->setObjectName("CmdPanel");
  CmdPanel_->setFrameShape(QFrame::StyledPanel);
  CmdPanel_->setFixedHeight(14);
  CmdPanel_->setEnabled(false);
  outer->addWidget(CmdPanel_);
  setCentralWidget(central);

  ProgressBar1_ = new QProgressBar(Chart1_);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);
  ProgressBar1_->setTextVisible(false);
  ProgressBar1_->hide();
}

void TSelvarForm::BuildMenus() {
  QToolBar* bar = addToolBar("Main");
  bar->setObjectName("ToolBar1");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto addMenu = [&](const QString& title, QMenu*& menu) {
    menu = new QMenu(title, this);
    auto* button = new QToolButton(bar);
    button->setText(title);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* holder = bar->addWidget(button);
    new MenuButtonSync(menu, holder);
  };
  addMenu("File", fileMenu_);
  addMenu("Tools", toolsMenu_);
  addMenu("Settings", settingsMenu_);
  addMenu("Window", windowMenu_);
  addMenu("Help", helpMenu_);
  bar->addSeparator();

  Open1_ = new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton), "Open file...", this);
  Open1_->setShortcut(QKeySequence("Ctrl+O"));
  Compare1_ = new QAction("Compare...", this);
  Compare1_->setShortcut(QKeySequence("Ctrl+R"));
  Refresh1_ = new QAction(style()->standardIcon(QStyle::SP_BrowserReload), "Refresh", this);
  Refresh1_->setShortcut(QKeySequence(Qt::Key_F5));
  Exit1_ = new QAction("Exit", this);
  Exit1_->setShortcut(QKeySequence("Ctrl+Q"));
  for (QAction* a : {Open1_, Compare1_, Refresh1_, Exit1_}) addAction(a);  // shortcuts work without the menu open
  fileMenu_->addAction(Open1_);
  fileMenu_->addAction(Compare1_);
  fileMenu_->addAction(Refresh1_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(Exit1_);

  OpenBtn_ = new QToolButton(bar);
  OpenBtn_->setObjectName("OpenBtn");
  OpenBtn_->setIcon(Open1_->icon());
  OpenBtn_->setToolTip("Open file");
  bar->addWidget(OpenBtn_);

  connect(Open1_, &QAction::triggered, this, &TSelvarForm::Open1Click);
  connect(OpenBtn_, &QToolButton::clicked, this, &TSelvarForm::Open1Click);
  connect(Compare1_, &QAction::triggered, this, &TSelvarForm::Compare1Click);
  connect(Refresh1_, &QAction::triggered, this, &TSelvarForm::Refresh1Click);
  connect(Exit1_, &QAction::triggered, this, &QWidget::close);
}

bool TSelvarForm::IsLoading() const { return loader_->Busy(); }

Availability TSelvarForm::Commands() const {
  AvailabilityState st;
  st.fileNamed = fileNamed_;
  st.loading = loader_->Busy();
  st.loaded = session_ != nullptr;
  if (session_) {
    st.compareMode = session_->CompareMode;
    st.sameTime = session_->SameTime;
    st.convertAllowed = session_->ConvertAllowed;
    st.movieAllowed = session_->MovieAllowed;
    st.sortAllowed = session_->SortAllowed;
    st.relAbsAllowed = session_->RelAbsAllowed;
  }
  st.curveCount = ctx_.curves.CurveCount;
  st.logDecAllowed = ctx_.curves.LogDecAllowed;
  st.relScale = ctx_.curves.RelScale;
  st.logScale = ctx_.curves.LogScale;
  return CommandAvailability(st);
}

void TSelvarForm::UpdateCommands() {
  const Availability a = Commands();
  const bool busy = loader_->Busy();
  Open1_->setEnabled(!busy);
  OpenBtn_->setEnabled(!busy);
  Compare1_->setEnabled(!busy);
  Refresh1_->setEnabled(a.Refresh);
  panel_->Edit1()->setEnabled(a.Search);
  panel_->SortAbc()->setEnabled(a.SortAbc);
  panel_->RelAbs()->setEnabled(a.RelAbs);
  panel_->LogDec()->setEnabled(a.LogDec);
  panel_->UnCheckAll()->setEnabled(a.UnCheckAll);
  panel_->CheckListBox1()->setEnabled(!busy);
  panel_->RelAbs()->setChecked(ctx_.curves.RelScale);
  panel_->LogDec()->setChecked(ctx_.curves.LogScale);
  CmdPanel_->setEnabled(a.CmdPanel);
}

void TSelvarForm::DetachedWindowClosed(int l) {
  QString caption;
  switch (l / 100) {
    case 1: caption = QString("Plot%1").arg(l % 100); break;
    case 2: caption = QString("PlotExpr%1").arg(l % 100); break;
    case 3: caption = "MovieForm"; break;
    default: return;
  }
  for (QAction* a : windowMenu_->actions())
    if (a->text() == caption) {
      windowMenu_->removeAction(a);
      a->deleteLater();
      return;
    }
}

QStringList TSelvarForm::LogLines() const { return Memo1_->toPlainText().split('\n'); }

void TSelvarForm::ShowErrorCode(int code) {
  QString text = QString::fromStdString(ErrorText(code));
  if (text.isEmpty()) text = QString("Error %1").arg(code);
  showMessage(text);
}

void TSelvarForm::FailLoad(int code) {
  ProgressBar1_->setValue(0);
  ProgressBar1_->hide();
  fileNamed_ = false;
  setWindowTitle(BaseTitle());
  ClearLoadedData();
  for (QLabel* l : {FilNam1_, FilNam2_}) {
    l->clear();
    l->setToolTip(QString());
  }
  FilNam2_->hide();
  UpdateCommands();
  ShowErrorCode(code);
}

void TSelvarForm::ClearLoadedData() {
  ctx_.session = nullptr;
  session_.reset();
  ctx_.curves.CurveCount = 0;
  ctx_.curves.CurSlot = 0;
}

void TSelvarForm::ShowProgress(int position) {
  if (!ProgressBar1_->isVisible()) return;
  ProgressBar1_->setValue(position);
}

void TSelvarForm::PositionOverlays() {
  const QRect r = Chart1_->rect();
  ProgressBar1_->setGeometry(8, r.height() - 36, std::max(50, r.width() - 16), 18);
  Chart1_->PlaceLegend();
}

void TSelvarForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PositionOverlays();
}

void TSelvarForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !IsLoading()) event->acceptProposedAction();
}

void TSelvarForm::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  DropFiles(paths);
}

void TSelvarForm::closeEvent(QCloseEvent* event) {
  if (leaveProject && !leaveProject()) {
    event->ignore();
    return;
  }
  loader_->CancelAndWait();
  ClearLoadedData();
  if (saveSettings) saveSettings();
  event->accept();
}
