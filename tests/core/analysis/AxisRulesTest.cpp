#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cmath>
#include <string>

#include "Fixtures.h"
#include "core/analysis/AxisRules.h"

namespace trendix {
namespace {

const std::string kPlain = kPlainAxisFormat;
const std::string kExp = kExponentAxisFormat;
const std::string kNbsp = "\u00A0";

TEST(AxisRules, FormatsAreThePictures) {
  EXPECT_EQ(kPlain, "#" + kNbsp + "###" + kNbsp + "##0.#####");
  EXPECT_EQ(kExp, "#.###E+00");
  EXPECT_EQ(std::string(kInitialAxisFormat), "#,###,##0.#####");
}

TEST(AxisRules, SetAxisRangeTable) {
  struct Case {
    double hi, lo;
    bool applied;
    double max, min;
    const std::string* format;
    double increment;
  } cases[] = {
      // A flat range is widened by its own magnitude on each side.
      {2.0, 2.0, true, 4.0, 0.0, &kPlain, 0.4},
      {-3.0, -3.0, true, 0.0, -6.0, &kPlain, 0.6},
      // Zero is not widened; a range narrower than 1e-4 takes the exponent form.
      {0.0, 0.0, true, 0.0, 0.0, &kExp, 0.0},
      {5e-10, 5e-10, true, 5e-10, 5e-10, &kExp, 0.0},
      // Both exponents below -5.
      {3.0e-7, 1.0e-7, true, 3.0e-7, 1.0e-7, &kExp, 0.0},
      // A zero end satisfies any exponent test: 0..2e8 has hi exponent 8.
      {2e8, 0.0, true, 2e8, 0.0, &kExp, 2e7},
      {5000.0, 0.0, true, 5000.0, 0.0, &kPlain, 500.0},
      // Exponent 7 is not above 7; only one end above 7 stays plain.
      {9e7, 1e7, true, 9e7, 1e7, &kPlain, 8e6},
      {2e8, 5.0, true, 2e8, 5.0, &kPlain, 2e7},
      {3e9, 1e8, true, 3e9, 1e8, &kExp, 3e8},
      {1.00005, 1.0, true, 1.00005, 1.0, &kExp, 1e-5},
      {37.0, 0.0, true, 37.0, 0.0, &kPlain, 4.0},
      // Inverted: the axis keeps the open limits.
      {1.0, 5.0, false, 1e12, -1e20, nullptr, 0.0},
      // Ends that are not finite (a diverged run) leave the open limits too.
      {INFINITY, 1e-7, false, 1e12, -1e20, nullptr, 0.0},
      {1.0, -INFINITY, false, 1e12, -1e20, nullptr, 0.0},
      {NAN, 0.0, false, 1e12, -1e20, nullptr, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hi=" << c.hi << " lo=" << c.lo);
    const AxisRange r = SetAxisRange(c.hi, c.lo, 10);
    EXPECT_EQ(r.applied, c.applied);
    EXPECT_EQ(r.max, c.max);
    EXPECT_EQ(r.min, c.min);
    if (c.format) {
      EXPECT_EQ(r.format, *c.format);
    }
    EXPECT_TRUE(test::Near(c.increment, r.increment));
  }
}

// A constant curve near the largest doubles, or a range spanning them, keeps
// a finite axis with exponent labels (the flat band used to overflow to an
// infinite end, and the axis fell back to its open limits: "0E+00").
TEST(AxisRules, ExtremeMagnitudesKeepTheirLabels) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    double hi, lo;
    double max, min;
    const char* top;
  } cases[] = {
      {1.7e308, 1.7e308, kMax, 0.0, "1.798E+308"},
      {-1.7e308, -1.7e308, 0.0, -kMax, "0E+00"},
      {kMax, -kMax, kMax, -kMax, "1.798E+308"},
      {1.7e308, 1.0e308, 1.7e308, 1.0e308, "1.7E+308"},
  };
  for (const Case& c : cases) {
    const AxisRange r = SetAxisRange(c.hi, c.lo, 10);
    ASSERT_TRUE(r.applied) << c.hi;
    EXPECT_EQ(r.max, c.max) << c.hi;
    EXPECT_EQ(r.min, c.min) << c.hi;
    EXPECT_EQ(r.format, kExponentAxisFormat) << c.hi;
    EXPECT_EQ(FormatPicture(r.max, r.format), c.top) << c.hi;
    EXPECT_TRUE(r.increment > 0 && std::isfinite(r.increment)) << c.hi;
    // Every tick between the ends is finite and labelled by its magnitude.
    for (double t = std::ceil(r.min / r.increment) * r.increment; t <= r.max; t += r.increment) {
      ASSERT_TRUE(std::isfinite(t));
      EXPECT_EQ(FormatPicture(t, r.format).find("NAN"), std::string::npos);
    }
  }
  EXPECT_EQ(FormatPicture(-1.7e308, kExponentAxisFormat), "-1.7E+308");
  EXPECT_TRUE(std::isfinite(NiceIncrement(1, kMax, -kMax)));
}

TEST(AxisRules, ResetValueAxisHidesAndOpens) {
  const ValueAxisReset r = ResetValueAxis();
  EXPECT_FALSE(r.visible);
  EXPECT_EQ(r.title, "");
  EXPECT_EQ(r.max, 1e12);
  EXPECT_EQ(r.min, -1e20);
}

TEST(AxisRules, NiceIncrementTable) {
  struct Case {
    int n;
    double hi, lo, expected;
  } cases[] = {
      {10, 37, 0, 4},           {10, 0.00003, 0, 0},       {10, 4, 0, 0.4},
      {10, 0.000006, 0, 0},     // below half a step of 1e-5
      {10, 0.00006, 0, 1e-5},
      {5, 100, 0, 20},          {10, 95, 0, 10},           {20, 1, 0, 0.05},
      {10, 0, 37, 3.7},         // a reversed range finds no decade: steps of 1e-5
      {10, 25, 0, 2},           // 2.5 rounds half to even
      {10, 35, 0, 4},           // 3.5 rounds half to even
      {0, 10, 0, 0},            // no divisions: the chart decides
      {10, 1e308, -1e308, 2e307},  // the span overflows, its tenth does not
      {10, NAN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " hi=" << c.hi << " lo=" << c.lo);
    EXPECT_TRUE(test::Near(c.expected, NiceIncrement(c.n, c.hi, c.lo)));
  }
}

TEST(AxisRules, FormatPictureTable) {
  const std::string initial = kInitialAxisFormat;
  struct Case {
    double value;
    const std::string* picture;
    std::string expected;
  } cases[] = {
      {0, &kPlain, "0"},
      {5, &kPlain, "5"},
      {0.5, &kPlain, "0.5"},
      {-0.25, &kPlain, "-0.25"},
      {999, &kPlain, "999"},
      // A group blank shows only when a digit stands to its left.
      {1234, &kPlain, "1" + kNbsp + "234"},
      {-1234.5, &kPlain, "-1" + kNbsp + "234.5"},
      {1234567.125, &kPlain, "1" + kNbsp + "234" + kNbsp + "567.125"},
      // Digits beyond the picture's marks keep the grouping.
      {1234567890, &kPlain, "1" + kNbsp + "234" + kNbsp + "567" + kNbsp + "890"},
      // Up to five decimals, rounded; trailing zeros dropped.
      {0.123456789, &kPlain, "0.12346"},
      {2.000001, &kPlain, "2"},
      {-0.000001, &kPlain, "0"},
      {1234.5, &initial, "1,234.5"},
      {1e-7, &kExp, "1E-07"},
      {1.5e-7, &kExp, "1.5E-07"},
      {-2.5e8, &kExp, "-2.5E+08"},
      {123456, &kExp, "1.235E+05"},
      {9.9996e5, &kExp, "1E+06"},
      {1e100, &kExp, "1E+100"},
      {0, &kExp, "0E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value=" << c.value << " picture=" << *c.picture);
    EXPECT_EQ(FormatPicture(c.value, *c.picture), c.expected);
  }
}

TEST(AxisRules, FormatPictureLiteralsAndZeroMarks) {
  EXPECT_EQ(FormatPicture(3.14159, "0.00"), "3.14");
  EXPECT_EQ(FormatPicture(3, "000.0"), "003.0");
  EXPECT_EQ(FormatPicture(7.5, "t = 0.# s"), "t = 7.5 s");
  EXPECT_EQ(FormatPicture(12, "0E+000"), "1E+001");
  EXPECT_EQ(FormatPicture(0.012, "0.0E-00"), "1.2E-02");
  EXPECT_EQ(FormatPicture(120, "0.0E-00"), "1.2E02");
  // A picture with more digits than a short buffer holds keeps its exponent.
  EXPECT_EQ(FormatPicture(1.5, "0." + std::string(70, '0') + "E+00"), "1.5" + std::string(69, '0') + "E+00");
}

}  // namespace
}  // namespace trendix
