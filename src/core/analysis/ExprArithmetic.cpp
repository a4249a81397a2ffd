#include "core/analysis/ExprArithmetic.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/analysis/ExprErrors.h"

namespace trendix::expr {

namespace {

long double Finite(long double r) {
  if (std::isinf(r)) throw EOverflow();
  if (std::isnan(r)) throw EInvalidOp();
  return r;
}

// Truncation toward zero to a 64-bit signed integer.
int64_t Trunc64(long double x) {
  const long double t = std::trunc(x);
  if (!(t >= -0x1p63L && t < 0x1p63L)) throw EInvalidOp();
  return static_cast<int64_t>(t);
}

long double Divide(long double a, long double b) {
  if (b == 0) {
    if (a == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return Finite(a / b);
}

// Repeated squaring; a negative exponent gives 1 over the positive power.
long double IntPower(long double base, int64_t exponent) {
  uint64_t m = static_cast<uint64_t>(exponent < 0 ? -exponent : exponent);
  long double result = 1, x = base;
  while (m != 0) {
    if (m & 1) result = Finite(result * x);
    m >>= 1;
    if (m != 0) x = Finite(x * x);
  }
  if (exponent < 0) return Divide(1, result);
  return result;
}

}  // namespace

long double Power(long double base, long double exponent) {
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L)
    return IntPower(base, static_cast<int64_t>(exponent));
  if (base == 0) return 0;
  if (base < 0) throw EInvalidOp();  // ln of a negative base
  return Finite(std::exp(Finite(exponent * std::log(base))));
}

long double Binary(TLexemeType op, long double a, long double b) {
  switch (op) {
    case ltPlus: return Finite(a + b);
    case ltMinus: return Finite(a - b);
    case ltAsterisk: return Finite(a * b);
    case ltSlash: return Divide(a, b);
    case ltCap: return Power(a, b);
    default: break;
  }
  // Integer operators truncate both operands, the left one first.
  const int64_t x = Trunc64(a);
  const int64_t y = Trunc64(b);
  switch (op) {
    case ltOr: return static_cast<long double>(x | y);
    case ltXor: return static_cast<long double>(x ^ y);
    case ltAnd: return static_cast<long double>(x & y);
    case ltDiv:
      if (y == 0) throw EDivByZero();
      // The one quotient outside 64 bits is still exact as a real.
      if (x == std::numeric_limits<int64_t>::min() && y == -1) return 0x1p63L;
      return static_cast<long double>(x / y);
    case ltMod:
      if (y == 0) throw EDivByZero();
      if (y == -1) return 0;
      return static_cast<long double>(x % y);
    default: throw EInvalidOp();
  }
}

long double Unary(TLexemeType op, long double a) {
  switch (op) {
    case ltMinus: return -a;
    case ltNot: return static_cast<long double>(~Trunc64(a));
    default: return a;
  }
}

long double Function(TLexemeType op, long double a) {
  switch (op) {
    // A parameter may hold an infinity: its sine is an invalid operation.
    case ltSin: return Finite(std::sin(a));
    case ltCos: return Finite(std::cos(a));
    case ltLn:
      if (a == 0) throw EZeroDivide();
      if (a < 0) throw EInvalidOp();
      return std::log(a);
    case ltExp: return Finite(std::exp(a));
    default: throw EInvalidOp();
  }
}

bool Compare(TLexemeType op, long double a, long double b) {
  switch (op) {
    case ltEqual: return a == b;
    case ltLess: return a < b;
    case ltGreater: return a > b;
    case ltLessOrEqual: return a <= b;
    case ltGreaterOrEqual: return a >= b;
    default: return a != b;
  }
}

long double NumberValue(const std::string& text) {
  long double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec == std::errc::result_out_of_range) {
    // Too large for an extended real overflows; too small becomes 0.
    const size_t e = text.find_first_of("Ee");
    if (e == std::string::npos || text[e + 1] != '-') throw EOverflow();
    return 0;
  }
  if (ec != std::errc() || ptr != end) throw EInvalidOp();  // the tokenizer never makes such a number
  return v;
}

}  // namespace trendix::expr
