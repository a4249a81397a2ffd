/*
 * Runs the file commands. Opening, comparing, dropping and command-line files name files in the
 * model's RunFiles, and the command-line path can also hand a project to openProject. These paths
 * and refreshing otherwise end in RefreshFile, which clears the view and starts a single load. The
 * loader's finished signal reaches OnLoadFinished, which takes over the log and then reports a
 * cancel or a failure, or applies the result and restores the view snapshot kept by Refresh1Click.
 * The user commands do nothing while a load is busy, and they stop running work before touching
 * the files.
 */
#include "app/main/FileCommands.h"

#include <QFileInfo>

#include "app/main/AppContext.h"
#include "app/main/LoadController.h"
#include "app/main/Prompts.h"
#include "core/results/ErrorCodes.h"

using namespace trendix;

namespace {

std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace

FileCommands::FileCommands(AppContext& context, QObject* parent) : QObject(parent), c_(context) {
  connect(&c_.Loader(), &LoadController::finished, this, &FileCommands::OnLoadFinished);
}

QString FileCommands::Resolve(const QString& arg) const {
  return QString::fromStdString(c_.Model().files.Resolve(Std(arg)));
}

void FileCommands::ShowErrorCode(int code, const QStringList& files, const QString& detail) {
  QString text = QString::fromStdString(ErrorText(code));
  // A code with no known text gets the generic "Error N".
  if (text.isEmpty()) text = QString("Error %1").arg(code);
  // The described text stays as it is; which file, which code and what
  // exactly was wrong go below it.
  const QString where = files.isEmpty() ? QString() : files.join(", ") + QString::fromUtf8(" \u2014 ");
  QString more = where + QString("code %1").arg(code);
  if (!detail.isEmpty()) more += "\n" + detail;
  c_.Ask().Message(text, more);
}

void FileCommands::FailLoad(int code, const QString& detail) {
  RunFiles& f = c_.Model().files;
  // The paths are gathered before compare mode is cleared, so both files of a failed compare are
  // named in the message.
  QStringList paths{QString::fromStdString(f.FilePath[1])};
  if (f.CompareMode) paths << QString::fromStdString(f.FilePath[2]);
  // A failed compare turns compare mode off.
  f.OpenSlot = 1;
  f.CompareMode = false;
  c_.Publish(c_.Model().FailLoad());
  ShowErrorCode(code, paths, detail);
}

void FileCommands::Open1Click() { ChooseFirstFile(OpenPurpose::Open, "Open selvar"); }

void FileCommands::Compare1Click() { ChooseFirstFile(OpenPurpose::Compare, "Open selvar #1"); }

void FileCommands::ChooseFirstFile(OpenPurpose purpose, const QString& title) {
  if (c_.Busy()) return;
  c_.StopWork();  // a grading or an export running on these files ends first
  if (c_.leaveProject && !c_.leaveProject()) return;
  RunFiles& f = c_.Model().files;
  f.OpenSlot = 1;
  f.Purpose = purpose;
  // The file dialog starts in the last output folder, or in the startup folder when there is none
  // yet.
  const QString dir = QString::fromStdString(f.OutDir.empty() ? f.StartDir : f.OutDir);
  const QString path = c_.Ask().OpenFileName(title, dir);
  if (!path.isEmpty()) FileOpen1Accept(path);
}

void FileCommands::FileOpen1Accept(const QString& path) {
  ViewModel& m = c_.Model();
  // Records which slot this call fills, for the compare check below.
  const int slot = m.files.OpenSlot;
  m.AcceptFile(Std(path));
  ViewChange change;
  change.allPoints = true;
  change.newFiles = true;
  c_.Publish(change);
  // In compare mode, accepting file 1 asks for file 2 and recurses with slot 2. That call goes on
  // to RefreshFile, so the load starts only when both files are named.
  if (m.files.CompareMode && slot == 1) {
    m.files.OpenSlot = 2;
    const QString second = c_.Ask().OpenFileName("Open selvar #2", QString::fromStdString(m.files.OutDir));
    if (!second.isEmpty()) {
      FileOpen1Accept(second);
      return;
    }
    // No second file: file 1 stays named for a one-file refresh, nothing is loaded.
    m.files.OpenSlot = 1;
    m.files.CompareMode = false;
    c_.Publish(m.ClearView());
    return;
  }
  RefreshFile();
}

void FileCommands::Refresh1Click() {
  ViewModel& m = c_.Model();
  if (c_.Busy() || !m.files.Named) return;
  c_.StopWork();
  if (c_.markProjectModified) c_.markProjectModified();
  // A snapshot is kept only when a session exists and curves are drawn. OnLoadFinished applies it
  // after the load.
  if (m.Session() && m.curves.CurveCount > 0) pendingRestore_ = std::make_unique<ViewSnapshot>(m.TakeSnapshot());
  RunFiles& f = m.files;
  // Example: comparing files named "a" and "b" gives the caption " Compare a .VS. b".
  f.Caption = f.CompareMode ? " Compare " + f.FileName[1] + " .VS. " + f.FileName[2] : " " + f.FilePath[1];
  RefreshFile();
}

void FileCommands::RefreshFile() {
  // One load at a time: a second worker would race the first to the window.
  if (c_.Busy()) return;
  c_.StopWork();
  ViewModel& m = c_.Model();
  // The cleared view is computed before the load starts but published after StartLoad, so the
  // views redraw empty with busy already signalled.
  const ViewChange cleared = m.ClearView();
  c_.SetLog({"************************"});
  c_.StartLoad(m.LoadConfig());
  c_.Publish(cleared);
}

void FileCommands::OnLoadFinished(std::shared_ptr<RefreshResult> result) {
  ViewModel& m = c_.Model();
  QStringList lines;
  for (const std::string& l : result->log) lines << QString::fromStdString(l);
  c_.SetLog(lines);
  m.options.readMode.mode = result->readMode;
  // The pending snapshot is moved out first, so every outcome, including a cancel or a failure,
  // discards it.
  std::unique_ptr<ViewSnapshot> restore = std::move(pendingRestore_);
  if (result->cancelled) {
    c_.Publish({});
    emit c_.loadFinished(false);
    return;
  }
  if (!result->Ok()) {
    // A positive code goes through FailLoad, which also turns compare mode off. Other failures
    // only show the message.
    if (result->code > 0) {
      FailLoad(result->code, QString::fromStdString(result->detail));
    } else {
      // A file error or a kind of file that cannot be read: nothing is
      // loaded; the files stay named so that a refresh can try again.
      c_.Publish({});
      c_.Ask().Message(QString::fromStdString(result->message));
    }
    emit c_.loadFinished(false);
    return;
  }
  ViewChange change = m.ApplyLoaded(*result);
  // Changes made by the restored snapshot are merged with those of the load into a single publish.
  if (restore) change |= m.RestoreSnapshot(*restore);
  change.view = false;  // a load alone leaves a project as it was
  c_.Publish(change);
  emit c_.loadFinished(true);
}

void FileCommands::DropFiles(const QStringList& dropped) {
  if (c_.Busy() || dropped.isEmpty()) return;
  c_.StopWork();
  QStringList paths;
  // Only the first two dropped paths are used, each cut to 256 characters and trimmed.
  for (int i = 0; i < std::min<int>(2, static_cast<int>(dropped.size())); ++i)
    paths << dropped[i].left(256).trimmed();
  for (const QString& p : paths) c_.AppendLog(p);
  if (c_.leaveProject && !c_.leaveProject()) return;
  // A single path is doubled, so the check below treats it like two equal paths and opens it as
  // one file.
  if (paths.size() == 1) paths << paths.front();
  ViewModel& m = c_.Model();
  RunFiles& f = m.files;
  // The curves, both file slots and the relative scale are reset before the new files are named.
  m.curves.CurveCount = 0;
  m.curves.CurSlot = 0;
  f.Clear(1);
  f.Clear(2);
  f.OpenSlot = 1;
  m.axes.RelScale = false;
  ViewChange named;
  named.newFiles = true;
  c_.Publish(named);
  if (paths[0] != paths[1]) {
    f.Purpose = OpenPurpose::Compare;
    m.NameFiles(Std(paths[0]), Std(paths[1]));
    RefreshFile();
    return;
  }
  f.Purpose = OpenPurpose::Open;
  f.CompareMode = false;
  f.SetFilePath(1, Std(paths[0]));
  // A project file is opened through the project hook instead of being loaded. Without the hook it
  // is named and loaded like any other file.
  if (f.FileKind[1] == FileType::Project && c_.openProject) {
    f.Caption = " " + Std(paths[0]);
    c_.Publish({});
    c_.openProject(paths[0]);
    return;
  }
  m.NameFiles(Std(paths[0]));
  RefreshFile();
}

void FileCommands::StartWithArguments(const QStringList& args) {
  ViewModel& m = c_.Model();
  RunFiles& f = m.files;
  // One argument: an existing file is named, or only captioned when it is a project and the hook
  // is set. A missing one shows the error and sets only the caption.
  if (args.size() == 1) {
    const QString path = Resolve(args[0]);
    if (QFileInfo::exists(path)) {
      f.SetFilePath(1, Std(path));
      if (f.FileKind[1] == FileType::Project && c_.openProject)
        f.Caption = " " + Std(args[0]);
      else
        m.NameFiles(Std(path));
    } else {
      ShowErrorCode(kSelvarMissing, {path});
      f.Caption = " " + Std(path);
    }
  } else if (args.size() == 2) {
    const QString p1 = Resolve(args[0]), p2 = Resolve(args[1]);
    if (QFileInfo::exists(p1) && QFileInfo::exists(p2)) {
      m.NameFiles(Std(p1), Std(p2));
    } else {
      QStringList missing;
      // Only the paths that do not exist are listed in the error.
      for (const QString& p : {p1, p2})
        if (!QFileInfo::exists(p)) missing << p;
      ShowErrorCode(kSelvarMissing, missing);
      f.CompareMode = false;
      f.OpenSlot = 1;
      f.Caption = " " + Std(p1);
    }
  }
  ViewChange named;
  named.newFiles = true;
  c_.Publish(named);
  // A load starts only when one or two arguments named the files. Otherwise a single existing
  // project argument is opened through the hook. Any other count of arguments only publishes
  // newFiles.
  if (f.Named && (args.size() == 1 || args.size() == 2))
    RefreshFile();
  else if (args.size() == 1 && c_.openProject && f.FileKind[1] == FileType::Project && QFileInfo::exists(Resolve(args[0])))
    c_.openProject(Resolve(args[0]));
}
