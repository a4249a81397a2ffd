#include "core/analysis/AxisRules.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/util/Rounding.h"

namespace trendix {

const char* const kPlainAxisFormat = "#\u00A0###\u00A0##0.#####";
const char* const kExponentAxisFormat = "#.###E+00";
const char* const kInitialAxisFormat = "#,###,##0.#####";

namespace {

// A value with no exponent (zero) satisfies every exponent test.
bool ExponentBelow(double x, int limit) { return x == 0 || TruncLog10(x) < limit; }
bool ExponentAbove(double x, int limit) { return x == 0 || TruncLog10(x) > limit; }

}  // namespace

AxisRange SetAxisRange(double hi, double lo, int axisDivisions) {
  AxisRange r;  // opened to the open limits first
  if (std::fabs(hi) > 1e-9 && std::fabs(hi - lo) < 1e-9) {
    // A flat range is widened so a constant curve still gets a visible band;
    // near the largest doubles the band ends at the largest finite value.
    constexpr double kMax = std::numeric_limits<double>::max();
    hi = std::min(hi + std::fabs(hi), kMax);
    lo = std::max(lo - std::fabs(lo), -kMax);
  }
  // Inverted, NaN or infinite ends (a diverged run): the axis keeps the
  // open limits; an infinite end has no exponent to test.
  if (!(hi >= lo) || !std::isfinite(hi) || !std::isfinite(lo)) return r;
  const bool exponent = (ExponentBelow(hi, -5) && ExponentBelow(lo, -5)) || hi - lo < 1e-4 ||
                        (ExponentAbove(hi, 7) && ExponentAbove(lo, 7));
  r.format = exponent ? kExponentAxisFormat : kPlainAxisFormat;
  r.max = hi;
  r.min = lo;
  r.increment = NiceIncrement(axisDivisions, hi, lo);
  r.applied = true;
  return r;
}

double NiceIncrement(int n, double hi, double lo) {
  if (n < 1) return 0;
  // Divided first: the span of two ends near the largest doubles overflows.
  const double d = hi / n - lo / n;
  // The search for the decade would never end for an infinite or NaN step.
  if (!std::isfinite(d)) return 0;
  double e = 1e-5;
  do {
    e = 10 * e;
  } while (!(e > d));
  if (!std::isfinite(e)) return d;  // a step past 1e308 has no decade above it
  const double f = e / 10;
  return std::fabs(f * RoundHalfEven(d / f));
}

ValueAxisReset ResetValueAxis() { return ValueAxisReset{}; }

// ---------------------------------------------------------------------------
// Picture formats of axis labels.

namespace {

bool IsDigitMark(char c) { return c == '0' || c == '#'; }

// The picture split into its parts. Literal characters keep their places.
struct Picture {
  std::string prefix;        // literals before the first digit mark
  std::string integerPart;   // digit marks and literals up to the point
  std::string decimalPart;   // digit marks and literals after the point
  bool hasPoint = false;
  bool hasExponent = false;
  char exponentLetter = 'E';
  bool exponentPlus = false;  // "E+": the sign is always shown
  int exponentDigits = 0;     // at least this many exponent digits
  std::string suffix;
};

bool ExponentMarkAt(const std::string& p, size_t i) {
  return i + 1 < p.size() && (p[i] == 'E' || p[i] == 'e') && (p[i + 1] == '+' || p[i + 1] == '-');
}

// The last digit mark in [from, to), or npos.
size_t LastMark(const std::string& p, size_t from, size_t to) {
  size_t last = std::string::npos;
  for (size_t j = from; j < to; ++j)
    if (IsDigitMark(p[j])) last = j;
  return last;
}

Picture ParsePicture(const std::string& p) {
  Picture pic;
  const size_t n = p.size();
  size_t i = 0;
  while (i < n && !IsDigitMark(p[i]) && p[i] != '.') pic.prefix += p[i++];
  // The digit area ends at the exponent mark, or after the last digit mark.
  size_t expAt = n;
  for (size_t j = i; j < n; ++j)
    if (ExponentMarkAt(p, j)) {
      expAt = j;
      break;
    }
  const size_t point = p.find('.', i);
  const size_t intEnd = std::min(point, expAt);
  const size_t lastInt = LastMark(p, i, intEnd);
  const size_t intStop = point < expAt ? point : (lastInt == std::string::npos ? i : lastInt + 1);
  pic.integerPart = p.substr(i, intStop - i);
  i = intStop;
  if (i < n && p[i] == '.' && i < expAt) {
    pic.hasPoint = true;
    ++i;
    const size_t lastDec = LastMark(p, i, expAt);
    const size_t decStop = expAt < n ? expAt : (lastDec == std::string::npos ? i : lastDec + 1);
    pic.decimalPart = p.substr(i, decStop - i);
    i = decStop;
  }
  if (ExponentMarkAt(p, i)) {
    pic.hasExponent = true;
    pic.exponentLetter = p[i];
    pic.exponentPlus = p[i + 1] == '+';
    i += 2;
    while (i < n && p[i] == '0') {
      ++pic.exponentDigits;
      ++i;
    }
  }
  pic.suffix = p.substr(i);
  return pic;
}

int CountMarks(const std::string& part) {
  int k = 0;
  for (char c : part)
    if (IsDigitMark(c)) ++k;
  return k;
}

// Decimal digits after the point: "0" marks always, "#" marks only up to
// the last significant digit; literals between shown digits stay.
std::string RenderDecimals(const std::string& part, const std::string& digits) {
  // Last position that must be shown: the last "0" mark or the last
  // non-zero digit.
  int needed = 0, k = 0;
  for (char c : part) {
    if (!IsDigitMark(c)) continue;
    ++k;
    if (c == '0' || (k <= static_cast<int>(digits.size()) && digits[static_cast<size_t>(k - 1)] != '0')) needed = k;
  }
  std::string out;
  k = 0;
  for (char c : part) {
    if (IsDigitMark(c)) {
      if (++k > needed) break;
      out += k <= static_cast<int>(digits.size()) ? digits[static_cast<size_t>(k - 1)] : '0';
    } else if (k < needed) {
      out += c;
    }
  }
  return out;
}

// Integer digits placed into the marks from the right. A literal is shown
// only when a digit stands to its left; digits beyond the marks go in front,
// grouped like the picture's leftmost group when the picture groups digits.
std::string RenderInteger(const std::string& part, const std::string& digitsIn) {
  // Leading zeros are not significant: "#" marks do not show them.
  std::string digits = digitsIn;
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  if (digits == "0") digits.clear();
  const int marks = CountMarks(part);
  int zeroMarks = 0;  // marks from the leftmost "0" to the right end
  {
    int k = 0;
    for (char c : part) {
      if (IsDigitMark(c)) ++k;
      if (c == '0') {
        zeroMarks = marks - k + 1;
        break;
      }
    }
  }
  const int shown = std::max(static_cast<int>(digits.size()), zeroMarks);
  while (static_cast<int>(digits.size()) < shown) digits.insert(digits.begin(), '0');

  // Walk the picture from the right, placing digits.
  std::string out;  // built reversed
  int used = 0;
  const int total = static_cast<int>(digits.size());
  std::string groupSep;
  int groupSize = 0, run = 0;
  for (size_t j = part.size(); j-- > 0;) {
    const char c = part[j];
    if (IsDigitMark(c)) {
      if (used < total) {
        out += digits[static_cast<size_t>(total - 1 - used)];
        ++used;
      }
      ++run;
    } else {
      // Literal: shown only if a digit will stand to its left.
      std::string lit(1, c);
      // Keep multi-byte characters whole (the no-break space is two bytes).
      while (j > 0 && (static_cast<unsigned char>(part[j]) & 0xC0) == 0x80) {
        --j;
        lit.insert(lit.begin(), part[j]);
      }
      if (run > 0) {
        groupSep = lit;
        groupSize = run;
      }
      run = 0;
      if (used < total) {
        for (size_t q = lit.size(); q-- > 0;) out += lit[q];
      }
    }
  }
  // Digits that did not fit the marks.
  int leftRun = run;
  while (used < total) {
    if (!groupSep.empty() && groupSize > 0 && leftRun == groupSize) {
      for (size_t q = groupSep.size(); q-- > 0;) out += groupSep[q];
      leftRun = 0;
    }
    out += digits[static_cast<size_t>(total - 1 - used)];
    ++used;
    ++leftRun;
  }
  (void)marks;
  return std::string(out.rbegin(), out.rend());
}

// Rounds |x| to `decimals` places and splits the digits at the point.
void FixedDigits(double x, int decimals, std::string& integer, std::string& fraction) {
  std::vector<char> buf(static_cast<size_t>(decimals) + 400);
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals, std::fabs(x));
  const std::string s(buf.data());
  const size_t point = s.find('.');
  integer = s.substr(0, point);
  fraction = point == std::string::npos ? "" : s.substr(point + 1);
}

bool AllZero(const std::string& a, const std::string& b) {
  for (char c : a + b)
    if (c != '0') return false;
  return true;
}

}  // namespace

std::string FormatPicture(double value, const std::string& picture) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  const Picture pic = ParsePicture(picture);
  const int decimals = CountMarks(pic.decimalPart);
  std::string integer, fraction, exponentText;
  if (pic.hasExponent) {
    const int intDigits = std::max(1, CountMarks(pic.integerPart));
    int exponent = 0;
    if (value != 0) {
      // Normalise to intDigits integer digits, rounding may carry a decade.
      // Sized for the picture's digits: a long picture must not cut off the exponent.
      std::vector<char> buf(static_cast<size_t>(intDigits + decimals) + 16);
      std::snprintf(buf.data(), buf.size(), "%.*e", intDigits - 1 + decimals, std::fabs(value));
      const std::string s(buf.data());
      const size_t e = s.find('e');
      std::string mant;
      for (size_t j = 0; j < e; ++j)
        if (s[j] != '.') mant += s[j];
      exponent = std::atoi(s.c_str() + e + 1) - (intDigits - 1);
      integer = mant.substr(0, static_cast<size_t>(intDigits));
      fraction = mant.substr(static_cast<size_t>(intDigits));
    } else {
      integer = "0";
      fraction = std::string(static_cast<size_t>(decimals), '0');
    }
    std::string e = std::to_string(std::abs(exponent));
    while (static_cast<int>(e.size()) < pic.exponentDigits) e.insert(e.begin(), '0');
    exponentText = std::string(1, pic.exponentLetter) + (exponent < 0 ? "-" : (pic.exponentPlus ? "+" : "")) + e;
  } else {
    FixedDigits(value, decimals, integer, fraction);
  }
  std::string intText = RenderInteger(pic.integerPart, integer);
  // An exponent form always shows its mantissa's leading digit.
  if (pic.hasExponent && intText.empty()) intText = integer;
  const std::string decText = RenderDecimals(pic.decimalPart, fraction);
  std::string body = intText;
  if (!decText.empty()) {
    body += '.';
    body += decText;
  }
  if (body.empty()) body.push_back('0');  // a value that rounds away under "#" marks only
  const bool negative = value < 0 && !(AllZero(integer, fraction) && !pic.hasExponent);
  return pic.prefix + (negative ? "-" : "") + body + exponentText + pic.suffix;
}

}  // namespace trendix
