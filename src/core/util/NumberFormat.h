#pragma once
#include <string>

namespace trendix {

// General number format: shortest form with up to 15 significant digits,
// "." as separator, fixed notation for 1e-5 <= |x| < 1e15, otherwise
// "3.4E-6" style scientific notation.
std::string FormatGeneral(double x, int precision = 15);

// Compact number text of log lines, value lists and messages.
std::string FormatValueRound(double x);

// Exponent form with 12 significant digits: 1.23456789012E+03; 0 gives "0.0".
std::string FormatValueExp(double x);

// Exponent form with the given significant digits and at least
// minExpDigits exponent digits: FormatExponent(1234567, 6, 2) = 1.23457E+06.
std::string FormatExponent(double x, int digits, int minExpDigits);

// Exponent format E of written tables: 1.250000000E+01.
std::string FormatE(double x);

// Fixed notation right-aligned in width with the given decimals; a number
// that needs more characters widens the field.
std::string FormatFixed(double x, int width, int decimals);

// A criteria value (RMS or FFT difference in percent) rounded half to even
// to three decimals in the general format, as the criteria line and the
// compare report show it. NaN reads "NaN"; a value too large to scale by
// 1000 (past about 1e305) or an infinity has no decimals left to round and
// is shown as it is.
std::string FormatCriteriaValue(double x);

// Parses a real with "." as separator (exponent allowed, surrounding blanks
// accepted). Returns false when the whole text is not one number.
bool ParseReal(const std::string& text, double& out);

// The shortest text that reads back as the same double ("inf", "nan" for
// those).
std::string FormatShortest(double x);

}  // namespace trendix
