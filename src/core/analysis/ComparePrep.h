#pragma once
#include <functional>

#include "core/analysis/TimeAxes.h"
#include "core/results/Catalogue.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// What a compare of two loaded runs starts from.
struct ComparePrep {
  int code = 0;           // 113 (a file with fewer than two records) or 105 (no common parameter)
  TimeAxes axes;          // SameTime, CommonTime, OtherTime
  Catalogue Cat1, Cat2;   // compare-mode catalogues
  bool SameLists = true;  // same header sizes and the same names in the same order
  ListMaps Maps;          // list row -> column of each file
};

enum class CompareStage { TimesCompared, ListsMatched };

// The one compare preparation: the time axes first (a failure there stops
// before the catalogues), then both catalogues, the same-lists test and the
// common list. `stage` is told after each step.
ComparePrep PrepareCompare(const LoadedFile& f1, const LoadedFile& f2,
                           const std::function<void(CompareStage)>& stage = {});

}  // namespace trendix
