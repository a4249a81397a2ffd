// Open, compare, refresh, dropped files and the command line of the main
// window: the road from a file name to loaded data and a filled list.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "core/analysis/AxisRules.h"
#include "app/main/LoadController.h"
#include "app/main/TSelvarForm.h"
#include "app/main/ViewSnapshot.h"
#include "app/plot/ChartView.h"
#include "app/plot/CurveController.h"
#include "app/plot/ListController.h"
#include "app/plot/ParameterPanel.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"

using namespace trendix;

namespace {

// Converts the Qt name to a standard string and asks the core's FileKind for its type.
FileType KindOf(const QString& name) { return FileKind(name.toStdString()); }

}  // namespace

QString TSelvarForm::Resolve(const QString& arg) const {
  // Relative command-line paths are taken from StartDir_; absolute ones are used as given.
  return QDir::isAbsolutePath(arg) ? arg : QDir(StartDir_).filePath(arg);
}

void TSelvarForm::SetFilePath(int n, const QString& path) {
  // Splits at the last '/': "runs/a/sel.dat" gives dir "runs/a/" and name "sel.dat". Without a
  // '/', cut is -1, so the dir is empty and the name is the whole path. n is 1 or 2.
  FilePath_[n] = path;
  const int cut = path.lastIndexOf('/');
  FileDir_[n] = path.left(cut + 1);
  FileName_[n] = path.mid(cut + 1);
  FileKind_[n] = KindOf(FileName_[n]);
}

void TSelvarForm::SetPathLabel(int n, const QString& path) {
  QLabel* label = n == 1 ? FilNam1_ : FilNam2_;
  const QString text = QString("Path%1 = ").arg(n) + path;
  label->setText(text);
  label->setToolTip(text);
  // Only the second label is shown here; hiding it is left to the callers that leave compare mode.
  if (n == 2) label->show();
}

void TSelvarForm::SetCaption() {
  // Compare titles use both file names; single-file titles use file 1's full path.
  if (CompareMode_)
    setWindowTitle(BaseTitle() + " Compare " + FileName_[1] + " .VS. " + FileName_[2]);
  else
    setWindowTitle(BaseTitle() + " " + FilePath_[1]);
}

void TSelvarForm::Open1Click() { ChooseFirstFile("open", "Open selvar"); }

void TSelvarForm::Compare1Click() { ChooseFirstFile("compare", "Open selvar #1"); }

void TSelvarForm::ChooseFirstFile(const QString& purpose, const QString& title) {
  // Nothing opens while loading or when leaving the current project is refused. The slot and
  // purpose are set before the choice because FileOpen1Accept reads them.
  if (IsLoading() || (leaveProject && !leaveProject())) return;
  OpenSlot_ = 1;
  OpenPurpose_ = purpose;
  const QString path = chooseFile(title);
  if (!path.isEmpty()) FileOpen1Accept(path);
}

// Names one file, or a compare pair when path2 is not empty, without loading anything; RefreshFile
// loads later. fileNamed_ is what lets Refresh1Click run.
void TSelvarForm::NameFiles(const QString& path1, const QString& path2) {
  CompareMode_ = !path2.isEmpty();
  SetFilePath(1, path1);
  SetPathLabel(1, path1);
  if (CompareMode_) {
    SetFilePath(2, path2);
    SetPathLabel(2, path2);
    setWindowTitle(BaseTitle() + " Compare " + path1 + " .VS. " + path2);
  } else {
    FilNam2_->hide();
    setWindowTitle(BaseTitle() + " " + path1);
  }
  OutDir_ = FileDir_[1];
  fileNamed_ = true;
}

// Runs once per chosen file. For slot 1 of a compare, it asks for file 2 and calls itself with
// OpenSlot_ 2; that call takes the else branch and starts the load, so loading begins only after
// both files are named.
void TSelvarForm::FileOpen1Accept(const QString& path) {
  const int s = OpenSlot_;
  CompareMode_ = OpenPurpose_ == "compare";
  // Graph 0 is drawn grey in compare mode and red for one file.
  Chart1_->graph(0)->setPen(QPen(CompareMode_ ? QColor(127, 127, 127) : QColor(Qt::red), 1));
  Chart1_->ResetValueAxis();
  ctx_.curves.ViewFixed = false;
  ctx_.curves.RelScale = false;
  FilNam2_->hide();
  ctx_.curves.CurveCount = 0;
  ctx_.curves.CurSlot = 0;
  options_.TauShiftOn = false;
  options_.TauShiftFile = ShiftFile::None;

  SetFilePath(s, path);
  if (s == 1) {
    OutDir_ = FileDir_[1];
    SetPathLabel(1, FilePath_[1]);
    setWindowTitle(BaseTitle() + " " + FilePath_[1]);
    fileNamed_ = true;
  } else {
    SetPathLabel(2, FilePath_[2]);
    SetCaption();
    Chart1_->SetSeriesColor(1, 0x000000);
    Chart1_->SetSeriesColor(2, 0x0000FF);
    for (int slot : {1, 2}) Chart1_->Series(slot)->setScatterStyle(QCPScatterStyle::ssNone);
  }
  UpdateCommands();
  if (CompareMode_ && s == 1) {
    OpenSlot_ = 2;
    const QString second = chooseFile("Open selvar #2");
    if (!second.isEmpty()) {
      FileOpen1Accept(second);
      return;
    }
    // No second file: file 1 stays named for a one-file refresh, nothing is loaded.
    OpenSlot_ = 1;
    CompareMode_ = false;
    ClearView();
    UpdateCommands();
    return;
  }
  RefreshFile();
  panel_->CheckListBox1()->setFocus();
}

void TSelvarForm::Refresh1Click() {
  // Needs a named file and no running load. With curves drawn, the view is snapshotted so
  // OnLoadFinished can redraw the same curves after the reload.
  if (IsLoading() || !fileNamed_) return;
  if (markProjectModified) markProjectModified();
  if (session_ && ctx_.curves.CurveCount > 0) pendingRestore_ = std::make_unique<ViewSnapshot>(TakeSnapshot());
  SetCaption();
  RefreshFile();
}

void TSelvarForm::ResetBeforeLoad() {
  // The log is cleared down to a separator line, and the progress bar starts at 0.
  ClearView();
  PositionOverlays();
  ProgressBar1_->setValue(0);
  ProgressBar1_->show();
  Memo1_->clear();
  Memo1_->appendPlainText("************************");
}

// Returns the view and curve state to empty. Graphs past the first four are removed, series 0 gets
// pen width 1 and the others 2, and every series but 0 leaves the legend.
void TSelvarForm::ClearView() {
  panel_->SortAbc()->setChecked(false);
  Panel3_->hide();
  ctx_.curves.CurveCount = 0;
  ctx_.curves.CurSlot = 0;
  ctx_.curves.LogScale = false;
  ctx_.curves.LogDecAllowed = false;
  ctx_.curves.RelScale = false;
  ctx_.curves.ViewFixed = false;
  list_->BlinkTimer().stop();
  panel_->ClearRows();
  for (int s = 0; s < Chart1_->SeriesCount(); ++s) {
    Chart1_->ClearSeries(s);
    Chart1_->Series(s)->setVisible(true);
    Chart1_->SetPenWidth(s, s == 0 ? 1 : 2);
  }
  while (Chart1_->graphCount() > 4) Chart1_->removeGraph(Chart1_->graphCount() - 1);
  for (int s = 1; s < Chart1_->SeriesCount(); ++s) Chart1_->SetSeriesInLegend(s, false);
  Chart1_->SetValueLog(false);
  Chart1_->ResetValueAxis();
  Chart1_->SetLegendVisible(false);
  ClearLoadedData();
  Chart1_->replot();
}

void TSelvarForm::RefreshFile() {
  // One load at a time: a second worker would race the first to the window.
  if (IsLoading()) return;
  ResetBeforeLoad();
  // Paths and kinds are pushed in the same order: one entry for a single file, file 1 then file 2
  // for a compare.
  RefreshConfig config;
  config.paths.push_back(FilePath_[1].toStdString());
  config.kinds.push_back(FileKind_[1]);
  if (CompareMode_) {
    config.paths.push_back(FilePath_[2].toStdString());
    config.kinds.push_back(FileKind_[2]);
  }
  config.options = options_;
  // The loader does the work; its result comes back through OnLoadFinished.
  loader_->Start(std::move(config));
  UpdateCommands();
}

void TSelvarForm::OnLoadFinished(std::shared_ptr<RefreshResult> result) {
  QStringList lines;
  for (const std::string& l : result->log) lines << QString::fromStdString(l);
  Memo1_->setPlainText(lines.join('\n'));
  options_.readMode.mode = result->readMode;
  // The snapshot is taken out at once, so it is dropped on every outcome and applied only after a
  // successful load.
  std::unique_ptr<ViewSnapshot> restore = std::move(pendingRestore_);
  if (result->cancelled) {
    ProgressBar1_->hide();
    UpdateCommands();
    emit loadFinished(false);
    return;
  }
  if (!result->Ok()) {
    if (result->code > 0) {
      // A failed compare turns compare mode off.
      OpenSlot_ = 1;
      CompareMode_ = false;
      FailLoad(result->code);
    } else {
      // A file error or a kind of file that cannot be read: nothing is
      // loaded; the files stay named so that a refresh can try again.
      ProgressBar1_->setValue(0);
      ProgressBar1_->hide();
      UpdateCommands();
      showMessage(QString::fromStdString(result->message));
    }
    emit loadFinished(false);
    return;
  }
  ApplyLoaded(*result);
  if (restore) RestoreSnapshot(*restore);
  emit loadFinished(true);
}

// Takes ownership of the session data and points the context at it; ctx_.session stays valid only
// while session_ holds that data.
void TSelvarForm::ApplyLoaded(RefreshResult& result) {
  session_ = std::move(result.data);
  ctx_.session = session_.get();
  ctx_.fileName1 = FileName_[1];
  ctx_.fileName2 = FileName_[2];
  PartIndex_ = session_->PartIndex;
  SessionData& s = *session_;
  if (s.CompareMode) {
    Chart1_->Series(1)->setName(FileName_[1]);
    Chart1_->Series(2)->setName(FileName_[2]);
  }
  ProgressBar1_->setValue(result.progressStart);
  // The list starts in alphabetical order: "Sort ABC" is ticked anew.
  panel_->SortAbc()->setChecked(true);
  // Progress moves from progressStart to progressEnd around the list rebuild.
  list_->RebuildList();
  ProgressBar1_->setValue(result.progressEnd);

  // The time axis comes from OtherTime in compare mode and from file 1's Time otherwise; an empty
  // axis leaves the range unchanged.
  const ReArray& axis = s.CompareMode ? s.OtherTime : s.File1.Time;
  if (!axis.empty()) {
    const double lo = axis.front(), hi = axis.back();
    Chart1_->SetTimeRange(lo, hi, NiceIncrement(options_.AxisDivisions, hi, lo));
  }
  ProgressBar1_->setValue(0);
  ProgressBar1_->hide();
  UpdateCommands();
  Chart1_->replot();
  panel_->CheckListBox1()->setFocus();
}

// Needs a loaded session. In compare mode only the parameter name in slot 1 is kept. Otherwise
// each slot from 1 that holds a parameter (col not negative) records its slot, name, colour and
// scale.
ViewSnapshot TSelvarForm::TakeSnapshot() const {
  ViewSnapshot snap;
  const SessionData& s = *session_;
  snap.compare = s.CompareMode;
  snap.sortAbc = panel_->SortAbc()->isChecked();
  snap.relScale = ctx_.curves.RelScale;
  snap.logScale = ctx_.curves.LogScale;
  if (s.CompareMode) {
    const int c1 = s.List.SlotPar.size() > 1 ? s.List.SlotPar[1] : -1;
    if (c1 >= 0) snap.pairName = s.Cat1.ParName[static_cast<size_t>(c1)];
    return snap;
  }
  for (size_t slot = 1; slot < s.List.SlotPar.size(); ++slot) {
    const int col = s.List.SlotPar[slot];
    if (col < 0) continue;
    snap.curves.push_back({static_cast<int>(slot), s.Cat1.ParName[static_cast<size_t>(col)],
                           Chart1_->SeriesColorOf(static_cast<int>(slot)), s.List.ParScale[static_cast<size_t>(col)]});
  }
  return snap;
}

// Curves are matched by parameter name, so after a reload rows that moved are found again and rows
// that vanished are skipped. Sort order and relative scale are restored before the curves, log
// scale after them, each only if the new data allows it.
void TSelvarForm::RestoreSnapshot(const ViewSnapshot& snap) {
  SessionData& s = *session_;
  if (panel_->SortAbc()->isEnabled() && !snap.sortAbc) {
    panel_->SortAbc()->setChecked(false);
    list_->RebuildList();
  }
  if (!s.CompareMode && s.RelAbsAllowed && snap.relScale) curves_->RelAbsClicked(true);
  // Linear search over the rows; returns -1 when the name is gone.
  auto rowOf = [&](const std::string& name) {
    for (size_t r = 0; r < s.List.RowPar1.size(); ++r)
      if (s.Cat1.ParName[static_cast<size_t>(s.List.RowPar1[r])] == name) return static_cast<int>(r);
    return -1;
  };
  if (s.CompareMode) {
    const int row = snap.pairName.empty() ? -1 : rowOf(snap.pairName);
    if (row >= 0) {
      panel_->SetRowTicked(row, true);
      list_->TickHandler(row, true);
    }
  } else {
    bool any = false;
    for (const ViewSnapshot::Curve& c : snap.curves) {
      const int row = rowOf(c.name);
      // A curve whose name is missing or whose slot no longer exists is skipped.
      if (row < 0 || c.slot >= static_cast<int>(s.List.SlotPar.size())) continue;
      s.List.ParScale[static_cast<size_t>(s.List.RowPar1[static_cast<size_t>(row)])] = c.scale;
      if (!any) {
        Chart1_->SetLegendVisible(true);
        Chart1_->SetValueAxisVisible(true);
        any = true;
      }
      // A plotting error unticks the row, shows the message and stops restoring the remaining
      // curves.
      try {
        curves_->SeriesPlot(row, c.slot, c.color);
      } catch (const std::exception& e) {
        panel_->SetRowTicked(row, false);
        showMessage(QString::fromStdString(e.what()));
        break;
      }
    }
    if (snap.logScale && ctx_.curves.LogDecAllowed && !ctx_.curves.RelScale) curves_->LogDecClicked(true);
  }
  UpdateCommands();
  // The legend is placed after a first replot, and the chart is drawn again with it in place.
  Chart1_->replot();
  Chart1_->PlaceLegend();
  Chart1_->replot();
}

void TSelvarForm::ResetForDrop() {
  ctx_.curves.CurveCount = 0;
  ctx_.curves.CurSlot = 0;
  for (int n : {1, 2}) {
    FilePath_[n].clear();
    FileName_[n].clear();
    FileDir_[n].clear();
  }
  OpenSlot_ = 1;
  ctx_.curves.RelScale = false;
}

// At most two dropped names are used, each cut to 256 characters and trimmed. They are logged
// before the project check, so a refused drop still shows them in the log.
void TSelvarForm::DropFiles(const QStringList& dropped) {
  if (IsLoading() || dropped.isEmpty()) return;
  QStringList paths;
  for (int i = 0; i < std::min<int>(2, static_cast<int>(dropped.size())); ++i)
    paths << dropped[i].left(256).trimmed();
  for (const QString& p : paths) Memo1_->appendPlainText(p);
  if (leaveProject && !leaveProject()) return;
  // One name is doubled, so equal names mean one file. Dropping the same file twice also opens it
  // alone; two different names start a compare.
  if (paths.size() == 1) paths << paths.front();
  ResetForDrop();
  if (paths[0] != paths[1]) {
    OpenPurpose_ = "compare";
    NameFiles(paths[0], paths[1]);
    RefreshFile();
    return;
  }
  OpenPurpose_ = "open";
  CompareMode_ = false;
  SetFilePath(1, paths[0]);
  // A project file goes to openProject instead of being loaded, when that callback is set.
  if (FileKind_[1] == FileType::Project && openProject) {
    setWindowTitle(BaseTitle() + " " + paths[0]);
    openProject(paths[0]);
    return;
  }
  NameFiles(paths[0]);
  RefreshFile();
}

void TSelvarForm::StartWithArguments(const QStringList& args) {
  // One argument names a file or project, two name a compare pair; any other count names nothing.
  // A missing file shows kSelvarMissing and leaves nothing new named.
  if (args.size() == 1) {
    const QString path = Resolve(args[0]);
    if (QFileInfo::exists(path)) {
      SetFilePath(1, path);
      if (FileKind_[1] == FileType::Project && openProject)
        setWindowTitle(BaseTitle() + " " + args[0]);
      else
        NameFiles(path);
    } else {
      ShowErrorCode(kSelvarMissing);
      setWindowTitle(BaseTitle() + " " + path);
    }
  } else if (args.size() == 2) {
    const QString p1 = Resolve(args[0]), p2 = Resolve(args[1]);
    if (QFileInfo::exists(p1) && QFileInfo::exists(p2)) {
      NameFiles(p1, p2);
    } else {
      ShowErrorCode(kSelvarMissing);
      // A pair with a missing file falls back from compare mode to slot 1.
      CompareMode_ = false;
      OpenSlot_ = 1;
      setWindowTitle(BaseTitle() + " " + p1);
    }
  }
  UpdateCommands();
  // Loading starts only when a file is named; otherwise a single argument is handed to
  // openProject.
  if (fileNamed_ && (args.size() == 1 || args.size() == 2))
    RefreshFile();
  else if (args.size() == 1 && openProject)
    openProject(Resolve(args[0]));
}
