/*
 * Adds the Help and About menu commands and the Run and Calculator toolbar buttons. The
 * constructor creates the actions and buttons, records the folders searched for the help page, and
 * keeps the Run button's tooltip current through the context's changed signal. Each handler
 * reports failures through the context's prompts instead of returning an error.
 */
#include "app/output/ToolCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/output/CommandPlaces.h"
#include "app/output/TAboutBox.h"

ToolCommands::ToolCommands(AppContext& context, QObject* parent) : QObject(parent), c_(context) {
  QWidget* window = c_.DialogParent();
  const QString programDir = QCoreApplication::applicationDirPath();
  // The folders are searched in this order: the model's start folder, the program's folder, then
  // the shared documentation folder next to it.
  helpFolders = {QString::fromStdString(c_.Model().files.StartDir), programDir,
                 QDir::cleanPath(programDir + "/../share/doc/Trendix")};

  auto make = [&](const QString& name, const QString& text, const QKeySequence& key) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    // Adding the action to the window as well makes its shortcut work while the menu is closed.
    if (window) window->addAction(a);  // F1 works without the menu open
    c_.AddAction(name, a);
    if (QMenu* menu = c_.Menu("Help")) menu->addAction(a);
    return a;
  };
  connect(make("Help1", "Help", QKeySequence(Qt::Key_F1)), &QAction::triggered, this, &ToolCommands::HelpBtnClick);
  connect(make("About1", "About...", QKeySequence()), &QAction::triggered, this, &ToolCommands::About1Click);

  // Without a toolbar runBtn_ stays null, and UpdateRunHint then does nothing.
  if (QToolBar* bar = c_.ToolBar()) {
    auto button = [&](const char* name, const QString& tip, const QString& glyph, void (ToolCommands::*slot)()) {
      QToolButton* b = AddGlyphButton(bar, name, tip, glyph);
      connect(b, &QToolButton::clicked, this, slot);
      return b;
    };
    bar->addSeparator();
    runBtn_ = button("RunBtn", "Run", "RUN", &ToolCommands::RunBtnClick);
    button("CalcBtn", "Calculator", "CALC", &ToolCommands::CalcBtnClick);
  }
  // The hint follows the Options (they publish when applied) and the settings file.
  connect(&c_, &AppContext::changed, this, &ToolCommands::UpdateRunHint);
  // Called once here so the tooltip is right before any change is signalled.
  UpdateRunHint();
}

QStringList ToolCommands::Calculators() {
  return {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk", "galculator", "mate-calc", "xcalc"};
}

QString ToolCommands::RunHint(const QString& execFile) {
  const QFileInfo f(execFile);
  // Example: "/opt/x/tool" that exists gives "Run tool"; an empty or missing path gives plain
  // "Run".
  return !execFile.isEmpty() && f.isFile() ? "Run " + f.fileName() : QStringLiteral("Run");
}

void ToolCommands::UpdateRunHint() {
  if (runBtn_) runBtn_->setToolTip(RunHint(QString::fromStdString(c_.Options().ExecFile)));
}

void ToolCommands::HelpBtnClick() {
  for (const QString& dir : helpFolders) {
    const QFileInfo page(QDir(dir).filePath(HelpFileName()));
    // An empty folder entry, such as an unset start folder, is skipped instead of being resolved
    // against the working directory.
    if (dir.isEmpty() || !page.isFile()) continue;
    if (!c_.Ask().OpenUrl(QUrl::fromLocalFile(page.absoluteFilePath())))
      c_.Ask().Inform("No program to show " + page.absoluteFilePath() + ".");
    // The first folder that holds the page ends the search, even when opening it fails.
    return;
  }
  // The message names the first folder searched, which is empty when the start folder is unset.
  const QString start = helpFolders.isEmpty() ? QString() : helpFolders.front();
  c_.Ask().Inform("The help page " + HelpFileName() + " is not in " + QDir::toNativeSeparators(start) +
                  " nor with the program.");
}

void ToolCommands::About1Click() {
  // The box is created on first use and reused afterwards.
  if (!aboutBox_) aboutBox_ = new TAboutBox(c_.DialogParent());
  c_.Ask().RunDialog(*aboutBox_);
}

void ToolCommands::RunBtnClick() {
  const QString path = QString::fromStdString(c_.Options().ExecFile);
  const QFileInfo file(path);
  if (path.isEmpty() || !file.isFile()) {
    c_.Ask().Inform("Set Executable File name.");
    // The user is taken to the Options dialog if an action named "Options1" has been registered.
    if (QAction* options = c_.Action("Options1")) options->trigger();
    return;
  }
  // A program starts in its own folder; any other file opens with the
  // desktop's program for its kind.
  const bool started = file.isExecutable()
                           ? c_.Ask().StartDetached(file.absoluteFilePath(), {}, file.absolutePath())
                           : c_.Ask().OpenUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
  // StartDetached and OpenUrl both report failure by returning false.
  if (!started) c_.Ask().Inform("Cannot start " + file.absoluteFilePath() + ".");
}

void ToolCommands::CalcBtnClick() {
  for (const QString& name : Calculators()) {
    const QString program = QStandardPaths::findExecutable(name);
    // The first name from the list found on the PATH is started, and no further names are tried
    // even if that start fails.
    if (program.isEmpty()) continue;
    if (!c_.Ask().StartDetached(program, {})) c_.Ask().Inform("Cannot start " + program + ".");
    return;
  }
  c_.Ask().Inform("No calculator found on the PATH (looked for " + Calculators().join(", ") + ").");
}
