#pragma once
#include <QObject>
#include <QStringList>

class AppContext;
class QAction;
class QToolButton;
class TAboutBox;

// What the window starts outside itself, and its Help menu: "Help" (F1)
// shows the help page, "About..." the About box, the "Run" tool button
// starts the program of the Options' "Execute File" and "Calculator" the
// first calculator on the PATH. Programs start through the prompts'
// StartDetached (an argument list, never a shell) and are not waited for.
class ToolCommands : public QObject {
  Q_OBJECT
 public:
  explicit ToolCommands(AppContext& context, QObject* parent = nullptr);

  void HelpBtnClick();
  void About1Click();
  void RunBtnClick();
  void CalcBtnClick();

  static QString HelpFileName() { return QStringLiteral("HelpTrendix.html"); }
  // Where "Help" looks for the page, in order: the folder the program was
  // started from, then the page that comes with the program (beside it in
  // the build, or where it is installed).
  QStringList helpFolders;
  // The calculators "Calculator" looks for, in order.
  static QStringList Calculators();
  // The "Run" button's hint: "Run " + the program's name once the "Execute
  // File" names an existing file, else "Run".
  static QString RunHint(const QString& execFile);
  TAboutBox* AboutBox() const { return aboutBox_; }

 private:
  void UpdateRunHint();

  AppContext& c_;
  QToolButton* runBtn_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
};
