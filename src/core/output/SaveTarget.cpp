/*
 * Turns a save command's mode and the dialog's filter choice into concrete output. SaveDialogFor
 * gives the dialog's title, filters and starting filter. SaveExtension maps the chosen filter back
 * to an extension, and SplitSaveTarget splits the accepted name into a folder and a file name
 * carrying it. UniqueTableNames gives collision-free per-row names for saving many tables into one
 * folder.
 */
#include "core/output/SaveTarget.h"

#include <unordered_set>

#include "core/util/NumberFormat.h"

namespace trendix {

const char* SaveModeCode(SaveMode mode) {
  switch (mode) {
    case SaveMode::G: return "G";
    case SaveMode::AG: return "AG";
    case SaveMode::D: return "D";
    case SaveMode::AD: return "AD";
    case SaveMode::P: return "P";
    case SaveMode::X: return "X";
    case SaveMode::CB: return "CB";
    case SaveMode::CT: return "CT";
    case SaveMode::None: break;
  }
  return "";
}

// The index follows the filter lists of SaveDialogFor, so the trailing "*.*" entry and any unknown
// index give no extension (e.g. D with index 3).
std::string SaveExtension(SaveMode mode, int filterIndex) {
  switch (mode) {
    case SaveMode::G:
    case SaveMode::AG:
      switch (filterIndex) {
        case 1: return ".bmp";
        case 2: return ".png";
        case 3: return ".wmf";
        case 4: return ".bmp";
        default: return "";
      }
    case SaveMode::D:
    case SaveMode::AD:
      switch (filterIndex) {
        case 1: return ".dat";
        case 2: return ".txt";
        default: return "";
      }
    case SaveMode::P: return filterIndex == 1 || filterIndex == 2 ? ".tdx" : "";
    case SaveMode::X: return filterIndex == 1 || filterIndex == 2 ? ".xxx" : "";
    default: return "";
  }
}

SaveTarget SplitSaveTarget(const std::string& chosenName, SaveMode mode, int filterIndex) {
  SaveTarget t;
  const size_t cut = chosenName.find_last_of('/');
  t.OutDir = cut == std::string::npos ? std::string() : chosenName.substr(0, cut + 1);
  const std::string typed = cut == std::string::npos ? chosenName : chosenName.substr(cut + 1);
  t.Extension = SaveExtension(mode, filterIndex);
  const std::string& e = t.Extension;
  // The test is a case-sensitive suffix match; the size check keeps compare in range when the
  // typed name is shorter than the extension.
  const bool hasIt = typed.size() >= e.size() && typed.compare(typed.size() - e.size(), e.size(), e) == 0;
  // For D with filter 1, "/data/run" gives OutDir "/data/" and OutName "run.dat", while "run.dat"
  // stays as typed; an empty extension leaves the name untouched.
  t.OutName = e.empty() || hasIt ? typed : typed + e;
  return t;
}

SaveDialogSpec SaveDialogFor(SaveMode mode) {
  const std::vector<std::string> data = {"*.dat", "*.txt", "*.*"};
  const std::vector<std::string> images = {"*.bmp", "*.png", "*.wmf", "*.*"};
  switch (mode) {
    case SaveMode::D: return {"Save data as...", data, 1, false, true};
    case SaveMode::AD: return {"Save all data...", data, 1, true, false};
    case SaveMode::G: return {"Save plot as...", images, 2, false, true};
    case SaveMode::AG: return {"Save all plots...", images, 2, true, false};
    case SaveMode::P: return {"Save project as...", {"*.tdx", "*.*"}, 1, false, true};
    case SaveMode::X: return {"Prepare file to Grapher script format...", {"*.xxx", "*.*"}, 1, false, true};
    case SaveMode::CB:
    case SaveMode::CT: return {"Convert file to binary format...", data, 3, false, true};
    case SaveMode::None: break;
  }
  return {};
}

double SaveDataSettings::TauShift() const {
  double v = 0.0;
  return ParseReal(EditTauShift, v) ? v : 0.0;
}

TableFileNames UniqueTableNames(const std::vector<std::string>& stems, const std::string& extension,
                                const std::vector<std::string>& reserved) {
  TableFileNames out;
  // A numbered name never takes another row's unnumbered choice. With stems A_B_1, A_B_1, A_B_1_2
  // and ".dat", the second row skips A_B_1_2.dat and takes A_B_1_3.dat, so the third row still
  // gets A_B_1_2.dat.
  std::unordered_set<std::string> first;  // every row's first choice
  for (const std::string& s : stems) first.insert(s + extension);
  std::unordered_set<std::string> taken(reserved.begin(), reserved.end());
  out.names.reserve(stems.size());
  for (const std::string& s : stems) {
    std::string name = s + extension;
    // A reserved name also forces numbering, even for the first row that would use it.
    if (taken.count(name)) {
      const std::string wanted = name;
      for (int k = 2;; ++k) {
        name = s + "_" + std::to_string(k) + extension;
        if (!taken.count(name) && !first.count(name)) break;
      }
      out.renamed.emplace_back(wanted, name);
    }
    taken.insert(name);
    out.names.push_back(std::move(name));
  }
  return out;
}

}  // namespace trendix
