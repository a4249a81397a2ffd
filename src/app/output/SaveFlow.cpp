/*
 * Runs the save dialog shared by all save modes. Run and FileSaveAs1Accept share request_, which
 * holds the current save's mode, SaveAll flag, target folder and name, and whether the dialog
 * should show again. Run loops the mode's dialog and hands each accepted name to
 * FileSaveAs1Accept. That method splits the name into folder and name and stores the folder as the
 * model's OutDir. For modes that are not SaveAll, it refuses the open data files and asks before
 * overwriting; a refusal sets SaveDialogAgain, so Run shows the dialog again. When nothing
 * refuses, the writer registered for the mode gets the target.
 */
#include "app/output/SaveFlow.h"

#include <QFileInfo>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"

using namespace trendix;

SaveFlow::SaveFlow(AppContext& context, QObject* parent) : QObject(parent), c_(context) {}

bool SaveFlow::Run(SaveMode mode, const QString& proposedName, int preselect) {
  const SaveDialogSpec spec = SaveDialogFor(mode);
  request_.Mode = mode;
  request_.SaveAll = spec.saveAll;
  QStringList filters;
  for (const std::string& f : spec.filters) filters << QString::fromStdString(f);
  // A positive preselect overrides the mode's default filter.
  int filterIndex = preselect > 0 ? preselect : spec.filterIndex;
  QString proposed = proposedName;
  request_.SaveDialogAgain = spec.repeat;
  do {
    const RunFiles& f = c_.Model().files;
    // Read on every round: after a refusal, the dialog opens in the folder just chosen, which
    // FileSaveAs1Accept stored as OutDir.
    const QString dir = QString::fromStdString(f.OutDir.empty() ? f.StartDir : f.OutDir);
    const QString chosen =
        c_.Ask().SaveFileName(QString::fromStdString(spec.title), dir, proposed, filters, filterIndex);
    if (chosen.isEmpty()) {
      FileSaveAs1Cancel();
      return false;
    }
    if (FileSaveAs1Accept(mode, chosen, filterIndex)) return true;
    // Declined: the same dialog again, with the name as chosen.
    proposed = QFileInfo(chosen).fileName();
  } while (spec.repeat && request_.SaveDialogAgain);
  // Reached when the mode does not repeat, or when a refusal did not ask for the dialog again.
  return false;
}

bool SaveFlow::FileSaveAs1Accept(SaveMode mode, const QString& chosenName, int filterIndex) {
  request_.Mode = mode;
  const SaveTarget target = SplitSaveTarget(chosenName.toStdString(), mode, filterIndex);
  request_.OutDir = target.OutDir;
  request_.OutName = target.OutName;
  c_.Model().files.OutDir = target.OutDir;
  const QString path = QString::fromStdString(target.Path());
  if (!request_.SaveAll) {
    request_.SaveDialogAgain = false;
    const QFileInfo info(path);
    // The run on display is never replaced by what is written from it.
    const RunFiles& f = c_.Model().files;
    for (int n : {1, 2}) {
      // The second file is checked only in compare mode, and an empty path never matches.
      if (f.FilePath[n].empty() || (n == 2 && !f.CompareMode)) continue;
      const QFileInfo open(QString::fromStdString(f.FilePath[n]));
      // canonicalFilePath is empty for a missing file, so both files must exist before their
      // resolved paths are compared.
      if (info.exists() && open.exists() && info.canonicalFilePath() == open.canonicalFilePath()) {
        c_.Ask().Message(path + " is an open file; choose another name.");
        request_.SaveDialogAgain = true;
        return false;
      }
    }
    // "Yes" does not delete the old file: the writer replaces it only once
    // the new one is complete.
    if (info.exists() && !c_.Ask().Confirm("Do you really want to rewrite existing file " + path + "?")) {
      request_.SaveDialogAgain = true;
      return false;
    }
  }
  const auto w = writers_.find(mode);
  // No writer for the mode: nothing is written and the call reports false.
  if (w == writers_.end() || !w->second) return false;
  w->second(target);
  return true;
}
