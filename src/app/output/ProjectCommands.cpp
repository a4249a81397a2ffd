/*
 * Creates the "Open Project..." and "Save Project..." actions, puts them into the File menu ahead
 * of the refresh action and onto the tool bar, and registers the project writer with the save flow
 * plus the context's openProject, leaveProject and markProjectModified hooks. Opening runs
 * FileOpen2Accept, then OpenProject, then the file commands' refresh. The parsed project waits in
 * pending_ until OnLoadFinished either restores its view snapshot or, when the load failed, clears
 * the project name. While that load runs, the loader's part chooser is wrapped so it picks the
 * project's saved part, and the original chooser is put back afterwards. The project's name,
 * folder and modified flag in the model's RunFiles drive the caption.
 */
#include "app/output/ProjectCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "app/main/AppContext.h"
#include "app/main/FileCommands.h"
#include "app/main/LoadController.h"
#include "app/main/Prompts.h"
#include "app/output/SaveFlow.h"
#include "core/output/IniStore.h"
#include "core/results/ErrorCodes.h"

using namespace trendix;

namespace {

// Conversions between std::string and QString, both in UTF-8 as Qt's own conversions are.
std::string Std(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ProjectCommands::ProjectCommands(AppContext& context, FileCommands& files, QObject* parent)
    : QObject(parent), c_(context), files_(files) {
  QWidget* window = c_.DialogParent();
  // Each action gets the window style's standard icon, or none without a dialog parent. It is
  // registered in the context under its object name, so other commands can reach it through
  // c_.Action (the settings commands trigger "SaveProj1" this way).
  auto make = [&](const QString& name, const QString& text, const QKeySequence& key, QStyle::StandardPixmap icon) {
    auto* a = new QAction(window ? window->style()->standardIcon(icon) : QIcon(), text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    if (window) window->addAction(a);  // the keys work without the menu open
    c_.AddAction(name, a);
    return a;
  };
  openAction_ = make("OpenProj1", "Open Project...", QKeySequence("Ctrl+K"), QStyle::SP_DirOpenIcon);
  saveAction_ = make("SaveProj1", "Save Project...", QKeySequence("Ctrl+S"), QStyle::SP_DialogSaveButton);
  connect(openAction_, &QAction::triggered, this, &ProjectCommands::OpenProj1Click);
  connect(saveAction_, &QAction::triggered, this, &ProjectCommands::SaveProj1Click);
  if (QMenu* menu = c_.Menu("File")) {
    // When "Refresh1" is not registered, insertAction gets a null `before` and appends both
    // actions at the end of the menu.
    QAction* before = c_.Action("Refresh1");
    menu->insertAction(before, openAction_);
    menu->insertAction(before, saveAction_);
  }
  if (QToolBar* bar = c_.ToolBar()) {
    auto button = [&](const char* name, const QString& tip, QAction* action) {
      auto* b = new QToolButton(bar);
      b->setObjectName(name);
      b->setToolTip(tip);
      // setDefaultAction makes the button follow the action's icon, shortcut and enabled state, so
      // the button greys with the save action.
      b->setDefaultAction(action);
      // Set again after setDefaultAction, which copies the action's own tool tip onto the button.
      b->setToolTip(tip);
      bar->addWidget(b);
    };
    button("OpenProjBtn", "Open project", openAction_);
    button("SaveBtn", "Save project", saveAction_);
  }
  // "Save Project..." needs a successful load (its glyph greys with the action).
  connect(&c_, &AppContext::changed, this, [this] { saveAction_->setEnabled(c_.Commands().UnCheckAll); });
  connect(&c_, &AppContext::busyChanged, this, [this] { saveAction_->setEnabled(c_.Commands().UnCheckAll); });
  // The action stays disabled until the first changed or busyChanged signal evaluates the
  // context's UnCheckAll state.
  saveAction_->setEnabled(false);
  connect(&c_, &AppContext::loadFinished, this, &ProjectCommands::OnLoadFinished);

  if (SaveFlow* flow = c_.Saves())
    flow->SetWriter(SaveMode::P, [this](const SaveTarget& t) { lastSaveOk_ = SaveProject(Q(t.Path())); });
  // These hooks let other parts open, leave or mark a project without knowing this class.
  c_.openProject = [this](const QString& path) { FileOpen2Accept(path); };
  c_.leaveProject = [this] { return LeaveProject(); };
  c_.markProjectModified = [this] { MarkProjectModified(); };
}

void ProjectCommands::ShowCaption() {
  RunFiles& f = c_.Model().files;
  if (f.ProjectName.empty()) return;
  // For example, ProjectName "run.tdx" while modified gives the caption " run.tdx*". With no
  // project open, the caption is left as it is.
  f.Caption = " " + f.ProjectName + (f.ProjectModified ? "*" : "");
}

void ProjectCommands::MarkProjectModified() {
  RunFiles& f = c_.Model().files;
  // Only the first change of an open project updates the caption; with no project open, nothing is
  // marked.
  if (f.ProjectName.empty() || f.ProjectModified) return;
  f.ProjectModified = true;
  ShowCaption();
}

// Used only when the context has no save flow; the flow asks its own overwrite question.
bool ProjectCommands::MayWrite(const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  return c_.Ask().Confirm("Do you really want to rewrite existing file " + path + "?");
}

bool ProjectCommands::LeaveProject() {
  RunFiles& f = c_.Model().files;
  // Nothing to ask: no project is open or it has no unsaved changes.
  if (f.ProjectName.empty() || !f.ProjectModified) return true;
  switch (c_.Ask().ConfirmOrCancel("Save changes to project " + Q(f.ProjectName) + "?")) {
    case Prompts::Answer::Cancel: return false;
    case Prompts::Answer::No: return true;
    case Prompts::Answer::Yes: break;
  }
  // Under its own name, without a file dialog; the flow still asks before
  // it rewrites the file. A project that could not be written is not left.
  const QString path = Q(f.ProjectDir + f.ProjectName);
  if (SaveFlow* flow = c_.Saves()) {
    // Preset to true, so it turns false only when the writer ran and SaveProject failed. An
    // overwrite the user declines still lets the project be left.
    lastSaveOk_ = true;
    flow->FileSaveAs1Accept(SaveMode::P, path, 1);
    return lastSaveOk_;
  }
  // Without a flow, declining the overwrite leaves the project unsaved but still returns true;
  // otherwise the result is whether the write succeeded.
  return !MayWrite(path) || SaveProject(path);
}

void ProjectCommands::OpenProj1Click() {
  if (c_.Busy() || !LeaveProject()) return;
  RunFiles& f = c_.Model().files;
  f.OpenSlot = 1;
  // The dialog starts in the project's folder, else in OutDir, else in StartDir.
  const std::string& dir = !f.ProjectDir.empty() ? f.ProjectDir : f.OutDir.empty() ? f.StartDir : f.OutDir;
  const QString path = c_.Ask().OpenFileName("Open project", Q(dir), {"Projects (*.tdx *.TDX)", "All (*)"});
  if (!path.isEmpty()) FileOpen2Accept(path);
}

void ProjectCommands::SaveProj1Click() {
  ViewModel& m = c_.Model();
  // Needs a loaded session and an idle context; otherwise the click does nothing.
  if (c_.Busy() || !m.Session()) return;
  RunFiles& f = m.files;
  // The data file's own name with the project's extension: the data file
  // itself is never proposed for rewriting.
  const QString name = QFileInfo(Q(f.FileName[1])).completeBaseName() + ".tdx";
  // The save dialog opens where the open project lives, because both the flow and the fallback
  // start in OutDir.
  if (!f.ProjectDir.empty()) f.OutDir = f.ProjectDir;
  if (SaveFlow* flow = c_.Saves()) {
    flow->Run(SaveMode::P, name);
    return;
  }
  int filter = 1;
  // Fallback without a save flow: filter 1 preselects "*.tdx".
  QString path = c_.Ask().SaveFileName("Save project as...", Q(f.OutDir), name, {"*.tdx", "*.*"}, filter);
  if (path.isEmpty()) return;
  // A name typed without a suffix gets one: "test" becomes "test.tdx".
  if (QFileInfo(path).suffix().isEmpty()) path += ".tdx";
  if (MayWrite(path)) SaveProject(path);
}

// Collects the state a project stores: compare mode, options, the loaded part (-1 when nothing is
// loaded), the view snapshot, the dialog state when settings are attached, and the folder and name
// of files 1 and 2. It also serves as the third argument of ReadProject.
ProjectFile ProjectCommands::Current() const {
  const ViewModel& m = c_.Model();
  ProjectFile p;
  p.Compare = m.CompareMode();
  p.options = m.options;
  p.Part = m.Session() ? m.Session()->PartIndex : -1;
  p.view = m.TakeSnapshot();
  if (settings_) CarryDialogState(*settings_, p.view);
  const RunFiles& f = m.files;
  for (int n = 1; n <= 2; ++n) {
    p.FilePath[n] = f.FileDir[n];
    p.FileName[n] = f.FileName[n];
  }
  return p;
}

bool ProjectCommands::SaveProject(const QString& path) {
  const QFileInfo info(path);
  // The project's folder with a trailing slash: "/data/proj/run.tdx" gives "/data/proj/".
  const std::string outDir = Std(info.absolutePath()) + "/";
  ProjectFile p = Current();
  // The stored data folders are computed by ProjectRelativeDir against the project's own folder.
  for (int n = 1; n <= 2; ++n) p.FileDir[n] = ProjectRelativeDir(outDir, p.FilePath[n]);
  try {
    IniStore ini;
    WriteProject(p, ini);
    ini.Save(Std(path));
  } catch (const std::exception& e) {
    c_.Ask().Message(QString::fromStdString(e.what()));
    return false;
  }
  RunFiles& f = c_.Model().files;
  // Only after a successful write does the saved file become the open project.
  f.ProjectDir = outDir;
  f.ProjectName = Std(info.fileName());
  f.ProjectModified = false;
  ShowCaption();
  c_.Publish({});
  return true;
}

void ProjectCommands::FileOpen2Accept(const QString& path) {
  // Ignored while a load or task keeps the context busy.
  if (c_.Busy()) return;
  ViewModel& m = c_.Model();
  const QFileInfo info(path);
  // The view is reset before the project is read.
  m.files.CompareMode = false;
  m.files.PathLabel2Shown = false;
  m.files.OpenSlot = 1;
  m.options.TauShiftOn = false;
  m.options.TauShiftFile = ShiftFile::None;
  ViewChange cleared = m.ClearView();
  m.axes.RelScale = false;
  // OpenProject reads the path back from these fields, so they must be set before it runs.
  m.files.ProjectDir = Std(info.absolutePath()) + "/";
  m.files.ProjectName = Std(info.fileName());
  m.files.ProjectModified = false;
  c_.Publish(cleared);
  OpenProject();
}

void ProjectCommands::OpenProject() {
  ViewModel& m = c_.Model();
  RunFiles& f = m.files;
  // Copied before the fields below are cleared.
  const std::string projectDir = f.ProjectDir, projectName = f.ProjectName;
  const std::string file = projectDir + projectName;
  // Until its files load, the project is not open: a failure leaves none.
  f.ProjectDir.clear();
  f.ProjectName.clear();
  f.Caption.clear();
  c_.Publish({});
  ProjectFile p;
  try {
    // Any read error is shown, and the project stays closed because its name was cleared above.
    p = ReadProject(IniStore::Load(file), file, Current());
  } catch (const std::exception& e) {
    c_.Ask().Message(QString::fromStdString(e.what()));
    return;
  }
  // Only regular files count as found.
  auto exists = [](const std::string& path) { return QFileInfo(Q(path)).isFile(); };
  const ProjectDataPath d1 = LocateProjectData(p, 1, projectDir, exists);
  ProjectDataPath d2;
  // The second data file is only looked for in compare mode.
  if (p.Compare) d2 = LocateProjectData(p, 2, projectDir, exists);
  // A data file that cannot be located at all ends the open here, before any option is changed.
  if (d1.path.empty() || (p.Compare && d2.path.empty())) {
    c_.Ask().Message("Cannot open a project", Q(file));
    return;
  }
  // The project's options hold from here on, also when its data is missing.
  const SessionOptions keep = m.options;
  m.options = p.options;
  // Tau shift and ShowPairOnSelect stay as the session had them, not as the project saved them.
  m.options.TauShiftOn = keep.TauShiftOn;
  m.options.TauShiftFile = keep.TauShiftFile;
  m.options.ShowPairOnSelect = keep.ShowPairOnSelect;
  // Checks file 1, then file 2 only in compare mode. The first missing file ends the open. When
  // the user agrees, OutDir becomes the project's folder and "Open1" or "Compare1" is triggered to
  // pick a replacement there. The project itself is not reopened.
  for (const ProjectDataPath* d : {&d1, static_cast<const ProjectDataPath*>(&d2)}) {
    if (d == &d2 && !p.Compare) break;
    if (d->found) continue;
    const QString question = "No such file: " + Q(d->path) + "Would you like to open another file?";
    if (!c_.Ask().Confirm(question)) return;
    f.OutDir = projectDir;
    if (QAction* a = c_.Action(d == &d1 ? "Open1" : "Compare1")) a->trigger();
    return;
  }
  // Outside compare mode the second name is empty.
  m.NameFiles(d1.path, p.Compare ? d2.path : std::string());
  // OutDir follows the folder of the last data file named.
  f.OutDir = p.Compare ? d2.dir : d1.dir;
  f.ProjectDir = projectDir;
  f.ProjectName = projectName;
  f.ProjectModified = false;
  ShowCaption();
  // Kept until OnLoadFinished, which restores its view once the files are in.
  pending_ = std::make_unique<ProjectFile>(std::move(p));
  // A too-big file opens at the part the project was saved with.
  LoadController& loader = c_.Loader();
  auto ask = loader.partChooser;
  const int part = pending_->Part;
  // The saved part is used only when it lies within [0, plan.parts): Part 2 of a five-part plan
  // opens part 2, while Part -1 or 7 falls back to the original chooser's question.
  loader.partChooser = [ask, part](const PartPlan& plan) {
    return part >= 0 && part < plan.parts ? part : ask(plan);
  };
  savedChooser_ = ask;
  files_.RefreshFile();
  // When RefreshFile returns without the context busy, no load is in progress to finish later, so
  // the pending project and the chooser wrapper are undone here.
  if (!c_.Busy()) {
    pending_.reset();
    loader.partChooser = std::move(savedChooser_);
  }
}

// Runs after every load, including a plain refresh. A non-null pending project marks the load that
// a project open started.
void ProjectCommands::OnLoadFinished(bool ok) {
  std::unique_ptr<ProjectFile> p = std::move(pending_);
  // Puts the original part chooser back if it is still wrapped.
  if (savedChooser_) c_.Loader().partChooser = std::move(savedChooser_);
  savedChooser_ = nullptr;
  ViewModel& m = c_.Model();
  if (p && !ok) {
    // Nothing loaded: no project is open.
    m.files.ProjectDir.clear();
    m.files.ProjectName.clear();
    m.files.ProjectModified = false;
    return;
  }
  if (p) {
    // Restores the view saved in the project; the view flag of the returned change is cleared
    // before it is published.
    ViewChange change = m.RestoreSnapshot(p->view);
    change.view = false;
    m.files.ProjectModified = false;
    ShowCaption();
    c_.Publish(change);
    return;
  }
  // A refresh keeps the project's caption.
  if (!m.files.ProjectName.empty()) {
    ShowCaption();
    c_.Publish({});
  }
}
