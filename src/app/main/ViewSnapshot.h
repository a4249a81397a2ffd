#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/results/Common.h"
#include "core/session/CurveSlots.h"

// What a refresh carries over from the view before the reload: the drawn
// curves with their slots, colours and rescales, and the list and scale
// switches. Kept in memory; nothing is written to disk.
struct ViewSnapshot {
  struct Curve {
    int slot = 0;
    std::string name;
    uint32_t color = 0;
    trendix::ScaleStruct scale;
  };
  std::vector<Curve> curves;  // slot order
  bool compare = false;
  std::string pairName;  // compare: the name of the pair shown
  bool sortAbc = true;
  bool relScale = false;
  bool logScale = false;
};
