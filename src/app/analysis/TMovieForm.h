#pragma once
#include <QSharedPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "app/main/DetachedWindowId.h"
#include "core/session/MovieModel.h"

class AppContext;
class ChartView;
class PictureTicker;
class QAction;
class QCPTextElement;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;
class SaveFlow;
class TMovAxForm;
class TMovLegForm;
namespace trendix {
struct SaveTarget;
}

// "MovieForm": the profile movie. Lists the profiles of the loaded file,
// draws the chosen one over its cells at the current time point and plays
// through the time points while the main window's marker follows. Frames
// come from a timer on this thread: the window never waits inside a draw
// and no other thread reads the loaded values. The rules live in
// trendix::MovieModel; this window shows it.
class TMovieForm : public QWidget {
  Q_OBJECT
 public:
  TMovieForm(AppContext& context, QWidget* mainWindow);

  trendix::MovieModel& Movie() { return movie_; }
  ChartView* Chart() const { return chart_; }

  // "Movie...": takes the loaded data when it is new, prepares the selected
  // profile and shows the window; false (nothing shown) when the checks fail.
  bool Open();
  // Stops playback and lets go of the loaded data, before it is released.
  void Release();
  // A load ended: a shown window prepares the new file's first profile, or
  // goes away when the new data has no movie.
  void Reload();

  // The profile list's click, the player bar and the chart's popup.
  void MoviePrepare(int row);
  void PlayBtnClick();
  void PauseBtnClick();
  void StopBtnClick();
  void PrevBtnClick();
  void NextBtnClick();
  void XAxisSettings1Click();
  void YAxisSettings1Click();
  void LegSetClick();
  void CopytoClipBoard1Click();
  void SaveData1Click();
  void SavePlot1Click();
  void MovPrintClick();

  // One frame of playback (the timer's tick).
  void PlayFrame();

 signals:
  void closed(const DetachedWindowId& id);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void BuildPopup();
  void Apply(const trendix::MovieChange& change);
  void Render();
  void RenderAxes();
  void RenderLegend();
  void DrawValues();
  void DrawZero();
  void MoveMarker();
  void FillList();
  void ShowMessages(const std::vector<std::string>& messages);
  void WriteTable(const trendix::SaveTarget& target);
  void WritePlot(const trendix::SaveTarget& target);
  void RemoveWindowItem();

  AppContext& c_;
  trendix::MovieModel movie_;
  QListWidget* list_ = nullptr;
  ChartView* chart_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* caption_ = nullptr;
  QSpinBox* delay_ = nullptr;
  QLineEdit* step_ = nullptr;
  QWidget* bar_ = nullptr;
  QToolButton *prev_ = nullptr, *play_ = nullptr, *pause_ = nullptr, *stop_ = nullptr, *next_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction *saveData_ = nullptr, *savePlot_ = nullptr, *print_ = nullptr;
  QTimer* timer_ = nullptr;
  SaveFlow* saves_ = nullptr;
  TMovAxForm* axisForm_ = nullptr;
  TMovLegForm* legendForm_ = nullptr;
  QSharedPointer<PictureTicker> xTicker_, yTicker_;
  QCPTextElement* legendTitle_ = nullptr;
  bool syncing_ = false;     // the controls are being set from the model
  bool windowItem_ = false;  // the Window menu lists "MovieForm"
};
