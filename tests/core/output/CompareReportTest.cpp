/*
 * Builds one graded pair and one failed pair, then checks every report form made from them. The
 * JSON must read back to identical bytes, and the JUnit XML must carry the counts and attributes
 * CI viewers read. The HTML must be self-contained, with failing parameters sorted worst first.
 * Shards must merge in index order, and a report must be written through the checked writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Fixtures.h"
#include "XmlCheck.h"
#include "core/output/CompareReport.h"

namespace trendix {
namespace {

using test::ParseXml;
using test::XmlElement;

// Every parameter gets the same limits (FFT 0.3, RMS 2, peak 5). Plot data and a first divergence
// at 2.1 s are added only when flag is not negative. For k > 20 the b curve is 1.2 times the a
// curve, so the two curves part after 2.0 s.
ReportParameter Param(const std::string& name, int32_t flag, double rms, double fft, double peak) {
  ReportParameter p;
  p.name = name;
  p.flag = flag;
  p.rms = rms;
  p.fft = fft;
  p.peak = peak;
  p.fftLimit = 0.3;
  p.rmsLimit = 2;
  p.peakLimit = 5;
  if (flag >= 0) {
    for (int k = 0; k < 50; ++k) {
      p.plot.t.push_back(0.1 * k);
      p.plot.a.push_back(std::sin(0.1 * k));
      p.plot.b.push_back(std::sin(0.1 * k) * (k > 20 ? 1.2 : 1.0));
    }
    p.firstDivergence = 2.1;
  }
  return p;
}

// Two pairs with what makes reports hard: markup in names, NaN, a rule,
// resampling, a pair that could not be graded.
std::vector<ReportPair> Sample() {
  // Pair 0 is fully graded. Its paths hold &, quotes and angle brackets, and its run path must
  // come back unchanged from JSON.
  ReportPair p;
  p.index = 0;
  p.reference = {"ref/a&b.res", 1234, "2026-01-02 03:04:05 UTC"};
  p.run = {"run/\"a<b>\".res", 1300, "2026-01-02 03:04:06 UTC"};
  p.firstDivergence = true;
  p.thresholdsFile = "strict.txt";
  p.rules = {{"P.*", 0.1, 1, 2}};
  p.resampled = "run linearly interpolated onto the reference's 50 times from 0 s to 4.9 s";
  p.parameters = {Param("A(1)", -1, 0.5, 0.01, 0.7), Param("P.<1>", 1, 12.5, 0.9, 30),
                  Param("B", 0, 1.0, 0.02, 6), Param("N", 1, NAN, NAN, NAN)};
  p.parameters[1].rule = "P.*";
  // N keeps NaN criteria but loses its plot, so only two parameters (P.<1> and B) get an SVG.
  p.parameters[3].plot = {};
  // Lowering P.<1>'s peak limit to 2 makes its 30 % peak appear as "30 % > 2 %" in the JUnit
  // message.
  p.parameters[1].peakLimit = 2;
  p.common = 4;
  p.failed = 3;
  ReportPair e;
  e.index = 3;
  // A size of -1 and an empty time are the values this pair carries for the reference file.
  e.reference = {"ref/c.res", -1, ""};
  e.run = {"run/c.res", 10, ""};
  // Pair index 3 holds only an error, so it turns into one JUnit error and no graded parameters.
  e.error = "error 105: no common parameter";
  return {p, e};
}

TEST(CompareReportJson, ReadsBackToTheSameBytes) {
  const std::string json = ReportJson(Sample());
  const std::vector<ReportPair> back = ReadReportJson(json, "s.json");
  ASSERT_EQ(back.size(), 2u);
  // Re-serialising what was read must give the same bytes. NaN and the first divergence must
  // survive, and the other two formats must not change.
  EXPECT_EQ(ReportJson(back), json);
  EXPECT_EQ(back[0].run.path, "run/\"a<b>\".res");
  EXPECT_TRUE(std::isnan(back[0].parameters[3].rms));
  EXPECT_EQ(back[0].parameters[2].firstDivergence, 2.1);
  EXPECT_EQ(ReportJUnit(back), ReportJUnit(Sample()));
  EXPECT_EQ(ReportHtml(back), ReportHtml(Sample()));
}

// Each text is either not JSON or is JSON that is not a report: a non-array "pairs", a pair with
// fields missing, or an index that is not a number.
TEST(CompareReportJson, RefusesWhatIsNoReportNamingTheSource) {
  for (const char* bad : {"", "{", "[]", "{\"pairs\": 3}", "{\"pairs\": [{\"index\": 0}]}",
                          "{\"pairs\": [{\"index\": \"x\"}]}"}) {
    try {
      ReadReportJson(bad, "shard7.json");
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      // rfind with position 0 only matches at the start, so the message must begin with the source
      // name.
      EXPECT_EQ(std::string(e.what()).rfind("shard7.json", 0), 0u) << e.what();
    }
  }
}

TEST(CompareReportJUnit, CarriesTheElementsCiViewersNeed) {
  const std::string xml = ReportJUnit(Sample());
  std::vector<XmlElement> els;
  ASSERT_EQ(ParseXml(xml, &els), "");
  ASSERT_FALSE(els.empty());
  EXPECT_EQ(els[0].name, "testsuites");
  // Five cases are the four parameters of pair 0 plus the error pair. The three failures are
  // P.<1>, B and N, so A(1), with flag -1, passes. The one error is pair 3.
  EXPECT_EQ(els[0].attrs["tests"], "5");
  EXPECT_EQ(els[0].attrs["failures"], "3");
  EXPECT_EQ(els[0].attrs["errors"], "1");
  int suites = 0, cases = 0, failures = 0, errors = 0;
  for (XmlElement& e : els) {
    if (e.name == "testsuite") {
      ++suites;
      for (const char* a : {"name", "tests", "failures", "errors"}) EXPECT_TRUE(e.attrs.count(a)) << a;
    } else if (e.name == "testcase") {
      ++cases;
      EXPECT_TRUE(e.attrs.count("name") && e.attrs.count("classname"));
    } else if (e.name == "failure") {
      ++failures;
      EXPECT_TRUE(e.attrs.count("message") && e.attrs.count("type"));
    } else if (e.name == "error") {
      ++errors;
    }
  }
  EXPECT_EQ(suites, 2);
  EXPECT_EQ(cases, 5);
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(errors, 1);
  // > is escaped as &gt; inside the attribute. The parts come in the order peak, RMS, FFT, first
  // divergence.
  EXPECT_NE(xml.find("message=\"peak difference 30 % &gt; 2 %; RMS 12.5 % &gt; 2 %; FFT 0.9 &gt; 0.3; first divergence at 2.1 s\""),
            std::string::npos);
  // The line break in B's failure text is written as the character reference &#10;.
  EXPECT_NE(xml.find("peak difference 6 % (limit 5 %)&#10;first divergence: 2.1 s"), std::string::npos);
  // The name with angle brackets is escaped in the testcase attribute.
  EXPECT_NE(xml.find("name=\"P.&lt;1&gt;\""), std::string::npos);
}

TEST(CompareReportHtml, SelfContainedWithAPlotPerFailingParameterWorstFirst) {
  const std::string html = ReportHtml(Sample());
  std::vector<XmlElement> els;
  ASSERT_EQ(ParseXml(html, &els), "");
  int svgs = 0, polylines = 0;
  for (const XmlElement& e : els) {
    // The bool adds 0 or 1, counting the elements named svg.
    svgs += e.name == "svg";
    polylines += e.name == "polyline";
    // Nothing is fetched: no sources, no stylesheets, no outside links.
    EXPECT_FALSE(e.attrs.count("src")) << e.name;
    // Any href must point inside the page.
    if (e.attrs.count("href")) EXPECT_EQ(e.attrs.at("href")[0], '#');
    EXPECT_NE(e.name, "script");
    EXPECT_NE(e.name, "link");
  }
  EXPECT_EQ(svgs, 2);  // the NaN parameter has no plot data
  EXPECT_GE(polylines, 6);
  // Worst first: the parameter past ten times its limit leads, passing last.
  const size_t p = html.find("<td><a href=\"#plot-0-1\">P.&lt;1&gt;</a></td>");
  const size_t b = html.find("<td><a href=\"#plot-0-2\">B</a></td>");
  const size_t a = html.find("<td>A(1)</td>");
  ASSERT_NE(p, std::string::npos);
  EXPECT_LT(html.find("#plot-0-3"), p);  // NaN is the worst of all
  EXPECT_LT(p, b);
  EXPECT_LT(b, a);
  // The reference line shows path, size and modification time, with & escaped. The thresholds
  // file, the resampling note, the pair error and the divergence column must all appear.
  for (const char* s : {"ref/a&amp;b.res, 1234 bytes, modified 2026-01-02 03:04:05 UTC", "strict.txt",
                        "Resampled", "error 105: no common parameter", "First divergence (s)"})
    EXPECT_NE(html.find(s), std::string::npos) << s;
}

TEST(CompareReportMerge, OrdersByIndexAndRefusesDuplicates) {
  std::vector<ReportPair> s = Sample();
  // Shards given in reverse index order must come out as the original order.
  const auto merged = MergeShards({{s[1]}, {s[0]}});
  EXPECT_EQ(ReportJson(merged), ReportJson(s));
  // The same pair index in two shards is refused.
  EXPECT_THROW(MergeShards({{s[0]}, {s[0]}}), std::runtime_error);
}

TEST(CompareReportWrite, GoesThroughTheCheckedWriter) {
  test::TempDir dir;
  WriteReport(dir.Path("r.html"), "x");
  EXPECT_EQ(test::ReadBytes(dir.Path("r.html")), "x");
  // A folder that does not exist makes the write throw.
  EXPECT_THROW(WriteReport(dir.Path("missing/r.html"), "x"), std::exception);
}

}  // namespace
}  // namespace trendix
