/*
 * Backs the appearance dialogs with fixed name lists for fonts and point shapes, a lookup into
 * such a list, and checks that turn typed text into numbers or into the message the dialog shows.
 * Each check writes its outputs only when every field parses, so a failed check leaves the
 * caller's values as they were.
 */
#include "core/session/Appearance.h"

#include <algorithm>
#include <charconv>

#include "core/util/NumberFormat.h"

namespace trendix {

const std::vector<std::string>& DialogFonts() {
  static const std::vector<std::string> fonts = {"Arial",   "Consolas",        "Courier New", "Lucida Console",
                                                 "MS Sans Serif", "Tahoma", "Times New Roman", "Verdana"};
  return fonts;
}

int ItemOrLast(const std::vector<std::string>& items, const std::string& name) {
  const auto it = std::find(items.begin(), items.end(), name);
  // With an empty list the result is -1.
  return it == items.end() ? static_cast<int>(items.size()) - 1 : static_cast<int>(it - items.begin());
}

std::string CheckAxisLimits(const std::string& minText, const std::string& maxText, double& lo, double& hi) {
  double mn = 0, mx = 0;
  if (!ParseReal(minText, mn)) return "Check Minimum value format.";
  if (!ParseReal(maxText, mx)) return "Check Maximum value format.";
  // Equal limits pass; only a maximum below the minimum is refused.
  if (mx < mn) return "Maximum value <= Minimum value";
  lo = mn;
  hi = mx;
  return {};
}

namespace {

bool ParseInt(const std::string& text, int& out) {
  // Blanks around the number are ignored; an empty text, or one of blanks only, fails.
  size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // from_chars takes a minus sign but not a plus, so a leading '+' is stepped over here; " +12 "
  // gives 12.
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, last, out);
  // Trailing characters such as "12a", or a number outside int, fail.
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

std::string CheckLegendPosition(const std::string& leftText, const std::string& topText, int& left, int& top) {
  int l = 0, t = 0;
  // Both values are parsed before either output is written.
  if (!ParseInt(leftText, l) || !ParseInt(topText, t)) return "Check Left or Top position format.";
  left = l;
  top = t;
  return {};
}

std::string CheckEvery(const std::string& text, int& every) {
  int n = 0;
  if (!ParseInt(text, n)) return "Check DrawEvery Marks format.";
  every = n;
  return {};
}

const std::vector<std::string>& PointStyleNames() {
  static const std::vector<std::string> names = {"Square", "Circle",    "Triangle", "Down Triangle", "Cross",
                                                 "DiagCross", "Star", "Diamond", "Small Dot"};
  return names;
}

}  // namespace trendix
