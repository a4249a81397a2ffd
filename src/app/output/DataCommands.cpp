/*
 * Creates the three data export actions and the data tool button, and registers one writer per
 * save mode with the save flow. A click checks availability, picks a suggested stem and calls
 * flow_.Run; the flow then calls WriteData, WriteAllData or WriteConversion with the chosen
 * target. Each writer starts the work on the context's TaskRunner and shows errors in the done
 * callback. Action states follow the context's changed and busyChanged signals.
 */
#include "app/output/DataCommands.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <memory>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "app/main/TaskRunner.h"
#include "app/output/CommandPlaces.h"
#include "app/output/SaveFlow.h"
#include "app/output/TSaveModForm.h"
#include "core/output/FileExport.h"
#include "core/output/ParameterTables.h"
#include "core/results/ConvertCommand.h"
#include "core/results/ErrorCodes.h"
#include "core/session/DataExport.h"
#include "core/util/TextEscape.h"

using namespace trendix;


DataCommands::DataCommands(AppContext& context, SaveFlow& flow, QObject* parent)
    : QObject(parent), c_(context), flow_(flow) {
  // Each action is registered with the context under its object name and placed before the File
  // menu's last separator.
  auto make = [&](const QString& name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    c_.AddAction(name, a);
    AddBeforeLastSeparator(c_.Menu("File"), a);
    return a;
  };
  saveData_ = make("Savedata1", "Save as data ...");
  saveAll_ = make("DataAll1", "Save all data...");
  convert_ = make("Convert1", "Convert...");
  connect(saveData_, &QAction::triggered, this, &DataCommands::Savedata1Click);
  connect(saveAll_, &QAction::triggered, this, &DataCommands::DataAll1Click);
  connect(convert_, &QAction::triggered, this, &DataCommands::Convert1Click);
  if (QToolBar* bar = c_.ToolBar()) {
    dataBtn_ = new QToolButton(bar);
    dataBtn_->setObjectName("DataBtn");
    dataBtn_->setToolTip("Save data");
    dataBtn_->setIcon(GlyphIcon("DAT", QColor(0, 0, 128)));
    connect(dataBtn_, &QToolButton::clicked, this, &DataCommands::Savedata1Click);
    bar->addWidget(dataBtn_);
  }
  // The flow calls these with the target the user chose; both conversion modes share one writer
  // and differ only in the mode passed.
  flow_.SetWriter(SaveMode::D, [this](const SaveTarget& t) { WriteData(t); });
  flow_.SetWriter(SaveMode::AD, [this](const SaveTarget& t) { WriteAllData(t); });
  flow_.SetWriter(SaveMode::CB, [this](const SaveTarget& t) { WriteConversion(SaveMode::CB, t); });
  flow_.SetWriter(SaveMode::CT, [this](const SaveTarget& t) { WriteConversion(SaveMode::CT, t); });
  connect(&c_, &AppContext::changed, this, &DataCommands::UpdateActions);
  connect(&c_, &AppContext::busyChanged, this, &DataCommands::UpdateActions);
  UpdateActions();
}

void DataCommands::UpdateActions() {
  const Availability a = c_.Commands();
  saveData_->setEnabled(a.SaveAsData);
  if (dataBtn_) dataBtn_->setEnabled(a.SaveAsData);
  saveAll_->setEnabled(a.SaveAllData);
  convert_->setEnabled(a.Convert);
}

void DataCommands::Savedata1Click() {
  // Repeated here so that a call which bypasses the disabled action does nothing.
  if (!c_.Commands().SaveAsData) return;
  const ViewModel& m = c_.Model();
  const SessionData& s = *m.Session();
  // The stem of the clicked row, else of the first drawn curve.
  int col = m.ColumnOfRow(m.curves.ClickRow);
  if (col < 0) {
    const std::vector<int> drawn = PlottedColumns(m);
    // A negative column means no row was clicked; with nothing drawn either, col stays -1 and the
    // stem is empty.
    col = drawn.empty() ? -1 : drawn.front();
  }
  const QString stem = col >= 0 ? QString::fromStdString(std::string(s.Cat1.ParStem[static_cast<size_t>(col)])) : QString();
  flow_.Run(SaveMode::D, stem);
}

void DataCommands::DataAll1Click() {
  if (!c_.Commands().SaveAllData) return;
  const SessionData& s = *c_.Model().Session();
  if (!c_.Ask().Confirm(QString("Do you really want to save all %1 data parameters?").arg(s.ListCount()))) return;
  // The suggestion uses the stem at Maps.NativePar1[0], and only when the list is not empty.
  const QString stem = s.ListCount() > 0 ? QString::fromStdString(std::string(s.Cat1.ParStem[static_cast<size_t>(s.Maps.NativePar1[0])]))
                                         : QString();
  flow_.Run(SaveMode::AD, stem);
}

void DataCommands::Convert1Click() {
  if (!c_.Commands().Convert) return;
  const RunFiles& f = c_.Model().files;
  // A second file of kind Selvar is converted from the old layout (CB); any other kind is a table
  // written as binary (CT).
  const SaveMode mode = f.FileKind[1] != FileType::Selvar ? SaveMode::CT : SaveMode::CB;
  flow_.Run(mode, QString::fromStdString(f.FileName[1]) + ".bin");
}

void DataCommands::WriteData(const SaveTarget& target) {
  ViewModel& m = c_.Model();
  const SessionData& s = *m.Session();
  const std::string path = target.Path();
  // Only an error text is shown; a Cancel or a false return passes silently.
  auto failed = [this](bool, const QString& error) {
    if (!error.isEmpty()) c_.Ask().Message(error);
  };
  if (s.CompareMode) {
    // The shown pair, without the settings dialog: no clipping, no shift.
    const PairTableData d = ShownPairTable(m, settings_.CheckGRF);
    c_.Tasks().Start("Saving the pair table", [path, d](const TaskRunner::Progress&) {
      WritePairTable(path, d.spec, d.otherTime, d.curve1, d.curve2);
      return true;
    }, failed);
    return;
  }
  // The dialog is made once and reused; settings_ is copied back only after OK, so a cancelled
  // dialog keeps the previous settings.
  if (!form_) form_ = new TSaveModForm(c_, c_.DialogParent());
  form_->SetSettings(settings_);
  if (!c_.Ask().RunDialog(*form_)) return;
  settings_ = form_->Settings();
  const FileTableRequest req = PlottedTableRequest(m, settings_);
  const LoadedFile* file = &s.File1;
  // The worker reads File1 through this pointer, and ExportSingleTable's result becomes the
  // completed flag.
  c_.Tasks().Start("Saving the data table", [path, req, file](const TaskRunner::Progress& progress) {
    return ExportSingleTable(path, *file, req, progress);
  }, failed);
}

void DataCommands::WriteAllData(const SaveTarget& target) {
  ViewModel& m = c_.Model();
  SessionData& s = *m.Session();
  auto names = std::make_shared<TableFileNames>();
  auto req = std::make_shared<AllTablesRequest>(AllTablesRequestOf(m, target, settings_.CheckGRF, *names));
  // Two rows whose stems give one name keep both tables, and the log says so.
  for (int q = 0; q < s.ListCount(); ++q) {
    const size_t c1 = static_cast<size_t>(s.Maps.ListPar1[q]);
    const std::string wanted = std::string(s.Cat1.ParStem[c1]) + target.Extension;
    // For example, if row q's stem plus Extension is "p.txt" but another name was assigned to it,
    // the log line gives both names.
    if (names->names[static_cast<size_t>(q)] != wanted)
      c_.AppendLog(QString::fromStdString(">> " + std::string(s.Cat1.ParName[c1]) + ": " + wanted + " is taken, saved as " +
                                          names->names[static_cast<size_t>(q)]));
  }
  LoadedFile* f1 = &s.File1;
  // The second file goes to the writer only in compare mode; otherwise the writer gets null.
  LoadedFile* f2 = s.CompareMode ? &s.File2 : nullptr;
  const Catalogue* cat = &s.Cat1;
  const ListMaps* maps = &s.Maps;
  c_.Tasks().Start(
      "Saving all data tables",
      [f1, f2, cat, maps, req, names](const TaskRunner::Progress& progress) {
        return WriteAllParameterTables(*f1, *cat, *maps, f2, *req, progress);
      },
      [this](bool, const QString& error) {
        // The chart is drawn again from the model: it shows what it showed before.
        ViewChange redraw;
        redraw.allPoints = true;
        c_.Publish(redraw);
        if (!error.isEmpty()) c_.Ask().Message(error);
      });
}

void DataCommands::WriteConversion(SaveMode mode, const SaveTarget& target) {
  const SessionData& s = *c_.Model().Session();
  const std::string in = c_.Model().files.FilePath[1];
  const std::string out = target.Path();
  const LoadedFile* table = &s.File1;
  // Shared by the worker and the done callback: the worker fills it, and the callback reads it on
  // the window's thread.
  struct Outcome {
    int code = 0;
    bool converted = false;
    std::vector<ColumnRename> renamed;  // table columns the binary layout names otherwise
  };
  auto outcome = std::make_shared<Outcome>();
  c_.Tasks().Start(
      "Converting to the binary layout",
      [mode, in, out, table, outcome](const TaskRunner::Progress&) {
        try {
          // A missing source for CB sets a code and writes nothing.
          if (mode == SaveMode::CB && !std::filesystem::exists(in)) {
            outcome->code = kSelvarMissing;  // moved or deleted since it was opened
          } else if (mode == SaveMode::CT) {
            outcome->renamed = WriteTableAsBinary(*table, out);
            outcome->converted = true;
          } else {
            outcome->converted = ConvertOldLayoutFile(in, out);
          }
        } catch (const CodedError& e) {
          outcome->code = e.code();
        }
        // Returns true even after a coded failure, because the callback decides by the outcome and
        // not by completed.
        return true;
      },
      [this, outcome, in](bool, const QString& error) {
        // Reports in this order: a coded failure with the source path and code, else a thrown
        // error, else the renamed-column log and the success note. A conversion that returned
        // false shows nothing.
        if (outcome->code > 0) {
          c_.Ask().Message(QString::fromStdString(ErrorText(outcome->code)),
                           QString::fromStdString(in) + QString::fromUtf8(" \u2014 ") +
                               QString("code %1").arg(outcome->code));
        } else if (!error.isEmpty()) {
          c_.Ask().Message(error);
        } else if (outcome->converted) {
          for (const ColumnRename& r : outcome->renamed)
            c_.AppendLog(QString(">> renamed column %1: \"%2\" is written as \"%3\"")
                             .arg(r.column)
                             .arg(QString::fromStdString(EscapedText(r.from)), QString::fromStdString(EscapedText(r.to))));
          c_.Ask().Inform(kConvertedMessage);
        }
      });
}
