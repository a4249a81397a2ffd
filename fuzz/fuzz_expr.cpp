// libFuzzer target for the expression evaluator: any text, evaluated at one
// time index and as a series over a small parameter list, ends in an answer
// or an expression error, never a crash, a hang or a huge allocation; the
// series and the text evaluated anew at each point agree.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzDefaults.h"
#include "core/analysis/ExprErrors.h"
#include "core/analysis/ExpressionEvaluator.h"

using namespace trendix;

namespace {

class Params : public TParameterSource {
 public:
  int32_t ListCount() const override { return static_cast<int32_t>(names_.size()); }
  int32_t SortOrder(int32_t k) const override { return k; }
  std::string_view ParName(int32_t c) const override { return names_[static_cast<size_t>(c)]; }
  int64_t TimeCount() const override { return 4; }
  double Value(int32_t c, int64_t k) override {
    const double v[4][5] = {{1, 0, -2.5, 1e308, NAN}, {2, 1e-300, 0, -1e308, 1},
                            {3, -1, 2.5, INFINITY, 0}, {4, 1, 1e-320, 0, -0.0}};
    return v[k][c];
  }

 private:
  std::vector<std::string> names_ = {"A", "P(1)", "P(2)", "T.CH6(1,2)", "NF"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Params p;
  TExpressionEvaluator ev(&p);
  try {
    ev.EvaluateExpression(text);
  } catch (const EExpressionError&) {
  }
  bool failedOnce = false, failedAnew = false;
  ReArray once, anew;
  try {
    once = ev.EvaluateSeries(text);
  } catch (const EExpressionError&) {
    failedOnce = true;
  }
  try {
    anew = ev.EvaluateSeriesRetokenizing(text);
  } catch (const EExpressionError&) {
    failedAnew = true;
  }
  if (failedOnce != failedAnew) __builtin_trap();
  for (size_t i = 0; i < once.size() && i < anew.size(); ++i)
    if (!(once[i] == anew[i] || (std::isnan(once[i]) && std::isnan(anew[i])))) __builtin_trap();
  return 0;
}
