/*
 * Table tests for the text helpers: the general, rounded, exponent and fixed number formats,
 * parsing of reals, half-to-even rounding and truncated log10. They also cover time lookup by
 * bisection, conversion between UTF-8 and code page 1251, and the three-decimal criteria format.
 * Each case pairs an input with the exact text or index expected.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/util/CodePage.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"
#include "core/util/TimeIndex.h"

namespace trendix {
namespace {

// One input and its exact expected text.
struct FormatCase {
  double x;
  const char* text;
};

TEST(NumberFormat, General) {
  // 123456789012345 and 0.00001 stay plain while 1e15 and 3.4e-6 switch to exponent form; 1/3
  // shows 15 significant digits.
  const FormatCase cases[] = {
      {0.0, "0"},          {1.0, "1"},           {-2.5, "-2.5"},        {3.4e-6, "3.4E-6"},
      {1e20, "1E20"},      {0.00001, "0.00001"}, {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},      {0.1, "0.1"},         {1.0 / 3.0, "0.333333333333333"},
      {12.5, "12.5"},      {-1.5e-7, "-1.5E-7"}, {100.0, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.x), c.text) << c.x;
}

TEST(NumberFormat, ValueRound) {
  // 12345.6789 and 100.123456 keep eight significant digits, while 1234567 and 1e6 take a
  // six-digit exponent form.
  const FormatCase cases[] = {
      {12345.6789, "12345.679"}, {2.718281828, "2.7182818"}, {0.000123456789, "0.0001235"},
      {1234567, "1.23457E+06"},  {0.0, "0.0"},               {-12345.6789, "-12345.679"},
      {100.123456, "100.12346"}, {1.5e-7, "1.50000E-07"},    {0.5, "0.5"},
      {1000000.0, "1.00000E+06"}, {9.87654321e-6, "9.9E-6"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValueRound(c.x), c.text) << c.x;
}

TEST(NumberFormat, ValueExpAndTableFormats) {
  EXPECT_EQ(FormatValueExp(1234.56789012), "1.23456789012E+03");
  EXPECT_EQ(FormatValueExp(1234.5), "1.23450000000E+03");
  EXPECT_EQ(FormatValueExp(0.0), "0.0");
  // Nine decimals in the mantissa, and −0 prints without a sign.
  EXPECT_EQ(FormatE(12.5), "1.250000000E+01");
  EXPECT_EQ(FormatE(-0.003), "-3.000000000E-03");
  EXPECT_EQ(FormatE(0.0), "0.000000000E+00");
  EXPECT_EQ(FormatE(-0.0), "0.000000000E+00");
  EXPECT_EQ(FormatE(1e123), "1.000000000E+123");
  // Width, then decimals, right-aligned; a number wider than the field prints whole, 16 characters
  // for a width of 12.
  EXPECT_EQ(FormatFixed(0.5, 12, 6), "    0.500000");
  EXPECT_EQ(FormatFixed(-0.5, 11, 5), "   -0.50000");
  EXPECT_EQ(FormatFixed(123456789.0, 12, 6), "123456789.000000");
}

TEST(NumberFormat, ParseReal) {
  double v = 0;
  EXPECT_TRUE(ParseReal("1.0e-5", v));
  EXPECT_DOUBLE_EQ(v, 1e-5);
  // Surrounding spaces and a leading plus are accepted; a decimal comma and an empty string are
  // not.
  EXPECT_TRUE(ParseReal(" +2.5 ", v));
  EXPECT_DOUBLE_EQ(v, 2.5);
  EXPECT_FALSE(ParseReal("1,5", v));
  EXPECT_FALSE(ParseReal("abc", v));
  EXPECT_FALSE(ParseReal("", v));
}

TEST(Rounding, HalfToEven) {
  // Ties go to the even neighbour: 0.5 to 0 and 2.5 to 2.
  EXPECT_EQ(RoundToInt(0.5), 0);
  EXPECT_EQ(RoundToInt(1.5), 2);
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(-2.5), -2);
  // log10(0.00012) ≈ −3.92 truncates toward zero to −3, and log10(12345) ≈ 4.09 to 4.
  EXPECT_EQ(TruncLog10(0.00012), -3);
  EXPECT_EQ(TruncLog10(12345.0), 4);
}

TEST(TimeIndex, BisectionRules) {
  const std::vector<double> axis = {0.0, 0.5, 1.0, 1.5, 2.0};
  // Times before the first sample clamp to index 0, and after the last to 4.
  EXPECT_EQ(TimeIndex(axis, -1.0), 0);
  EXPECT_EQ(TimeIndex(axis, 0.0), 0);
  EXPECT_EQ(TimeIndex(axis, 2.0), 4);
  EXPECT_EQ(TimeIndex(axis, 9.0), 4);
  EXPECT_EQ(TimeIndex(axis, 1.0), 2);
  EXPECT_EQ(TimeIndex(axis, 1.0000005), 2);  // within 1e-6
  // Between samples: one of the two neighbours, the last one examined.
  const int i = TimeIndex(axis, 1.2);
  EXPECT_TRUE(i == 2 || i == 3) << i;
  // An empty axis returns 0.
  EXPECT_EQ(TimeIndex(std::vector<double>{}, 1.0), 0);
}

TEST(CodePage, RoundTripsCyrillic) {
  const std::string utf8 = "Время, с";
  const std::string cp = Utf8ToCp1251(utf8);
  // Each of the 8 characters maps to one byte.
  EXPECT_EQ(cp.size(), 8u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xC2);
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
  EXPECT_EQ(Utf8ToCp1251("T.CH6(1,2)"), "T.CH6(1,2)");
  EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xAC" "b"), "a\x88" "b");  // the euro sign exists in 1251
  // A character absent from 1251 becomes '?'.
  EXPECT_EQ(Utf8ToCp1251("a\xF0\x9F\x98\x80" "b"), "a?b");       // an emoji does not
}

}  // namespace
}  // namespace trendix

namespace trendix {
namespace {

TEST(NumberFormat, CriteriaValue) {
  const double inf = std::numeric_limits<double>::infinity();
  // Three decimals with ties to even: 0.0625·1000 = 62.5 rounds to 62 and 0.1875 to 188. 0.0004
  // rounds to 0 and prints as "0".
  const FormatCase cases[] = {
      {0.0, "0"},        {1.23456, "1.235"},  {0.0625, "0.062"},     {0.1875, "0.188"},  // half to even
      {-3.14159, "-3.142"}, {0.0004, "0"},    {12.5, "12.5"},       {1e300, "1E300"},
      // Scaling by 1000 overflows past about 1e305: the value stays as it is.
      {1.7e308, "1.7E308"}, {-1.7e308, "-1.7E308"}, {inf, "INF"}, {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCriteriaValue(c.x), c.text) << c.x;
}

}  // namespace
}  // namespace trendix
