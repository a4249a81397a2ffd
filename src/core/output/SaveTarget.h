#pragma once
#include <string>
#include <utility>
#include <vector>

namespace trendix {

// What an accepted save dialog is to produce.
enum class SaveMode {
  None,  // no save pending
  G,     // plot image
  AG,    // images of all list rows
  D,     // data table
  AD,    // data tables of all list rows
  P,     // project
  X,     // Grapher script
  CB,    // conversion of an old segmented Selvar file to the binary layout
  CT,    // conversion of a text table to the binary layout
};

// "G", "AG", "D", ... ("" for None).
const char* SaveModeCode(SaveMode mode);

// The extension a mode and the dialog's filter index (1-based) give; empty
// for "no extension" and for combinations without one.
std::string SaveExtension(SaveMode mode, int filterIndex);

// Where an accepted save goes: OutDir ends in the path separator (or is
// empty for a bare name), OutName carries the extension.
struct SaveTarget {
  std::string OutDir;
  std::string OutName;
  std::string Extension;  // handed to the writers (the image kind)
  std::string Path() const { return OutDir + OutName; }
};

// Splits the chosen name at its last separator and appends the extension
// of the mode and filter unless the typed name already ends with it
// (case-sensitive: RUN.DAT with *.dat becomes RUN.DAT.dat).
SaveTarget SplitSaveTarget(const std::string& chosenName, SaveMode mode, int filterIndex);

// The save request of the main window (one instance). OutDir/OutName keep
// their values between saves; the next dialog opens in OutDir.
struct SaveRequest {
  SaveMode Mode = SaveMode::None;
  bool SaveAll = false;          // every list row ("AG", "AD")
  bool SaveDialogAgain = false;  // show the save dialog once more
  std::string OutDir;
  std::string OutName;
};

// The file-save dialog of a save command.
struct SaveDialogSpec {
  std::string title;
  std::vector<std::string> filters;  // "*.dat", "*.txt", "*.*" ...
  int filterIndex = 1;               // 1-based
  bool saveAll = false;
  // Shown until accepted or cancelled (declining to overwrite shows it
  // again); the save-all commands show it once.
  bool repeat = true;
};
SaveDialogSpec SaveDialogFor(SaveMode mode);

// The options of the "Save data settings" dialog.
struct SaveDataSettings {
  int ScaleRadio = 0;  // 0 "Total scale", 1 "Clip on X-Axis"
  bool CheckTauShift = false;
  std::string EditTauShift = "0.0";
  bool CheckGRF = false;  // "SaveData for Grapher": read by every table writer
  double TauShift() const;  // EditTauShift parsed; 0 when it cannot be
};

// File names of "Save all data": stem + extension per row, in row order.
// Two rows whose stems give the same name (A.B(1) and A_B(1) both give
// A_B_1) must not overwrite each other: a later row takes stem + "_2",
// "_3", ... (a name no other row uses), and is listed in `renamed` as
// (first choice, name taken). `reserved` names (the open runs in the same
// folder) are never taken.
struct TableFileNames {
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> renamed;
};
TableFileNames UniqueTableNames(const std::vector<std::string>& stems, const std::string& extension,
                                const std::vector<std::string>& reserved = {});

}  // namespace trendix
