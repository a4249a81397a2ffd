/*
 * Builds the starting point of a compare. It checks both time axes first, then catalogues and
 * matches the two files' parameter lists, telling an optional stage callback after each step.
 */
#include "core/analysis/ComparePrep.h"

#include "core/results/ErrorCodes.h"

namespace trendix {

ComparePrep PrepareCompare(const LoadedFile& f1, const LoadedFile& f2,
                           const std::function<void(CompareStage)>& stage) {
  ComparePrep p;
  p.axes = CompareTimeAxes(f1.Time, f2.Time);
  // A positive time-axis code returns at once, with the catalogues and maps left default.
  if (p.axes.code > 0) {
    p.code = p.axes.code;
    return p;
  }
  if (stage) stage(CompareStage::TimesCompared);
  p.Cat1 = BuildCatalogue(true, f1);
  p.Cat2 = BuildCatalogue(true, f2);
  p.SameLists = SameLists(f1, f2, p.Cat1, p.Cat2);
  p.Maps = MatchCatalogues(p.Cat1, p.Cat2);
  // An empty common list still returns the catalogues, with kNoIntersection in code.
  if (p.Maps.ListCount == 0) p.code = kNoIntersection;
  if (stage) stage(CompareStage::ListsMatched);
  return p;
}

}  // namespace trendix
