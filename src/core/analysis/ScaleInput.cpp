/*
 * Reads the two fields of the "A*Par+B" dialog into a ScaleInput and collects every format problem
 * in one pass instead of stopping at the first.
 */
#include "core/analysis/ScaleInput.h"

#include <cmath>

#include "core/util/NumberFormat.h"

namespace trendix {

ScaleInput ParseScaleInput(const std::string& aText, const std::string& bText) {
  ScaleInput r;
  double a = 0, b = 0;
  const bool aRead = ParseReal(aText, a) && std::isfinite(a);
  const bool bRead = ParseReal(bText, b) && std::isfinite(b);
  if (!aRead) r.messages.push_back("Check A value format.");
  if (!bRead) r.messages.push_back("Check B value format.");
  // Checked only when A parsed, so a malformed A yields one message, not two.
  if (aRead && a == 0.0) r.messages.push_back("Put value A<>0.0");
  r.ok = r.messages.empty();
  // On any message amp and base keep their defaults of 1 and 0.
  if (r.ok) {
    r.amp = a;
    r.base = b;
  }
  return r;
}

}  // namespace trendix
