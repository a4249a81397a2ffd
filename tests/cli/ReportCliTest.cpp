/*
 * Drives the compare, campaign and report merge commands against small binary runs of one model.
 * It checks the exit codes: 0 when every parameter passes, 1 when some fail, and 2 for bad input
 * or a pair that could not be graded. It also checks the JSON, JUnit XML and HTML outputs.
 * WriteRun builds a run from a value function. Smooth is the reference, and Drifting changes two
 * of the five parameters, so comparing the two files fails exactly A(2) and A(3). CampaignCli adds
 * a manifest of pairs, which is graded in one process, in parallel jobs, and in shards that are
 * merged afterwards; all three must give identical reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "RunCli.h"
#include "XmlCheck.h"

namespace trendix {
namespace {

using test::ReadBytes;
using test::RunCli;
using test::TempDir;

// A run of the model B, A(1..3), C sampled every `step` seconds from 0;
// each column's value comes from value(column, time).
std::string WriteRun(const TempDir& dir, const std::string& name, std::function<double(int, double)> value,
                     int64_t records = 16, double step = 0.25) {
  // The keys B, A(1..3) and C give five parameter columns: B, A(1), A(2), A(3), C, numbered 0 to 4
  // for value().
  SelvarContent c;
  c.keys = {{"B"}, {"A(I)", 1, 3}, {"C"}};
  c.title = "report " + name;
  c.records = records;
  // ValueCount includes the time column, so the five parameters fill rec[1] to rec[5] after the
  // time in rec[0].
  const int32_t cols = c.ValueCount() - 1;
  c.fill = [=](int64_t r, double* rec) {
    // Record r lies at step * r. With the defaults of 16 records at 0.25 s, the times run from 0
    // to 3.75 s, which the resample message quotes.
    const double t = step * static_cast<double>(r);
    rec[0] = t;
    for (int col = 0; col < cols; ++col) rec[col + 1] = value(col, t);
  };
  WriteOptions o;
  o.layout = SelvarLayout::Binary;
  const std::string path = dir.Path(name);
  WriteSelvar(path, c, o);
  return path;
}

// Each column is offset by its own index, so the columns differ from one another and stay between
// 9 + col and 11 + col.
double Smooth(int col, double t) { return 10 + col + std::sin(t + col); }
// Column 2, A(2), runs 10 % high from t = 2 on; column 3, A(3), is half
// the reference throughout.
double Drifting(int col, double t) {
  // At the default 0.25 s step, t >= 2 first holds at record 8, so A(2) reports a first divergence
  // of 2 s. A(3) differs from record 0 on, so it reports 0.
  if (col == 2 && t >= 2) return 1.1 * Smooth(col, t);
  if (col == 3) return 0.5 * Smooth(col, t);
  return Smooth(col, t);
}

test::CliRun Shell(const std::string& dir, const std::string& command) {
  // The command runs through /bin/sh after changing into dir, so manifest entries and output names
  // resolve relative to the test folder.
  return RunCli("/bin/sh", {"-c", "cd '" + dir + "' && " + command});
}

std::string Cli() { return TRENDIX_CLI; }

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping occurrences are counted too.
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

class ReportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ref = WriteRun(dir, "ref.res", Smooth);
    drift = WriteRun(dir, "drift.res", Drifting);
  }
  TempDir dir;
  std::string ref, drift;
};

TEST_F(ReportCli, CompareWritesJUnitHtmlAndFirstDivergence) {
  const auto run = RunCli(Cli(), {"compare", ref, drift, "--json", "--first-divergence", "--junit",
                                  dir.Path("r.xml"), "--html", dir.Path("r.html")});
  // Status 1 means some parameter failed. A(1) is identical in both runs, so it grades all zeros
  // with flag -1 and has no divergence.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("{\"name\": \"A(1)\", \"rms\": 0, \"fft\": 0, \"flag\": -1, \"peak\": 0, "
                         "\"first_divergence\": null}"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"name\": \"A(2)\""), std::string::npos);
  EXPECT_NE(run.out.find("\"first_divergence\": 2}"), std::string::npos) << run.out;  // A(2)
  EXPECT_NE(run.out.find("\"first_divergence\": 0}"), std::string::npos) << run.out;  // A(3)

  std::vector<test::XmlElement> els;
  const std::string xml = ReadBytes(dir.Path("r.xml"));
  ASSERT_EQ(test::ParseXml(xml, &els), "") << xml;
  // The suite holds the five common parameters, and two of them fail: A(2) and A(3).
  EXPECT_EQ(els[0].attrs["tests"], "5");
  EXPECT_EQ(els[0].attrs["failures"], "2");
  EXPECT_NE(xml.find("first divergence: 2 s"), std::string::npos) << xml;

  const std::string html = ReadBytes(dir.Path("r.html"));
  ASSERT_EQ(test::ParseXml(html), "");
  // The trailing space matches only opening <svg tags, so closing tags are not counted.
  EXPECT_EQ(Count(html, "<svg "), 2u);
  EXPECT_NE(html.find("ref.res, "), std::string::npos);
}

// Each rule line reads "pattern fft rms peak". Lines starting with # are skipped, ? and * match
// parameter names, and the first rule that matches a name sets its limits. X* matches nothing, so
// the default limits still fail two parameters. A(3) with rms 60 lets the halved column pass, so
// only A(2) fails. A(?) covers all of A(1..3), so the later A(3) line is never reached. B is
// identical, so it passes even with zero limits.
TEST_F(ReportCli, ThresholdsFileRegradesMatchingParametersFirstRuleWins) {
  struct Case {
    const char* rules;
    int status;
    const char* failed;
  };
  const Case cases[] = {
      {"# nothing matches\nX* 1 1 1\n", 1, "\"failed\": 2"},
      {"A(3) 1 60 60\n", 1, "\"failed\": 1"},             // A(3) within its own limits
      {"A(?) 1 60 60\nA(3) 0 0 0\n", 0, "\"failed\": 0"},  // the first match wins
      {"B 0 0 0\nA(?) 1 60 60\n", 0, "\"failed\": 0"},    // B equal: passes even at 0
  };
  for (const Case& c : cases) {
    test::WriteBytes(dir.Path("th.txt"), c.rules);
    const auto run = RunCli(Cli(), {"compare", ref, drift, "--json", "--thresholds", dir.Path("th.txt")});
    EXPECT_EQ(run.status, c.status) << c.rules << run.err;
    EXPECT_NE(run.out.find(c.failed), std::string::npos) << c.rules << run.out;
  }
  test::WriteBytes(dir.Path("th.txt"), "A* 1 2 3\nA(3) 1 two 3\n");
  const auto bad = RunCli(Cli(), {"compare", ref, drift, "--thresholds", dir.Path("th.txt")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "error: " + dir.Path("th.txt") + ":2: the rms limit 'two' is not a number >= 0\n");
}

TEST_F(ReportCli, ResampleGradesAHalfStepRunAsIdentical) {
  // 31 records at 0.125 s span the same 0 to 3.75 s as the reference, but the two time axes
  // differ.
  const std::string fine = WriteRun(dir, "fine.res", Smooth, 31, 0.125);
  const auto refused = RunCli(Cli(), {"compare", ref, fine});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("time axes differ"), std::string::npos) << refused.err;

  const auto run = RunCli(Cli(), {"compare", ref, fine, "--resample"});
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("Resampled: run linearly interpolated onto the reference's 16 times from 0 s to 3.75 s\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(">> 0 FFT keys selected."), std::string::npos);
  const auto json = RunCli(Cli(), {"compare", ref, fine, "--resample", "--json"});
  // Every reference time 0.25k equals the fine time 0.125 × 2k, so interpolation lands on recorded
  // samples. All five parameters therefore grade exactly zero.
  EXPECT_EQ(Count(json.out, "\"rms\": 0, \"fft\": 0, \"flag\": -1, \"peak\": 0"), 5u) << json.out;

  // The other way round: the fine run is the reference, the coarse one is
  // interpolated between its records and still agrees within the limits.
  const auto back = RunCli(Cli(), {"compare", fine, ref, "--resample", "--json"});
  // Here the coarse run is interpolated at the fine run's in-between times, so its values differ
  // slightly from the sine but stay within the limits.
  EXPECT_EQ(back.status, 0) << back.out;
  // A run that differs is still caught after resampling.
  const std::string fineDrift = WriteRun(dir, "finedrift.res", Drifting, 31, 0.125);
  const auto caught = RunCli(Cli(), {"compare", ref, fineDrift, "--resample", "--json", "--first-divergence"});
  EXPECT_EQ(caught.status, 1);
  EXPECT_NE(caught.out.find("\"failed\": 2"), std::string::npos) << caught.out;
  // The drift is still detected after interpolation: two failures, with A(2) first diverging at 2
  // s.
  EXPECT_NE(caught.out.find("\"first_divergence\": 2}"), std::string::npos) << caught.out;
}

// In the manifest, blank lines and # comments are skipped, and each remaining line pairs a
// reference with a run, plus an optional thresholds file. That gives 7 pairs. Three of them fail:
// ref/drift with 2 parameters, ref/drift with loose.txt with 1, and drift/ref with 2, for 5
// failing parameters. gone.res does not exist, so its pair is not graded. fine.res grades only
// because the tests pass --resample.
class CampaignCli : public ReportCli {
 protected:
  void SetUp() override {
    ReportCli::SetUp();
    WriteRun(dir, "fine.res", Smooth, 31, 0.125);
    WriteRun(dir, "copy.res", Smooth);
    test::WriteBytes(dir.Path("loose.txt"), "A(3) 1 60 60\n");
    test::WriteBytes(dir.Path("m.txt"),
                     "# reference  run  [thresholds]\n"
                     "ref.res drift.res\n"
                     "ref.res copy.res\n"
                     "\n"
                     "ref.res drift.res loose.txt   # A(3) may be half\n"
                     "ref.res fine.res\n"
                     "ref.res gone.res\n"
                     "copy.res ref.res\n"
                     "drift.res ref.res\n");
  }
};

TEST_F(CampaignCli, ParallelShardsMergeToTheSingleRunReport) {
  const std::string cli = Cli();
  const auto single = Shell(dir.Dir().string(), "'" + cli +
                                                    "' campaign m.txt --resample --json one.json --junit one.xml "
                                                    "--html one.html");
  // One ungraded pair makes the whole campaign exit 2, even though the other pairs still get
  // reported.
  EXPECT_EQ(single.status, 2) << single.err;  // gone.res could not be graded
  EXPECT_NE(single.out.find("ERROR ref.res vs gone.res: error "), std::string::npos) << single.out;
  EXPECT_NE(single.out.find("7 pairs, 3 with failing parameters, 5 failing parameters, 1 not graded"),
            std::string::npos)
      << single.out;
  const std::string json = ReadBytes(dir.Path("one.json"));
  // The JSON starts with pair index 0, so the pairs stay in manifest order.
  EXPECT_EQ(json.rfind("{\"pairs\": [\n {\"index\": 0, \"reference\": \"ref.res\", \"run\": \"drift.res\", "
                       "\"common\": 5, \"failed\": 2,",
                       0),
            0u)
      << json;
  EXPECT_NE(json.find("\"thresholds_file\": \"loose.txt\""), std::string::npos);
  EXPECT_NE(json.find("\"resampled\": \"run linearly interpolated"), std::string::npos);
  ASSERT_EQ(test::ParseXml(ReadBytes(dir.Path("one.xml"))), "");
  ASSERT_EQ(test::ParseXml(ReadBytes(dir.Path("one.html"))), "");

  const auto jobs = Shell(dir.Dir().string(), "'" + cli +
                                                  "' campaign m.txt --resample --jobs 3 --json two.json "
                                                  "--junit two.xml --html two.html");
  EXPECT_EQ(jobs.status, 2) << jobs.err;
  // Three jobs must print the same summary, and the loop below checks that their files are
  // byte-identical too.
  EXPECT_EQ(jobs.out, single.out);

  // Three array tasks through GNU parallel, then one merge.
  const auto shards = Shell(dir.Dir().string(), "parallel --will-cite '" + cli +
                                                    "' campaign m.txt --resample --shard {}/3 --json shard{}.json "
                                                    "::: 1 2 3");
  // Exit status 127 from the shell would mean GNU parallel was not found. Each shard K/3 writes
  // its own shardK.json.
  EXPECT_NE(shards.status, 127) << shards.err;
  const auto merged = Shell(dir.Dir().string(), "'" + cli +
                                                    "' report merge shard1.json shard2.json shard3.json "
                                                    "--json all.json --junit all.xml --html all.html");
  EXPECT_EQ(merged.status, 2) << merged.err;
  // Merging the three shards must reproduce the single-process summary and files.
  EXPECT_EQ(merged.out, single.out);
  for (const char* ext : {"json", "xml", "html"}) {
    const std::string one = ReadBytes(dir.Path(std::string("one.") + ext));
    EXPECT_EQ(ReadBytes(dir.Path(std::string("two.") + ext)), one) << ext;
    EXPECT_EQ(ReadBytes(dir.Path(std::string("all.") + ext)), one) << ext;
  }
  const auto twice = Shell(dir.Dir().string(), "'" + cli + "' report merge shard1.json shard1.json");
  EXPECT_EQ(twice.status, 2);
  // Passing the same shard twice duplicates its pairs, so the merge is refused.
  EXPECT_NE(twice.err.find("appears in more than one shard"), std::string::npos) << twice.err;
}

TEST_F(CampaignCli, BadInputStopsWithAClearMessage) {
  struct Case {
    std::string command;
    std::string err;
  };
  test::WriteBytes(dir.Path("bad.txt"), "ref.res\n");
  test::WriteBytes(dir.Path("badrule.txt"), "ref.res copy.res rules.txt\n");
  // The blank lines still count toward line numbers, so the three-field rule is reported at
  // rules.txt:3.
  test::WriteBytes(dir.Path("rules.txt"), "\n\n* 1 1\n");
  test::WriteBytes(dir.Path("notjson.json"), "{\"pairs\": [1]}");
  const Case cases[] = {
      {"campaign bad.txt", "error: bad.txt:1: expected 'reference run [thresholds]', found 1 field\n"},
      {"campaign badrule.txt", "error: rules.txt:3: expected 'pattern fft rms peak', found 3 fields\n"},
      {"campaign nothere.txt", "error: cannot read the manifest: nothere.txt\n"},
      {"campaign m.txt --shard 4/3", "error: --shard takes K/N with 1 <= K <= N, not '4/3'\n"},
      {"campaign m.txt --jobs 0", "error: --jobs takes a number from 1 to 256\n"},
      {"report merge notjson.json", "error: notjson.json: pair 1 is not an object\n"},
      {"report merge", "error: report merge needs at least one SHARD.json\n"},
      {"report merge .", "error: the report is a folder: .\n"},
      {"campaign .", "error: the manifest is a folder: .\n"},
  };
  for (const Case& c : cases) {
    const auto run = Shell(dir.Dir().string(), "'" + Cli() + "' " + c.command);
    EXPECT_EQ(run.status, 2) << c.command;
    // Only the start of standard error is compared, so a message may carry more text after the
    // expected part.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.command;
  }
}

}  // namespace
}  // namespace trendix
