#pragma once
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

#include "app/plot/PlotContext.h"
#include "core/session/Availability.h"
#include "core/session/Options.h"
#include "core/session/RefreshSession.h"
#include "core/session/SessionData.h"

class ChartView;
class CurveController;
class ListController;
class LoadController;
class ParameterPanel;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class QCustomPlot;
class TPartForm;
struct ViewSnapshot;

// The main window of the viewer.
class TSelvarForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TSelvarForm(QWidget* parent = nullptr);
  ~TSelvarForm() override;

  static QString BaseTitle() { return QStringLiteral("Trendix v1.17.5_xp"); }

  // Widgets, for the other windows and the tests.
  QCustomPlot* Chart1() const;
  ChartView* Chart() const { return Chart1_; }
  ParameterPanel* Panel() const { return panel_; }
  QListWidget* CheckListBox1() const;
  QPlainTextEdit* Memo1() const { return Memo1_; }
  QProgressBar* ProgressBar1() const { return ProgressBar1_; }
  QLabel* FilNam1() const { return FilNam1_; }
  QLabel* FilNam2() const { return FilNam2_; }
  QLabel* Panel3() const { return Panel3_; }
  QAction* OpenAction() const { return Open1_; }
  QAction* CompareAction() const { return Compare1_; }
  QAction* RefreshAction() const { return Refresh1_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QMenu* ToolsMenu() const { return toolsMenu_; }
  QMenu* SettingsMenu() const { return settingsMenu_; }
  QMenu* WindowMenu() const { return windowMenu_; }
  QMenu* HelpMenu() const { return helpMenu_; }
  QFrame* CmdPanel() const { return CmdPanel_; }

  // State, for the other windows and the tests.
  trendix::SessionData* Session() const { return session_.get(); }
  trendix::CurveState& Curves() { return ctx_.curves; }
  trendix::SessionOptions& Options() { return options_; }
  CurveController* CurveCtl() const { return curves_; }
  ListController* ListCtl() const { return list_; }
  bool CompareMode() const { return CompareMode_; }
  bool IsLoading() const;
  trendix::Availability Commands() const;
  QStringList LogLines() const;

  // Hooks the tests (and later dialogs) replace: the numbered and plain
  // warnings, the file dialog and the part chooser.
  std::function<void(const QString& text)> showMessage;
  std::function<QString(const QString& title)> chooseFile;
  std::function<int(const trendix::PartPlan& plan)> choosePart;
  // Opening a project file; until projects exist a project path loads like
  // any other file name.
  std::function<void(const QString& path)> openProject;
  // Asked before a project is left (open, compare, drop, close); false
  // keeps it. Unset while there are no projects.
  std::function<bool()> leaveProject;
  // Every change of the view (ticks, scales, sorting, refresh) runs this
  // first, so that an open project is marked modified.
  std::function<void()> markProjectModified;
  // Writes the settings file when the program ends.
  std::function<void()> saveSettings;

  // Commands.
  void Open1Click();
  void Compare1Click();
  void Refresh1Click();
  void FileOpen1Accept(const QString& path);
  void RefreshFile();
  void DropFiles(const QStringList& paths);
  // The command line: one data file, two to compare, or one project.
  void StartWithArguments(const QStringList& args);
  void ShowErrorCode(int code);
  // A detached window closed: l div 100 = 1 drops "Plot" + (l mod 100) from
  // the Window menu, 2 drops "PlotExpr" + (l mod 100), 3 drops "MovieForm".
  void DetachedWindowClosed(int l);
  void FailLoad(int code);

 signals:
  void loadFinished(bool ok);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLayout();
  void BuildMenus();
  void UpdateCommands();
  void ResetBeforeLoad();
  // Empties the list and the chart and releases the loaded data.
  void ClearView();
  void ClearLoadedData();
  void OnLoadFinished(std::shared_ptr<trendix::RefreshResult> result);
  void ApplyLoaded(trendix::RefreshResult& result);
  void ShowProgress(int position);
  void SetPathLabel(int n, const QString& path);
  void ChooseFirstFile(const QString& purpose, const QString& title);
  // Names the file (or the two files of a compare) that "Refresh" loads:
  // paths, labels, caption and the save directory.
  void NameFiles(const QString& path1, const QString& path2 = QString());
  void SetFilePath(int n, const QString& path);
  QString Resolve(const QString& arg) const;
  void ResetForDrop();
  void SetCaption();
  ViewSnapshot TakeSnapshot() const;
  void RestoreSnapshot(const ViewSnapshot& snap);
  void PositionOverlays();

  // Widgets.
  ParameterPanel* panel_ = nullptr;
  QPlainTextEdit* Memo1_ = nullptr;
  ChartView* Chart1_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  QLabel* FilNam1_ = nullptr;
  QLabel* FilNam2_ = nullptr;
  QLabel* Panel3_ = nullptr;
  QFrame* CmdPanel_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* Open1_ = nullptr;
  QAction* Compare1_ = nullptr;
  QAction* Refresh1_ = nullptr;
  QAction* Exit1_ = nullptr;
  QToolButton* OpenBtn_ = nullptr;
  TPartForm* PartForm_ = nullptr;

  // Controllers.
  LoadController* loader_ = nullptr;
  CurveController* curves_ = nullptr;
  ListController* list_ = nullptr;

  // State.
  trendix::SessionOptions options_;
  std::unique_ptr<trendix::SessionData> session_;
  PlotContext ctx_;
  QString FilePath_[3], FileName_[3], FileDir_[3];
  trendix::FileType FileKind_[3] = {};
  int OpenSlot_ = 1;
  QString OpenPurpose_;
  bool CompareMode_ = false;
  bool fileNamed_ = false;  // "Refresh" has files to load
  QString StartDir_, OutDir_;
  int PartIndex_ = -1;
  int progressStart_ = 0, progressEnd_ = 100;
  std::unique_ptr<ViewSnapshot> pendingRestore_;
};
