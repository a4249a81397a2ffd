/*
 * Tests the helpers behind pair grading and campaigns. They cover threshold files of glob rules
 * and the first-match lookup, the peak-based first divergence and peak percent, and min/max
 * thinning of plot series. They also cover resampling one run onto another's times, manifest and
 * shard parsing, and the worst-first ordering of graded parameters. Error cases are checked by
 * their full message text, captured through ErrorOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "Fixtures.h"
#include "core/analysis/Campaign.h"
#include "core/analysis/PairGrading.h"
#include "core/analysis/Thresholds.h"

namespace trendix {
namespace {

// Returns the what() text of any std::exception that f throws, or an empty string when it returns
// normally, so a test can compare error messages directly.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(Thresholds, ParsesRulesWithCommentsAndBlankLines) {
  // Text after '#' and blank lines are dropped, fields split on runs of spaces or tabs, and each
  // remaining line yields one rule in file order.
  const auto rules = ParseThresholds("# pressures are strict\n\nP.*  0.1 1 2   # tight\n  *  0.5\t4 10\n", "t.txt");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].Pattern, "P.*");
  EXPECT_EQ(rules[0].FftLimit, 0.1);
  EXPECT_EQ(rules[0].RmsLimit, 1);
  EXPECT_EQ(rules[0].PeakLimit, 2);
  EXPECT_EQ(rules[1].Pattern, "*");
  EXPECT_EQ(rules[1].PeakLimit, 10);
}

TEST(Thresholds, MalformedLineNamesFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Errors give the file name and the 1-based line, counting comment and blank lines. A limit must
  // read in full as a finite number >= 0, so "inf", the overflowing "1e999" and "3x" all fail.
  const Case cases[] = {
      {"A 1 2\n", "t.txt:1: expected 'pattern fft rms peak', found 3 fields"},
      {"# c\nA 1 2 3 4\n", "t.txt:2: expected 'pattern fft rms peak', found 5 fields"},
      {"A 1 2 3\n\nB x 2 3\n", "t.txt:3: the fft limit 'x' is not a number >= 0"},
      {"A 1 -2 3\n", "t.txt:1: the rms limit '-2' is not a number >= 0"},
      {"A 1 2 inf\n", "t.txt:1: the peak limit 'inf' is not a number >= 0"},
      {"A 1 2 1e999\n", "t.txt:1: the peak limit '1e999' is not a number >= 0"},
      {"A 1 2 3x\n", "t.txt:1: the peak limit '3x' is not a number >= 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { ParseThresholds(c.text, "t.txt"); }), c.expected) << c.text;
}

TEST(Thresholds, GlobPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // '*' matches any run of characters, including an empty one, and '?' matches exactly one
  // character. Matching is case-sensitive and must cover the whole name, so "*a*b" fails on
  // "xxaybz" because of the trailing z.
  const Case cases[] = {
      {"*", "", true},           {"*", "P.CH1(2)", true},     {"P.*", "P.CH1(2)", true},
      {"P.*", "Q.CH1", false},   {"*(2)", "P.CH1(2)", true},  {"*(2)", "P.CH1(12)", false},
      {"P.CH?", "P.CH1", true},  {"P.CH?", "P.CH12", false},  {"P.CH?", "P.CH", false},
      {"*a*b", "xxaybz", false}, {"*a*b*", "xxaybz", true}, {"abc", "abc", true},
      {"abc", "ABC", false},     {"a**c", "abbc", true},      {"?*", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GlobMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Thresholds, FirstMatchingRuleWins) {
  // Rules are tried in file order and the first match wins; a name that no rule matches gives
  // nullptr, not a default rule.
  const auto rules = ParseThresholds("P.CH1 1 1 1\nP.* 2 2 2\n* 3 3 3\n", "t");
  EXPECT_EQ(FindRule(rules, "P.CH1")->FftLimit, 1);
  EXPECT_EQ(FindRule(rules, "P.CH2")->FftLimit, 2);
  EXPECT_EQ(FindRule(rules, "V.POS")->FftLimit, 3);
  EXPECT_EQ(FindRule(ParseThresholds("P.* 2 2 2\n", "t"), "V.POS"), nullptr);
}

TEST(FirstDivergenceTest, FollowsThePeakCriterion) {
  const std::vector<double> t = {0, 1, 2, 3};
  struct Case {
    std::vector<double> a, b;
    double limit;
    std::optional<double> expected;
  };
  // The result is the first time at which |b-a|/|a| exceeds limit percent strictly. In the first
  // row, t=1 gives 0.4/10 = 4% and t=2 gives 0.6/10 = 6% > 5, so the answer is 2.0.
  const Case cases[] = {
      {{10, 10, 10, 10}, {10, 10.4, 10.6, 10}, 5, 2.0},  // 6 % at t=2
      {{10, 10, 10, 10}, {10, 10.5, 10.5, 10}, 5, {}},   // exactly 5 % is no failure
      {{0, 0, 0, 0}, {1, 1, 1, 1}, 5, {}},               // a == 0 never counts
      {{-10, -10, -10, -10}, {-10, -9, -10, -10}, 5, 1.0},  // relative to |a|
      {{10, 10, 10, 10}, {10, 10, 10, 10.0001}, 0, 3.0},    // limit 0: any difference
      {{10, NAN, 10, 10}, {10, 10, 10, 20}, 5, 3.0},        // NaN passes the test, as in the criterion
  };
  for (const Case& c : cases) EXPECT_EQ(FirstDivergence(t, c.a, c.b, c.limit), c.expected);
}

// The first divergence exists exactly when the criterion flags the peak.
TEST(FirstDivergenceTest, AgreesWithCompareSeriesOnRandomRuns) {
  // A fixed seed keeps the trials repeatable. With FFT off and an RMS limit of 1e300, only the
  // peak check is left to fail a series. Every third trial uses an all-zero a, which must never
  // diverge, and b stays within 6% of a against limits of 1 to 5%.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  CriteriaConfig config;
  config.DoFft = false;
  config.RmsLimit = 1e300;
  for (int trial = 0; trial < 200; ++trial) {
    const size_t n = 5 + trial % 20;
    std::vector<double> t(n), a(n), b(n);
    for (size_t k = 0; k < n; ++k) {
      t[k] = 0.1 * static_cast<double>(k);
      a[k] = trial % 3 == 0 ? 0.0 : u(rng) * 10;
      b[k] = a[k] * (1 + 0.06 * u(rng));
    }
    config.PeakLimit = 1 + trial % 5;
    const SeriesGrade g = CompareSeries(a, b, n, config);
    EXPECT_EQ(g.flag == 0, FirstDivergence(t, a, b, config.PeakLimit).has_value()) << trial;
  }
}

TEST(PeakPercentTest, LargestRelativeDifference) {
  // 10 to 10.5 is 5%, the 0 entry is skipped, and -4 to -5 is 1/|-4| = 25%, the largest.
  EXPECT_DOUBLE_EQ(PeakPercent(std::vector<double>{10, 0, -4}, std::vector<double>{10.5, 3, -5}), 25.0);
  // When every reference value is zero, no ratio is taken and the result is 0.
  EXPECT_EQ(PeakPercent(std::vector<double>{0, 0}, std::vector<double>{1, 2}), 0.0);
}

TEST(MinMaxBucketsTest, KeepsEverySpikeAndTheEnds) {
  std::vector<double> y(10000, 1.0);
  y[1234] = 50;
  y[7777] = -50;
  // 100 buckets hold at most a minimum and a maximum each, plus the first and last index, so at
  // most 202 indices. They must be sorted, distinct, and include both spikes.
  const std::vector<size_t> idx = MinMaxBuckets(y, 100);
  EXPECT_LE(idx.size(), 202u);
  EXPECT_TRUE(std::is_sorted(idx.begin(), idx.end()));
  EXPECT_EQ(std::adjacent_find(idx.begin(), idx.end()), idx.end());
  for (size_t must : {size_t{0}, size_t{1234}, size_t{7777}, size_t{9999}})
    EXPECT_NE(std::find(idx.begin(), idx.end(), must), idx.end()) << must;
  // With fewer points than buckets, all three indices are kept.
  EXPECT_EQ(MinMaxBuckets(std::vector<double>{3, 1, 2}, 100).size(), 3u);
}

TEST(ThinPlotTest, KeepsTimesAndRoundsValuesToSevenDigits) {
  const std::vector<double> t = {0.1234567891, 1, 2};
  const std::vector<double> a = {1.23456789, -123456789.0, 0.000123456789};
  const std::vector<double> b = {NAN, 0, 1e300};
  // Times pass through unrounded, while values are rounded to seven significant digits; NaN stays
  // NaN and 1e300 is unchanged.
  const ReportPlot p = ThinPlot(t, a, b, 100);
  EXPECT_EQ(p.t, t);
  EXPECT_EQ(p.a, (std::vector<double>{1.234568, -123456800.0, 0.0001234568}));
  EXPECT_TRUE(std::isnan(p.b[0]));
  EXPECT_EQ(p.b[2], 1e300);
}

// Builds an in-memory LoadedFile with one value column per inner vector, indexed as
// Values.At(record, column); ValueCount is set to the column count plus one.
LoadedFile InMemory(std::vector<double> time, std::vector<std::vector<double>> cols) {
  LoadedFile f;
  f.Time = std::move(time);
  f.Values.Resize(f.Time.size(), cols.size());
  for (size_t c = 0; c < cols.size(); ++c)
    for (size_t r = 0; r < f.Time.size(); ++r) f.Values.At(r, c) = cols[c][r];
  f.ValueCount = static_cast<int32_t>(cols.size() + 1);
  return f;
}

TEST(Resample, InterpolatesRunTwoOntoRunOnesTimesInTheCommonInterval) {
  // Reference every second from 0 to 5; run every half second from 1.5 to 4.
  const LoadedFile a = InMemory({0, 1, 2, 3, 4, 5}, {{0, 1, 2, 3, 4, 5}});
  std::vector<double> tb, vb;
  for (int k = 0; k <= 5; ++k) {
    tb.push_back(1.5 + 0.5 * k);
    vb.push_back(100 + 10 * (1.5 + 0.5 * k));  // linear: exact when interpolated
  }
  const LoadedFile b = InMemory(tb, {vb});
  // Run 2 covers 1.5 to 4, so run 1 keeps its records 2 to 4 (times 2, 3, 4), and From and To hold
  // those indices. Run 2 is linear, so the interpolated values match 100 + 10t up to rounding.
  const ResampledPair r = ResampleOnto(a, b);
  EXPECT_EQ(r.From, 2);
  EXPECT_EQ(r.To, 4);
  ASSERT_EQ(r.File1.Time, (std::vector<double>{2, 3, 4}));
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(r.File1.Values.At(k, 0), 2.0 + static_cast<double>(k));
    EXPECT_TRUE(test::Near(100 + 10 * r.File1.Time[k], r.File2.Values.At(k, 0)));
  }
  // Between records, linear.
  const ResampledPair r2 = ResampleOnto(InMemory({0, 0.25, 1}, {{0, 0, 0}}), InMemory({0, 1}, {{4, 8}}));
  // Run 1's time 0.25 lies a quarter of the way from 4 to 8 in run 2, which gives 4 + 0.25 * 4 =
  // 5.
  EXPECT_EQ(r2.File2.Values.At(1, 0), 5.0);
}

TEST(Resample, RefusesRunsItCannotPutOnOneAxis) {
  // Times {0,1} and {2,3} have no common span. In the second run the times 0, 2, 1 fall at the
  // third record, which is reported 1-based as record 3.
  EXPECT_NE(ErrorOf([] { ResampleOnto(InMemory({0, 1}, {{1, 1}}), InMemory({2, 3}, {{1, 1}})); })
                .find("share fewer than two"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { ResampleOnto(InMemory({0, 1, 2}, {{1, 1, 1}}), InMemory({0, 2, 1}, {{1, 1, 1}})); })
                .find("run's times go backwards at record 3"),
            std::string::npos);
}

TEST(Manifest, ParsesPairsAndRefusesBadLines) {
  const auto m = ParseManifest("# campaign\nref/a.res run/a.res\n\n ref/b.res  run/b.res strict.txt # note\n", "m");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].reference, "ref/a.res");
  EXPECT_EQ(m[0].thresholds, "");
  EXPECT_EQ(m[1].run, "run/b.res");
  EXPECT_EQ(m[1].thresholds, "strict.txt");
  EXPECT_EQ(m[1].line, 4);
  EXPECT_EQ(ErrorOf([] { ParseManifest("a b\nlonely\n", "m.txt"); }),
            "m.txt:2: expected 'reference run [thresholds]', found 1 field");
  EXPECT_EQ(ErrorOf([] { ParseManifest("a b c d\n", "m.txt"); }),
            "m.txt:1: expected 'reference run [thresholds]', found 4 fields");
}

TEST(ShardTest, SplitsPositionsAndRefusesBadText) {
  // "2/3" takes positions 1 and 4 but not 0. A zero or out-of-range index, a zero count, a missing
  // slash, letters, trailing text, a sign or empty text each throw.
  const Shard s = ParseShard("2/3");
  EXPECT_FALSE(s.Takes(0));
  EXPECT_TRUE(s.Takes(1));
  EXPECT_TRUE(s.Takes(4));
  for (const char* bad : {"0/3", "4/3", "1/0", "1", "a/b", "1/3x", "-1/3", ""})
    EXPECT_NE(ErrorOf([&] { ParseShard(bad); }), "") << bad;
}

TEST(WorstFirstTest, FailingFirstThenByRatioToLimit) {
  std::vector<ReportParameter> ps(4);
  const char* names[] = {"a", "b", "c", "d"};
  for (size_t i = 0; i < 4; ++i) {
    ps[i].name = names[i];
    ps[i].rmsLimit = 2;
    ps[i].fftLimit = 0.3;
    ps[i].peakLimit = 5;
  }
  // The ratios to the limits are: a rms 1/2 = 0.5, b peak 6/5 = 1.2, c fft 0.9/0.3 = 3 and d rms
  // 1.5/2 = 0.75. The failing c and b come first by falling ratio, then the passing d and a, which
  // gives 2, 1, 3, 0.
  ps[0].rms = 1;                    // pass, ratio 0.5
  ps[1].flag = 0, ps[1].peak = 6;   // fail, 1.2
  ps[2].flag = 1, ps[2].fft = 0.9;  // fail, 3
  ps[3].rms = 1.5;                  // pass, 0.75
  EXPECT_EQ(WorstFirst(ps), (std::vector<size_t>{2, 1, 3, 0}));
}

}  // namespace
}  // namespace trendix
