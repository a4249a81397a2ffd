#pragma once
#include <string>

#include "core/session/RefreshSession.h"
#include "core/session/ViewModel.h"

namespace trendix::test {

// Opens `a` (or compares `a` with `b`) in the model as the window's Open
// and Compare do: name the files, clear the view, load, apply.
inline bool LoadView(ViewModel& m, const std::string& a, const std::string& b = {},
                     ReadModeOption mode = ReadModeOption::Total) {
  m.files.Purpose = b.empty() ? OpenPurpose::Open : OpenPurpose::Compare;
  m.NameFiles(a, b);
  m.options.readMode.mode = mode;
  m.ClearView();
  RefreshResult r = RefreshSession(m.LoadConfig());
  if (!r.Ok()) return false;
  m.ApplyLoaded(r);
  return true;
}

}  // namespace trendix::test
