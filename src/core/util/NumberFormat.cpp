/*
 * Formats doubles for messages and written tables and parses them back. Decompose lets snprintf
 * round to the requested significant digits in %e form and splits the result into digits and an
 * exponent. FormatGeneral then lays these out in fixed or E notation. FormatValueRound picks a
 * number of decimals from the magnitude and hands the rounded value to FormatGeneral, or hands the
 * value to FormatExponent. ExponentText pads exponents and adds signs.
 */
#include "core/util/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/util/Rounding.h"

namespace trendix {

namespace {

struct Digits {
  std::string digits;  // significant digits without trailing zeros
  int exponent = 0;    // decimal exponent of the first digit
  bool negative = false;
};

// Decimal digits of x rounded to `precision` significant digits.
Digits Decompose(double x, int precision) {
  Digits d;
  // Negative zero does not count as negative.
  d.negative = std::signbit(x) && x != 0;
  char buf[64];
  // For 1234.5 at precision 15 this prints 1.23450000000000e+03, which gives digits "12345" and
  // exponent 3.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(x));
  // buf: d.ddddde+XX
  const char* p = buf;
  d.digits.push_back(*p++);
  if (*p == '.') {
    ++p;
    while (*p && *p != 'e') d.digits.push_back(*p++);
  }
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string ExponentText(int exponent, int minDigits, bool plusSign) {
  std::string s;
  if (exponent < 0)
    s = "-";
  else if (plusSign)
    s = "+";
  std::string e = std::to_string(std::abs(exponent));
  while (static_cast<int>(e.size()) < minDigits) e.insert(e.begin(), '0');
  return s + e;
}

}  // namespace

std::string FormatGeneral(double x, int precision) {
  if (x == 0) return "0";
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  Digits d = Decompose(x, precision);
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  // At precision 15, 0.000012 has exponent -5 and stays fixed, while 3.4e-6 has exponent -6 and
  // becomes "3.4E-6".
  if (d.exponent >= -5 && d.exponent < precision) {
    if (d.exponent < 0) {
      out += "0.";
      // Exponent -5 puts 4 zeros after the point: "0.0000" plus "12".
      out.append(static_cast<size_t>(-d.exponent - 1), '0');
      out += d.digits;
    } else if (n <= d.exponent + 1) {
      out += d.digits;
      out.append(static_cast<size_t>(d.exponent + 1 - n), '0');
    } else {
      // 12.5 has digits "125" and exponent 1, so it splits after 2 digits.
      out += d.digits.substr(0, static_cast<size_t>(d.exponent + 1));
      out += '.';
      out += d.digits.substr(static_cast<size_t>(d.exponent + 1));
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  out += 'E';
  // There is no plus sign or padding here: 1.5e20 gives "1.5E20".
  out += ExponentText(d.exponent, 1, false);
  return out;
}

std::string FormatExponent(double x, int digits, int minExpDigits) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, x);
  std::string s(buf);
  const size_t e = s.find('E');
  // The exponent that snprintf wrote is parsed and written again with the requested width and an
  // explicit sign.
  const int exponent = std::atoi(s.c_str() + e + 1);
  return s.substr(0, e + 1) + ExponentText(exponent, minExpDigits, true);
}

std::string FormatValueRound(double x) {
  if (x == 0) return "0.0";
  if (!std::isfinite(x)) return FormatGeneral(x);
  const int k = TruncLog10(x);
  int decimals = -1;
  // k is trunc(log10|x|). 12345.678 gives k=4 and 3 decimals; 0.5 gives k=0 and 7 decimals. k of 6
  // or more, or -6 or less, takes the exponent form.
  if (k == 4 || k == 5)
    decimals = 3;
  else if (k >= 1 && k <= 3)
    decimals = 5;
  else if (k >= -5 && k <= 0)
    decimals = 7;
  if (decimals < 0) return FormatExponent(x, 6, 2);
  const double scale = std::pow(10.0, decimals);
  // FormatGeneral then drops trailing zeros, so 2.5 prints as "2.5".
  return FormatGeneral(RoundHalfEven(x * scale) / scale);
}

std::string FormatValueExp(double x) {
  if (x == 0) return "0.0";
  return FormatExponent(x, 12, 2);
}

// Negative zero compares equal to 0 and becomes +0.0, which prints as 0.000000000E+00 without a
// minus sign.
std::string FormatE(double x) { return FormatExponent(x == 0 ? 0.0 : x, 10, 2); }

std::string FormatFixed(double x, int width, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, x);
  return buf;
}

bool ParseReal(const std::string& text, double& out) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
  if (b == e) return false;
  const char* first = text.data() + b;
  // Only one plus is skipped: "+-1" fails in from_chars.
  if (*first == '+') ++first;  // from_chars refuses a leading plus
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
  // The number must use up the trimmed text: "1.5x" fails, and out is left as it was.
  if (ec != std::errc() || ptr != text.data() + e) return false;
  out = v;
  return true;
}

std::string FormatCriteriaValue(double x) {
  if (std::isnan(x)) return "NaN";
  const double r = RoundHalfEven(x * 1000.0) / 1000.0;
  // x*1000 overflows to infinity for huge x; x itself is then shown.
  return FormatGeneral(std::isfinite(r) ? r : x);
}

std::string FormatShortest(double x) {
  char buf[32];
  // Without a format argument, to_chars gives the shortest text that round-trips.
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

}  // namespace trendix
