#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/session/Options.h"
#include "core/session/ViewSnapshot.h"

namespace trendix {

class IniStore;

// A project file whose values cannot be used (an absurd curve count, no data
// file named): the text names the project.
class ProjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a ".tdx" project holds: where the data files are, the options it
// carries and the view (curves, scales, legend, axes).
struct ProjectFile {
  bool Compare = false;
  // Index 1 and 2 by file. FileDir is absent when the project lies in a
  // folder that is not a parent of the data (its key is not written).
  std::string FilePath[3], FileName[3];
  std::optional<std::string> FileDir[3];
  // SkipRec, PlotBlink, MarkerTime, PlotShift, PlotZoom, SizeLimit, RelScale,
  // CheckList, SeekMode, Grid Show, ValForm Opaque.
  SessionOptions options;
  int Part = -1;
  ViewSnapshot view;
};

// The key that tells where a data file lies from the project: `fileDir`
// relative to `outDir` (the project's folder) when it is inside it ("" for
// the same folder), the whole `fileDir` when `outDir` does not occur in it,
// and no key when it occurs further in.
std::optional<std::string> ProjectRelativeDir(const std::string& outDir, const std::string& fileDir);

// Writes the project, sections in the order of the file: Regime, Path,
// Settings, Legend, XAxis, YAxis, Grid, Options, ValForm, Count, Par1..ParN.
// N is the slot of the last curve; free slots below it hold only ID -1.
// In a compare Par1 names the pair and Par2 holds the column of file 2 only.
void WriteProject(const ProjectFile& p, IniStore& ini);

// Reads a project. `current` gives the values of keys whose default is
// what the program holds now. Stored folders may use "\" or "/". Throws
// ProjectError for a curve count that no project can hold.
ProjectFile ReadProject(const IniStore& ini, const std::string& file, const ProjectFile& current);

// Where the data files of an opened project are, trying in turn: the
// folder relative to the project (a project moved together with its data),
// the stored absolute folder, the stored FileDir as it is. When none holds
// the file, `found` is false and the path is the one to ask about.
struct ProjectDataPath {
  std::string dir, path;
  bool found = false;
};
ProjectDataPath LocateProjectData(const ProjectFile& p, int n, const std::string& projectDir,
                                  const std::function<bool(const std::string&)>& exists);

}  // namespace trendix
