/*
 * Adds the two Tools menu actions and registers WriteGrapher as the save flow's writer for mode X.
 * Python export reads the embedded template and creates a temporary folder that is kept on disk.
 * It then builds the script text from the template and the model, and writes the table on the task
 * runner. Only when that task completes without error is the script written and the interpreter
 * from the options started through startDetached. Each failure along the way removes the folder.
 * Prepare GRF... runs the save flow; WriteGrapher then plans the script, refuses with a message
 * when the plan says so, logs renamed data files and writes the files on the task runner.
 */
#include "app/output/ScriptCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"
#include "app/output/DataCommands.h"
#include "app/output/SaveFlow.h"
#include "core/session/ScriptExport.h"
#include "core/util/CheckedFile.h"

using namespace trendix;

// The template lives in the static library's resources.
static void InitPythonTemplate() { Q_INIT_RESOURCE(python_template); }

namespace {

const char* kTemplate = ":/trendix/svpyplot.py";

// Paths go to the core's writers as std::string in the file system's 8-bit encoding.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

ScriptCommands::ScriptCommands(AppContext& context, SaveFlow& flow, QObject* parent)
    : QObject(parent), c_(context), flow_(flow) {
  setObjectName("ScriptCommands");
  InitPythonTemplate();
  startDetached = [](const QString& program, const QStringList& args, const QString& dir) {
    return QProcess::startDetached(program, args, dir);
  };
  auto make = [&](const QString& name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    c_.AddAction(name, a);
    if (QMenu* tools = c_.Menu("Tools")) tools->addAction(a);
    return a;
  };
  pyPlot_ = make("PyPlot", "Export to Python");
  prepGrf_ = make("PrepGRF", "Prepare GRF...");
  connect(pyPlot_, &QAction::triggered, this, &ScriptCommands::PyPlotClick);
  connect(prepGrf_, &QAction::triggered, this, &ScriptCommands::PrepGRFClick);
  flow_.SetWriter(SaveMode::X, [this](const SaveTarget& t) { WriteGrapher(t); });
  connect(&c_, &AppContext::changed, this, &ScriptCommands::UpdateActions);
  connect(&c_, &AppContext::busyChanged, this, &ScriptCommands::UpdateActions);
  UpdateActions();
}

void ScriptCommands::UpdateActions() {
  // Export to Python is always there; Prepare GRF... needs a drawn curve.
  pyPlot_->setEnabled(!c_.Busy());
  prepGrf_->setEnabled(c_.Commands().PlotCommands);
}

// ------------------------------------------------------------ Export to Python

void ScriptCommands::PyPlotClick() {
  // Ignored while the context is busy or working.
  if (c_.Busy() || c_.Working()) return;
  const ViewModel& m = c_.Model();
  QFile res(kTemplate);
  // An unopenable resource and an empty one are reported alike.
  const QByteArray templ = res.open(QIODevice::ReadOnly) ? res.readAll() : QByteArray();
  if (templ.isEmpty()) {
    c_.Ask().Message("The Python plotting template is missing from the program.");
    return;
  }
  // A folder of its own for every export: nothing of the user's is replaced,
  // and no other export shares its names.
  const QString root = tempRoot.isEmpty() ? QDir::tempPath() : tempRoot;
  // QTemporaryDir replaces the trailing XXXXXX with random characters.
  QTemporaryDir dir(root + "/trendix-plot-XXXXXX");
  if (!dir.isValid()) {
    c_.Ask().Message("Cannot create a folder for the Python plot in " + root + ": " + dir.errorString());
    return;
  }
  // Without this, the folder would be deleted when `dir` goes out of scope at the end of this
  // method, before the task and the interpreter use it.
  dir.setAutoRemove(false);
  const QString folder = dir.path();
  const QString script = dir.filePath("plot.pyw");
  const QString data = dir.filePath("plot.dat");
  std::string scriptText;
  try {
    // The script text is built now, from the model and the script's path. A failure removes the
    // fresh folder.
    scriptText = PythonScriptText(templ.toStdString(), PythonPlotSpecOf(m, Local(script)));
  } catch (const std::exception& e) {
    QDir(folder).removeRecursively();
    c_.Ask().Message(QString::fromStdString(e.what()));
    return;
  }

  bool grapher = false;
  if (parent())
    if (auto* d = parent()->findChild<DataCommands*>()) grapher = d->Settings().CheckGRF;
  TaskRunner::Work work;
  const std::string path = Local(data);
  const SessionData* s = m.Session();
  // Three tables: a header-only table with no session, a pair table in compare mode, otherwise the
  // first file's table.
  if (!s) {
    // Nothing loaded: the table has its header only.
    work = [path](const TaskRunner::Progress&) {
      SingleTableSpec spec;
      spec.quoteTau = true;
      return WriteSingleTable(path, spec, {}, RowRange{}, [](int64_t, std::span<const std::span<double>>) {});
    };
  } else if (s->CompareMode) {
    // The pair table's data is built here and captured by value in the work.
    const PairTableData d = PythonPairTable(m);
    work = [path, d](const TaskRunner::Progress&) {
      WritePairTable(path, d.spec, d.otherTime, d.curve1, d.curve2);
      return true;
    };
  } else {
    const FileTableRequest req = PythonTableRequest(m, grapher);
    // Captured by pointer: the loaded file must outlive the task.
    const LoadedFile* file = &s->File1;
    work = [path, req, file](const TaskRunner::Progress& progress) {
      return ExportSingleTable(path, *file, req, progress);
    };
  }
  c_.Tasks().Start("Writing the table for Python", work,
                   [this, folder, script, data, scriptText](bool completed, const QString& error) {
                     if (!completed || !error.isEmpty()) {
                       QDir(folder).removeRecursively();
                       if (!error.isEmpty()) c_.Ask().Message(error);
                       return;
                     }
                     StartPython(folder, script, data, scriptText);
                   });
}

void ScriptCommands::StartPython(const QString& folder, const QString& script, const QString& data,
                                 const std::string& scriptText) {
  try {
    // The script is written only after the table, so both files are in the folder before Python
    // starts.
    WriteFileChecked(Local(script), scriptText);
  } catch (const std::exception& e) {
    QDir(folder).removeRecursively();
    c_.Ask().Message(QString::fromStdString(e.what()));
    return;
  }
  const QString python = QString::fromStdString(c_.Model().options.PythonExe);
  // The interpreter gets the script and the data paths as its arguments, and the folder as its
  // working directory.
  if (!startDetached(python, {script, data}, folder)) {
    QDir(folder).removeRecursively();
    c_.Ask().Message("The Python interpreter \"" + python +
                     "\" could not be started; the plot files are removed. "
                     "The interpreter is set in Options (Global).");
  }
}

// ------------------------------------------------------------ Prepare GRF...

void ScriptCommands::PrepGRFClick() {
  if (!c_.Commands().PlotCommands || c_.Working()) return;
  // The dialog proposes "qzx_grf" under mode X; the flow calls WriteGrapher with the accepted
  // target.
  flow_.Run(SaveMode::X, "qzx_grf");
}

void ScriptCommands::WriteGrapher(const SaveTarget& target) {
  ViewModel& m = c_.Model();
  if (!m.Session()) return;
  // Shared, so the queued work keeps the plan alive after this method returns.
  auto plan = std::make_shared<GrapherPlan>(GrapherPlanOf(m, target));
  const std::string refusal = GrapherRefusal(plan->script);
  if (!refusal.empty()) {
    c_.Ask().Message(QString::fromStdString(refusal));
    return;
  }
  // Each data file name that was already taken is logged with the name used instead.
  for (const auto& [wanted, taken] : plan->renamed)
    c_.AppendLog(QString::fromStdString(">> " + wanted + " is taken, the curve's data is saved as " + taken));
  const std::string scriptPath = target.Path();
  // The work reads the live model through this pointer, not a copy.
  const ViewModel* model = &m;
  c_.Tasks().Start(
      "Writing the Grapher script",
      [model, plan, scriptPath](const TaskRunner::Progress& progress) {
        return WriteGrapherPlan(*model, *plan, scriptPath, progress);
      },
      [this](bool, const QString& error) {
        if (!error.isEmpty()) c_.Ask().Message(error);
      });
}
