#pragma once
#include <vector>

#include "core/session/DetachedPlot.h"
#include "core/session/SessionData.h"

namespace trendix {

// "F(Par)": file-1 column `column` (the Y quantity) in a window of its own,
// against time (`choice` 0, "Tau") or against the parameter at list
// position `choice` - 1 (ListPar1, alphabetical), one point per time index.
//
// The values are the stored ones, never rescaled, and so are the ranges:
// from the loaded limits when the values are held in memory (a pair of
// A*Par+B there is undone), otherwise from the columns read. The window's
// undo zoom runs last, so the axes fit the points with their 2.5 % pad.
// The plot holds copies: the session may be released while it is open.
// Throws FileError when a column read fails (the file changed).
DetachedPlot CrossPlot(const SessionData& s, int column, int choice, int axisDivisions);

// The file-1 limits of a column in stored units: ParMin/ParMax with the
// column's rescale taken off (a negative factor had swapped them).
void RawLimits(const SessionData& s, int column, double& lo, double& hi);

}  // namespace trendix
