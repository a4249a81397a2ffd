#pragma once
#include <QMainWindow>

#include <memory>

#include "app/main/DetachedWindowId.h"
#include "app/main/Prompts.h"

namespace trendix {
struct ViewChange;
}

class AppContext;
class ChartCommands;
class ChartView;
class CurveCommands;
class FileCommands;
class FollowCommands;
class ConsolePanel;
class DetachedWindows;
class ParameterPanel;
class ProjectCommands;
class SettingsCommands;
class Prompts;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The main window of the viewer: its layout, menus and the wiring from
// user events to the commands and from the context's changes to the views.
// It holds no rules: what is loaded and drawn lives in the view model.
class TSelvarForm : public QMainWindow {
  Q_OBJECT
 public:
  // `prompts` answers the window's questions; null uses the dialogs.
  explicit TSelvarForm(std::unique_ptr<Prompts> prompts = nullptr, QWidget* parent = nullptr);
  ~TSelvarForm() override;

  static QString BaseTitle() { return QStringLiteral("Trendix v1.17.5_xp"); }

  AppContext& Context() const { return *context_; }
  FileCommands& Files() const { return *files_; }
  CurveCommands& Curves() const { return *curves_; }
  FollowCommands& Follow() const { return *follow_; }
  ConsolePanel& Console() const { return *cmdPanel_; }
  ChartView* Chart() const { return chart_; }
  ChartCommands& ChartCmds() const { return *chartCmds_; }
  ProjectCommands& Projects() const { return *projects_; }
  SettingsCommands& Settings() const { return *settings_; }

  // A secondary window closed: its Window menu item goes.
  void DetachedWindowClosed(const DetachedWindowId& id);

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
  void Wire();
  void Render(const trendix::ViewChange& change);
  void UpdateCommands();
  void ShowBusy(bool busy);
  void ShowProgress(int position);
  void PositionOverlays();

  AppContext* context_ = nullptr;
  FileCommands* files_ = nullptr;
  CurveCommands* curves_ = nullptr;
  FollowCommands* follow_ = nullptr;
  DetachedWindows* windows_ = nullptr;
  ChartCommands* chartCmds_ = nullptr;
  ProjectCommands* projects_ = nullptr;
  SettingsCommands* settings_ = nullptr;

  ParameterPanel* panel_ = nullptr;
  QPlainTextEdit* logPane_ = nullptr;
  ChartView* chart_ = nullptr;
  QWidget* progressStrip_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  qint64 loadBytes_ = 0;  // size of the files being loaded, for the phase text
  QLabel* pathLabel1_ = nullptr;
  QLabel* pathLabel2_ = nullptr;
  QLabel* followLabel_ = nullptr;  // the followed run's last time and pace
  QLabel* criteriaLabel_ = nullptr;
  ConsolePanel* cmdPanel_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* compareAction_ = nullptr;
  QAction* refreshAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* differenceAction_ = nullptr;
  QAction* pairOnSelectAction_ = nullptr;
  QToolButton* openButton_ = nullptr;
};
