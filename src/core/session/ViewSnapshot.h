#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/results/Common.h"

namespace trendix {

// What a refresh carries over from the view before the reload, and what a
// project file stores of it: the drawn curves with their slots, colours,
// widths and rescales, and the list and scale switches. Kept in memory;
// nothing is written to disk for a refresh.
struct ViewSnapshot {
  struct Curve {
    int slot = 0;
    std::string name;
    uint32_t color = 0;
    int width = 2;
    bool lineVisible = true;
    bool pointsVisible = false;
    ScaleStruct scale;
  };
  std::vector<Curve> curves;  // slot order
  bool compare = false;
  std::string pairName;  // compare: the name of the pair shown
  bool sortAbc = true;
  bool relScale = false;
  bool logScale = false;
};

}  // namespace trendix
