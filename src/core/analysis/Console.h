#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/ExpressionEvaluator.h"

namespace trendix {

// The command console's reading of a command: the text from the memo's
// start line to its end, evaluated as an expression; an expression that
// names a parameter by a bracketed name is evaluated over every time point.
struct ConsoleAnswer {
  std::string line;            // ">>>> " + the answer, to append to the memo
  bool plot = false;           // a series: open an expression plot of `values`
  std::vector<double> values;  // the series over file 1's times
  bool cancelled = false;      // the series was stopped: nothing to write
};

class Console {
 public:
  // Index of the memo's first line of the next command.
  int32_t StartLine = 0;

  // The command text: the lines from StartLine on, joined without separators.
  std::string CommandText(std::span<const std::string> lines) const;

  // Evaluates `text` over `source` (null: no file is loaded). `time` is
  // file 1's time axis, `mark` the marker's time index. Never throws: every
  // failure becomes an "Exception <Class>: <message>" answer. `progress`
  // (0..100; false stops) follows the evaluation over time.
  ConsoleAnswer Enter(const std::string& text, TParameterSource* source, std::span<const double> time, size_t mark,
                      const ProgressFn& progress = {});

  TExpressionEvaluator& Evaluator() { return ev_; }

 private:
  TExpressionEvaluator ev_;
};

}  // namespace trendix
