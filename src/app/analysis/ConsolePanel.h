#pragma once
#include <QFrame>

#include <functional>
#include <memory>

#include "core/analysis/Console.h"

class AppContext;
class QPlainTextEdit;
class QToolButton;
namespace trendix {
class TLoadedParameters;
struct SessionData;
}  // namespace trendix

// The command line at the bottom of the main window: a button across its
// top expands or collapses it (the window grows or shrinks by the
// difference, so the chart keeps its height), and a memo in which Enter
// evaluates the command and writes the answer below it. A bracketed
// parameter name evaluates the expression over file 1's times and opens an
// expression plot window.
class ConsolePanel : public QFrame {
  Q_OBJECT
 public:
  ConsolePanel(AppContext& context, QWidget* parent);
  ~ConsolePanel() override;

  static constexpr int kCollapsed = 14;
  // Series over at least this many records run on the worker.
  static constexpr int64_t kWorkerPoints = 200000;
  int ExpandedHeight() const { return expanded_; }
  bool Expanded() const { return height() > kCollapsed; }
  // "ExpandCmd": expands a collapsed panel, collapses an expanded one.
  void ExpandCmdClick();
  void Collapse() {
    if (Expanded()) ExpandCmdClick();
  }
  // "Clear" of the memo's popup: empties it; the next command starts at line 0.
  void CmdClearClick();
  // Enter in the memo.
  void Evaluate();
  QPlainTextEdit* Memo() const { return memo_; }
  // The marker's time index in file 1, where a series is answered (0 while
  // the chart has no marker).
  std::function<int()> markerIndex;
  trendix::Console& State() { return console_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  trendix::TParameterSource* Source();
  size_t MarkerIndex() const;
  void Answer(const trendix::ConsoleAnswer& a, const std::vector<double>& time);

  AppContext& c_;
  QToolButton* expandButton_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  trendix::Console console_;
  int expanded_ = 68;
  // The parameters of the loaded file 1, made again after every load.
  const trendix::SessionData* sourceOf_ = nullptr;
  std::unique_ptr<trendix::TLoadedParameters> source_;
};
