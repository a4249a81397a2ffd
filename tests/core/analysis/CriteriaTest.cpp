/*
 * Tests for SpectrumHalf and CompareSeries, which grades series b against reference series a over
 * their first N points and returns an rms value, an fft value and a flag. Small helpers build
 * deterministic series, so every expectation can be worked out by hand or reproduced exactly. The
 * cases cover hand-derived values, verdicts at the limits and cut-off in each mode, refused
 * lengths, and agreement with test::ReferenceGrade's direct Fourier sum. The final test reuses one
 * FftWorkspace across many lengths and checks each result against the reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "ReferenceGrade.h"
#include "core/analysis/Criteria.h"

namespace trendix {
namespace {

using test::Near;
using Series = std::vector<double>;

constexpr double kPi = std::numbers::pi;
// Serves two purposes: in the hand table it marks a case whose rms is not checked, and in the
// verdict table it is the NaN placed into a series.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Evaluates f at k = 0..n-1 in order, so a lambda can read earlier entries of other series.
Series Generate(size_t n, const std::function<double(size_t)>& f) {
  Series s(n);
  for (size_t k = 0; k < n; ++k) s[k] = f(k);
  return s;
}

Series Constant(size_t n, double v) { return Series(n, v); }

// A smooth signal with a mean and a few harmonics at and between bins.
double Smooth(size_t k, size_t n, double mean) {
  // With x = k/n, the integer frequencies 5 and 17 fall exactly on transform bins, while 7.3 falls
  // between bins and spreads over its neighbours.
  const double x = static_cast<double>(k) / static_cast<double>(n);
  return mean + std::sin(2 * kPi * 5 * x) + 0.3 * std::cos(2 * kPi * 17 * x + 0.4) + 0.05 * std::sin(2 * kPi * 7.3 * x);
}

// Deterministic noise in [-1, 1).
double Noise(size_t k, uint32_t seed) {
  // Hash-style mixing of seed and index. The final uint32_t s lies in [0, 2^32), so s / 2^31 - 1
  // lies in [-1, 1). Equal seeds give equal sequences, and "b = a + 0.3 * Noise(k, 8)" relies on
  // this.
  uint32_t s = seed * 2654435761u + static_cast<uint32_t>(k) * 40503u;
  s ^= s >> 13;
  s *= 0x5bd1e995u;
  s ^= s >> 15;
  return static_cast<double>(s) / 2147483648.0 - 1.0;
}

TEST(SpectrumHalf, RoundsHalfToEven) {
  const struct {
    size_t N, H;
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {999, 500}, {1000, 500}, {1001, 501}, {1002, 502}};
  for (const auto& c : cases) EXPECT_EQ(SpectrumHalf(c.N), c.H) << "N = " << c.N;
}

// Values that follow from the definition by hand, without any transform.
TEST(CompareSeries, HandComputedValues) {
  // 2, 0, 2, 0, ... is 1 + (-1)^k, so against Constant(n, 1) the difference is the Nyquist
  // coefficient alone.
  const auto alternating = [](size_t n) { return Generate(n, [](size_t k) { return k % 2 == 0 ? 2.0 : 0.0; }); };
  // Compared with Constant(1000, 1), the difference is a cosine at bin 3 with |X[3]| = eps * 500.
  // For eps = 2.1e-10 that is 1.05e-7, which clears the N * 1e-10 = 1e-7 threshold; 1.9e-10 gives
  // 9.5e-8, which does not.
  const auto tone = [](size_t n, double eps) {
    return Generate(n, [n, eps](size_t k) { return 1 + eps * std::cos(2 * kPi * 3 * static_cast<double>(k) / n); });
  };
  const struct Case {
    const char* name;
    Series a, b;
    double rms, fft;
  } cases[] = {
      // The Nyquist coefficient of 1 + (-1)^k takes part only when N/2 is odd.
      {"nyquist N=2", alternating(2), Constant(2, 1), 100, 2.0 / 3.0},
      {"nyquist N=4", alternating(4), Constant(4, 1), 100, 0},
      {"nyquist N=6", alternating(6), Constant(6, 1), 100, 2.0 / 3.0},
      {"nyquist N=1000", alternating(1000), Constant(1000, 1), 100, 0},
      {"nyquist N=1002", alternating(1002), Constant(1002, 1), 100, 2.0 / 3.0},
      // A constant difference is the zero-frequency coefficient alone, whose
      // test is signed: a negative difference (b above a) contributes nothing.
      {"b below a", Constant(16, 10), Constant(16, 9), 10, 0.1},
      {"b above a", Constant(16, 10), Constant(16, 11), 10, 0},
      {"negative reference", Constant(16, -10), Constant(16, -9), -10, 0},
      {"halved", Constant(16, 1), Constant(16, 0.5), 50, 0.5},
      {"zero reference", Constant(16, 0), Constant(16, 5), 0, 0},
      // The zero-frequency threshold is absolute: X[0] >= 1e-10.
      {"mean above threshold", Constant(1000, 1), Constant(1000, 1 - 2e-13), kNoValue, 2e-13},
      {"mean below threshold", Constant(1000, 1), Constant(1000, 1 - 5e-14), kNoValue, 0},
      // Other coefficients need |X[m]| >= N * 1e-10; a cosine of amplitude
      // eps at bin 3 has |X[3]| = eps * N / 2.
      {"tone above threshold", Constant(1000, 1), tone(1000, 2.1e-10), kNoValue, 2.1e-10},
      {"tone below threshold", Constant(1000, 1), tone(1000, 1.9e-10), kNoValue, 0},
  };
  for (const Case& c : cases) {
    // N is the full length of a, and the configuration is default.
    const SeriesGrade g = CompareSeries(c.a, c.b, c.a.size(), CriteriaConfig{});
    if (!std::isnan(c.rms)) {
      EXPECT_TRUE(Near(c.rms, g.rms, 1e-12)) << c.name;
    }
    // An expected 0 means the threshold suppresses every coefficient, so the result must be
    // exactly zero, not merely small.
    if (c.fft == 0) {
      EXPECT_EQ(g.fft, 0.0) << c.name;
    } else {
      // The threshold cases carry the rounding of 1 - x in their difference.
      EXPECT_NEAR(c.fft, g.fft, (c.fft < 1e-3 ? 1e-3 : 1e-9) * c.fft) << c.name;
    }
    // With b = a the criteria report exact zeros.
    const SeriesGrade same = CompareSeries(c.a, c.a, c.a.size(), CriteriaConfig{});
    EXPECT_EQ(same.rms, 0.0) << c.name;
    EXPECT_EQ(same.fft, 0.0) << c.name;
    EXPECT_EQ(same.flag, -1) << c.name;
  }
}

// Builds a configuration with only the mode and the FFT switch set; limits and the cut-off keep
// their defaults.
CriteriaConfig Mode(CriteriaMode mode, bool doFft = true) {
  CriteriaConfig c;
  c.Mode = mode;
  c.DoFft = doFft;
  return c;
}

// In the expectations below, -1 means agreement and 1 means the mode's criteria fail. 0 appears
// where only the peak relative difference exceeds its limit, for example 100 against 105.001.
TEST(CompareSeries, Verdicts) {
  const double tiny = 1e-6;
  // The magnitudes are 100, but the maximum is only tiny. The cut-off therefore sees a small
  // series even though its values are large.
  Series negativeWithTinyMax = Constant(8, -100);
  negativeWithTinyMax[7] = tiny;
  // Nine points, of which only eight are compared (N = 8). The ninth value, 100, raises the
  // maximum above the cut-off, so the 4% rms difference counts and the flag is 1.
  Series tinyThenLarge = Constant(9, tiny);
  tinyThenLarge[8] = 100;
  // For 1 against 0.5, the hand table gives rms 50 and fft 0.5. These limits put both values
  // exactly on their limits, so a strict comparison passes them.
  CriteriaConfig atLimits = Mode(CriteriaMode::FftOrRms);
  atLimits.RmsLimit = 50;
  atLimits.FftLimit = 0.5;
  CriteriaConfig fftJustBelow = atLimits;
  // The double just below 0.5, so an fft of exactly 0.5 exceeds the limit.
  fftJustBelow.FftLimit = std::nextafter(0.5, 0.0);

  const struct Case {
    const char* name;
    Series a, b;
    size_t N;
    CriteriaConfig config;
    int flag;
  } cases[] = {
      {"relative difference exactly at the peak limit", Constant(8, 100), Constant(8, 105), 8, Mode(CriteriaMode::FftAndRms), -1},
      {"relative difference just above the peak limit", Constant(8, 100), Constant(8, 105.001), 8, Mode(CriteriaMode::FftAndRms),
       0},
      {"negative reference", Constant(8, -100), Constant(8, -106), 8, Mode(CriteriaMode::FftAndRms), 0},
      {"rms alone fails 'or'", Constant(8, 100), Constant(8, 105), 8, Mode(CriteriaMode::FftOrRms), 1},
      {"zero reference never fails", Constant(8, 0), Constant(8, 5), 8, Mode(CriteriaMode::FftOrRms), -1},
      {"cut-off shields rms but not the peak difference", Constant(8, tiny), Constant(8, 2 * tiny), 8,
       Mode(CriteriaMode::FftOrRms), 0},
      {"one point just above the peak limit, below the cut-off", Constant(8, tiny),
       Generate(8, [&](size_t k) { return k == 5 ? 1.0501 * tiny : tiny; }), 8, Mode(CriteriaMode::FftOrRms), 0},
      {"cut-off looks at the maximum, not the magnitude", negativeWithTinyMax,
       Generate(8, [&](size_t k) { return negativeWithTinyMax[k] * 1.04; }), 8, Mode(CriteriaMode::FftOrRms), -1},
      {"cut-off looks past the compared points", tinyThenLarge, Constant(8, 1.04 * tiny), 8, Mode(CriteriaMode::FftOrRms), 1},
      {"both criteria fail 'and'", Constant(8, 1), Constant(8, 0.5), 8, Mode(CriteriaMode::FftAndRms), 1},
      {"limits are strict", Constant(8, 1), Constant(8, 0.5), 8, atLimits, 0},
      {"fft just above its limit", Constant(8, 1), Constant(8, 0.5), 8, fftJustBelow, 1},
      {"no fft: rms within its limit", Constant(8, 100), Constant(8, 101), 8, Mode(CriteriaMode::FftOrRms, false), -1},
      {"no fft: rms beyond its limit", Constant(8, 100), Constant(8, 103), 8, Mode(CriteriaMode::FftOrRms, false), 1},
      {"NaN in file 2", Constant(8, 100), Generate(8, [](size_t k) { return k == 3 ? kNoValue : 100.0; }), 8,
       Mode(CriteriaMode::FftAndRms), 1},
      {"infinity in file 1", Generate(8, [](size_t k) { return k == 2 ? HUGE_VAL : 1.0; }), Constant(8, 1), 8,
       Mode(CriteriaMode::FftAndRms, false), 1},
  };
  for (const Case& c : cases) {
    // Only the flag is checked here; the values are covered by the hand table and the reference
    // comparison.
    EXPECT_EQ(CompareSeries(c.a, c.b, c.N, c.config).flag, c.flag) << c.name;
  }
}

// With DoFft off, fft must be exactly zero and rms alone decides. Scaling by 1.3 gives an rms well
// above 2, so the flag is 1.
TEST(CompareSeries, WithoutFftTheFourierValueIsZero) {
  const Series a = Generate(64, [](size_t k) { return Smooth(k, 64, 4); });
  const Series b = Generate(64, [](size_t k) { return 1.3 * Smooth(k, 64, 4); });
  const SeriesGrade g = CompareSeries(a, b, 64, Mode(CriteriaMode::FftOrRms, false));
  EXPECT_EQ(g.fft, 0.0);
  EXPECT_GT(std::fabs(g.rms), 2.0);
  EXPECT_EQ(g.flag, 1);
}

// N must be at least 1 and no larger than the shorter series. N = 0 and N = 9 (b has 8 points)
// throw, and N = 8 is accepted.
TEST(CompareSeries, RefusesLengthsTheSeriesCannotHold) {
  const Series a(10, 1.0), b(8, 1.0);
  EXPECT_THROW(CompareSeries(a, b, 0, CriteriaConfig{}), std::invalid_argument);
  EXPECT_THROW(CompareSeries(a, b, 9, CriteriaConfig{}), std::invalid_argument);
  EXPECT_NO_THROW(CompareSeries(a, b, 8, CriteriaConfig{}));
}

// Generated pairs graded by the implementation and by the direct Fourier
// sum of the reference agree in value and verdict, in every mode.
TEST(CompareSeries, AgreesWithDirectComputation) {
  // a and b take the length N as their second argument, so Smooth spans the compared points even
  // when a is longer.
  struct Pair {
    const char* name;
    size_t N;
    std::function<double(size_t, size_t)> a, b;  // (k, N)
    // With extra > 0, a is longer than N. In "shorter than file 1" those points are 500, which
    // tests that only the first N points are compared while the tail can still affect the cut-off.
    size_t extra = 0;                             // points of file 1 past N
  };
  const Pair pairs[] = {
      {"identical", 1000, [](size_t k, size_t n) { return Smooth(k, n, 3); },
       [](size_t k, size_t n) { return Smooth(k, n, 3); }},
      {"scaled", 1000, [](size_t k, size_t n) { return Smooth(k, n, 3); },
       [](size_t k, size_t n) { return 1.08 * Smooth(k, n, 3); }},
      {"single spike, odd N", 999, [](size_t k, size_t n) { return Smooth(k, n, 50); },
       [](size_t k, size_t n) { return k == 37 ? 1.2 * Smooth(k, n, 50) : Smooth(k, n, 50); }},
      {"zero reference, N/2 odd", 1002, [](size_t, size_t) { return 0.0; },
       [](size_t k, size_t n) { return Smooth(k, n, 1); }},
      {"negative mean, N/2 odd", 1002, [](size_t k, size_t n) { return Smooth(k, n, -20); },
       [](size_t k, size_t n) { return Smooth(k, n, -20) + 0.5 * std::cos(2 * kPi * 40 * k / double(n)); }},
      {"noise", 1001, [](size_t k, size_t) { return 10 + Noise(k, 1); },
       [](size_t k, size_t) { return 10 + Noise(k, 1) + 0.2 * Noise(k, 2); }},
      // Noise puts something into every coefficient, the Nyquist one too, so
      // the even lengths check the half-length transform over the whole spectrum.
      {"noise, N/2 even", 1000, [](size_t k, size_t) { return 10 + Noise(k, 3); },
       [](size_t k, size_t) { return 10 + Noise(k, 3) + 0.2 * Noise(k, 4); }},
      {"noise, N/2 odd", 1002, [](size_t k, size_t) { return 10 + Noise(k, 5); },
       [](size_t k, size_t) { return 10 + Noise(k, 5) + 0.2 * Noise(k, 6); }},
      {"drift", 512, [](size_t k, size_t n) { return Smooth(k, n, 2); },
       [](size_t k, size_t n) { return Smooth(k, n, 2) + 0.002 * static_cast<double>(k); }},
      {"shorter than file 1", 64, [](size_t k, size_t n) { return k < n ? 1e-6 * Smooth(k, n, 3) : 500.0; },
       [](size_t k, size_t n) { return 1.5e-6 * Smooth(k, n, 3); }, 40},
      {"two points", 2, [](size_t k, size_t) { return 1.0 + static_cast<double>(k); },
       [](size_t k, size_t) { return 1.5 + static_cast<double>(k); }},
      {"three points", 3, [](size_t k, size_t) { return 4.0 - static_cast<double>(k); },
       [](size_t k, size_t) { return 4.0 - 1.1 * static_cast<double>(k); }},
  };
  // Each pair is graded in both modes with FFT on, and in FftOrRms without FFT.
  const CriteriaConfig configs[] = {Mode(CriteriaMode::FftAndRms), Mode(CriteriaMode::FftOrRms), Mode(CriteriaMode::FftOrRms, false)};
  for (const Pair& p : pairs) {
    // Only a gets the extra points; b always has exactly N.
    const Series a = Generate(p.N + p.extra, [&](size_t k) { return p.a(k, p.N); });
    const Series b = Generate(p.N, [&](size_t k) { return p.b(k, p.N); });
    for (const CriteriaConfig& config : configs) {
      const test::ReferenceResult want = test::ReferenceGrade(a, b, p.N, config);
      const SeriesGrade got = CompareSeries(a, b, p.N, config);
      // The label identifies the pair, the mode and whether FFT is off, so a failure message names
      // its configuration.
      const std::string what = std::string(p.name) + " mode " + CriteriaModeCaption(config.Mode) +
                               (config.DoFft ? "" : " no fft");
      // rms is held to 1e-12 and fft to 1e-9, because the transform sums in a different order from
      // the direct sum.
      EXPECT_TRUE(Near(want.rms, got.rms, 1e-12)) << what;
      EXPECT_TRUE(Near(want.fft, got.fft, 1e-9)) << what;
      EXPECT_EQ(want.flag, got.flag) << what;
    }
  }
}

// The half spectrum of the real transform gives the sums of the full one
// (the mirrored coefficients counted twice, the zero and the Nyquist
// coefficient once) at even, odd and prime lengths, against the direct sum.
TEST(CompareSeries, HalfSpectrumSumsAtEvenOddAndPrimeLengths) {
  // Primes such as 97, 509 and 1009 and composites such as 2310 = 2*3*5*7*11 exercise different
  // factorizations of the transform length; N = 1 and 2 are the degenerate ends.
  const size_t lengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 30, 31, 64, 97, 100, 101,
                            127, 128, 243, 255, 256, 500, 509, 998, 1000, 1009, 1024, 2310};
  FftWorkspace ws;  // one workspace across the lengths, as a worker keeps it
  for (size_t N : lengths) {
    // a mixes noise into every coefficient and b perturbs it by a second noise sequence, so every
    // bin, including the Nyquist bin, contributes to the sum.
    const Series a = Generate(N, [&](size_t k) { return 10 + Noise(k, 7) + Smooth(k, N, 2); });
    const Series b = Generate(N, [&](size_t k) { return a[k] + 0.3 * Noise(k, 8); });
    const CriteriaConfig config = Mode(CriteriaMode::FftAndRms);
    const test::ReferenceResult want = test::ReferenceGrade(a, b, N, config);
    // This overload uses the shared workspace, so its results at each length must match fresh
    // reference results whatever length ran before.
    const SeriesGrade got = CompareSeries(a, b, N, config, ws);
    EXPECT_TRUE(Near(want.fft, got.fft, 1e-9)) << "N = " << N << ": " << want.fft << " vs " << got.fft;
    EXPECT_EQ(want.flag, got.flag) << "N = " << N;
  }
}

}  // namespace
}  // namespace trendix
