#pragma once
#include <string>
#include <vector>

namespace trendix {

// The "A*Par+B" dialog's fields read on OK: both are always parsed, so OK
// never applies a pair that differs from what the fields show.
struct ScaleInput {
  bool ok = false;
  double amp = 1.0, base = 0.0;
  std::vector<std::string> messages;  // in the order the dialog shows them
};

ScaleInput ParseScaleInput(const std::string& aText, const std::string& bText);

}  // namespace trendix
