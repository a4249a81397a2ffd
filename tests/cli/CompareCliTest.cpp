/*
 * Runs the trendix CLI's compare command on pairs of run files written into a temporary directory
 * and checks its exit status, standard output and standard error. WriteRun builds each file from
 * the three-key model and a per-column value function. The fixture writes a reference run and a
 * run that differs in three columns, and each test compares them, or variants of them, under
 * different options, layouts and storage modes. Expected statuses are 0 when nothing fails, 1 when
 * some parameter fails and 2 for errors, which leave standard output empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "RunCli.h"

namespace trendix {
namespace {

using test::RunCli;
using test::TempDir;

// A run of a small model: "B" is graded first in file order but listed
// after "A(I)"; each column's value comes from value(column, record).
std::string WriteRun(const TempDir& dir, const std::string& name, std::vector<KeySpec> keys,
                     std::function<double(int, int64_t)> value, int64_t records = 16, double step = 0.25,
                     SelvarLayout layout = SelvarLayout::Binary) {
  SelvarContent c;
  c.keys = std::move(keys);
  c.title = "compare " + name;
  c.records = records;
  // ValueCount counts the time slot too, so cols is the number of parameter columns. With Model()
  // these are, in file order, B, A(1), A(2), A(3) and C, which is why Other's column 0 is B.
  const int32_t cols = c.ValueCount() - 1;
  c.fill = [=](int64_t r, double* rec) {
    // Slot 0 is the time: the default step 0.25 with 16 records gives times 0 to 3.75, and a
    // different step or count gives a different time axis, which ErrorsExitTwo relies on.
    rec[0] = step * static_cast<double>(r);
    for (int col = 0; col < cols; ++col) rec[col + 1] = value(col, r);
  };
  WriteOptions o;
  o.layout = layout;
  const std::string path = dir.Path(name);
  WriteSelvar(path, c, o);
  return path;
}

// The bracketed key with bounds 1 and 3 expands to A(1), A(2) and A(3), five parameters in all,
// matching the "common": 5 the JSON test expects.
std::vector<KeySpec> Model() { return {{"B"}, {"A(I)", 1, 3}, {"C"}}; }

// Reference run: every column 10. The other run, with values that keep
// the arithmetic exact: B 9.75 (RMS 2.5 %, FFT 0.025), A(1) equal, A(2)
// 10.625 (peak difference 6.25 %, RMS 6.25 % but no FFT part, since the
// difference is negative), A(3) 5 (RMS 50 %, FFT 0.5), C equal.
double Reference(int, int64_t) { return 10; }
double Other(int col, int64_t) {
  switch (col) {
    case 0: return 9.75;
    case 2: return 10.625;
    case 3: return 5;
    default: return 10;
  }
}

// Each test gets a fresh temporary directory, and SetUp writes both runs into it before the test
// body runs.
class CompareCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ref = WriteRun(dir, "ref", Model(), Reference);
    other = WriteRun(dir, "other", Model(), Other);
  }
  TempDir dir;
  std::string ref, other;
};

// Parameters come out sorted by name, not in file order. Flag -1 is a pass, 0 a failure by peak
// difference and 1 a failure by RMS/FFT, as the plain table shows. A(3)'s RMS of 50 is |5 - 10| /
// 10 in percent.
TEST_F(CompareCli, JsonFollowsTheContract) {
  const auto run = RunCli(TRENDIX_CLI, {"compare", ref, other, "--json"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "{\"same_time\": true, \"same_lists\": true, \"common\": 5, \"failed\": 2, \"parameters\": [\n"
            "  {\"name\": \"A(1)\", \"rms\": 0, \"fft\": 0, \"flag\": -1},\n"
            "  {\"name\": \"A(2)\", \"rms\": 6.25, \"fft\": 0, \"flag\": 0},\n"
            "  {\"name\": \"A(3)\", \"rms\": 50, \"fft\": 0.5, \"flag\": 1},\n"
            "  {\"name\": \"B\", \"rms\": 2.5, \"fft\": 0.025000000000000001, \"flag\": -1},\n"
            "  {\"name\": \"C\", \"rms\": 0, \"fft\": 0, \"flag\": -1}]}\n");
}

TEST_F(CompareCli, PlainTableMarksFailures) {
  const auto run = RunCli(TRENDIX_CLI, {"compare", ref, other});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("Common parameters: 5\n"), std::string::npos) << run.out;
  // The table prints the shorter 0.025 for the FFT value that the JSON gives in full double
  // precision, and it marks each failing row with a leading asterisk.
  EXPECT_NE(run.out.find("  Parameter  RMS %         FFT           Verdict\n"
                         "  A(1)       0             0             pass\n"
                         "* A(2)       6.25          0             FAIL (peak difference)\n"
                         "* A(3)       50            0.5           FAIL (RMS/FFT)\n"
                         "  B          2.5           0.025         pass\n"
                         "  C          0             0             pass\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n>> 2 FFT keys selected.\n"), std::string::npos) << run.out;
}

// A reference mean near the smallest double makes the RMS value huge but
// finite: the table shows its size, not an overflow.
TEST_F(CompareCli, HugeCriterionValuesStayFinite) {
  // Only B, column 0, is non-zero, and each run has two records. The reference mean of B is 5e-301
  // and the difference is 0 and then 1e5, so the RMS difference sqrt(1e10 / 2), about 70710.68,
  // over that mean in percent gives about 1.4142e307.
  const auto tinyMean = [](int col, int64_t r) { return col == 0 && r == 0 ? 1e-300 : 0.0; };
  const auto jump = [](int col, int64_t r) { return col == 0 ? (r == 0 ? 1e-300 : 1e5) : 0.0; };
  const std::string a = WriteRun(dir, "tiny", Model(), tinyMean, 2);
  const std::string b = WriteRun(dir, "jump", Model(), jump, 2);
  const auto run = RunCli(TRENDIX_CLI, {"compare", a, b});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\n  B          1.4142135623731E307  0"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("INF"), std::string::npos) << run.out;
}

TEST_F(CompareCli, OptionsSetTheThresholds) {
  const struct Case {
    std::vector<std::string> options;
    int status;
    const char* failed;
  } cases[] = {
      {{}, 1, "\"failed\": 2"},
      {{"--mode", "or"}, 1, "\"failed\": 3"},  // B and A(2) fail by RMS alone
      {{"--peak", "60"}, 1, "\"failed\": 1"},  // A(3) fails by RMS and FFT
      {{"--peak", "60", "--fft", "0.5"}, 0, "\"failed\": 0"},  // the limits are strict
      {{"--rms", "60", "--peak", "60", "--fft", "0.6", "--mode", "or"}, 0, "\"failed\": 0"},
      // The cut-off (the reference maximum is 10) shields RMS/FFT, not the peak difference.
      {{"--cutoff", "10", "--mode", "or", "--peak", "7"}, 1, "\"failed\": 1"},
      {{"--no-fft", "--rms=10"}, 1, "\"failed\": 2"},  // A(3) by RMS, A(2) by peak
      {{"--no-fft", "--mode", "and"}, 1, "\"failed\": 3"},  // without FFT the mode is "or"
  };
  // Options go after --json, so every case is judged from the JSON header.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"compare", ref, other, "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = RunCli(TRENDIX_CLI, args);
    EXPECT_EQ(run.status, c.status) << run.err << run.out;
    EXPECT_NE(run.out.find(c.failed), std::string::npos) << run.out;
  }
  // With --no-fft the FFT field is 0 even for A(3), yet A(3) still fails with flag 1.
  const auto noFft = RunCli(TRENDIX_CLI, {"compare", ref, other, "--json", "--no-fft"});
  EXPECT_NE(noFft.out.find("{\"name\": \"A(3)\", \"rms\": 50, \"fft\": 0, \"flag\": 1}"), std::string::npos)
      << noFft.out;
}

TEST_F(CompareCli, IdenticalRunsPass) {
  const auto run = RunCli(TRENDIX_CLI, {"compare", ref, ref});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("FAIL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n>> 0 FFT keys selected.\n"), std::string::npos) << run.out;
}

// The unformatted layout is read both held in memory and on demand with --seek, and the two JSON
// outputs must match byte for byte.
TEST_F(CompareCli, HeldAndOnDemandAnswerAlike) {
  const std::string unformatted =
      WriteRun(dir, "other-unf", Model(), Other, 16, 0.25, SelvarLayout::Unformatted);
  const auto held = RunCli(TRENDIX_CLI, {"compare", ref, unformatted, "--json"});
  const auto seek = RunCli(TRENDIX_CLI, {"compare", ref, unformatted, "--json", "--seek"});
  EXPECT_EQ(held.status, 1) << held.err;
  EXPECT_EQ(seek.status, 1) << seek.err;
  EXPECT_EQ(held.out, seek.out);
  EXPECT_NE(held.out.find("\"failed\": 2"), std::string::npos) << held.out;
}

TEST_F(CompareCli, ListsThatDifferAreIntersected) {
  // This run shares only C, A(1) and A(2) with the reference, and all its values equal the
  // reference's 10. Differing lists alone therefore still give status 0, and B, absent from one
  // list, is left out.
  const std::string fewer = WriteRun(dir, "fewer", {{"C"}, {"A(I)", 1, 2}, {"D"}}, Reference);
  const auto run = RunCli(TRENDIX_CLI, {"compare", ref, fewer, "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"same_lists\": false, \"common\": 3, \"failed\": 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"A(1)\""), std::string::npos);
  EXPECT_EQ(run.out.find("\"B\""), std::string::npos);
}

TEST_F(CompareCli, ErrorsExitTwo) {
  // A step of 0.5 and a 17th record each change the time axis, and both give the same message.
  const std::string slower = WriteRun(dir, "slower", Model(), Reference, 16, 0.5);
  const std::string longer = WriteRun(dir, "longer", Model(), Reference, 17);
  const std::string unrelated = WriteRun(dir, "unrelated", {{"X"}, {"Y"}}, Reference);
  // The old segmented layout is refused with error 114 only under --seek; held in memory it
  // compares, as the last check shows.
  const std::string old = WriteRun(dir, "old", Model(), Reference, 16, 0.25, SelvarLayout::OldSegmented);
  const std::string differ = "error: time axes differ: >> <dt_out> not equal. FFT switched off.\n";
  const struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  } cases[] = {
      {{"compare", ref, slower}, differ},
      {{"compare", ref, longer}, differ},
      {{"compare", ref, unrelated}, "error 105: No intersection of parameter lists\n"},
      {{"compare", ref, old, "--seek"}, "error 114: "},
      {{"compare", ref, dir.Path("missing")}, "error 99: Selvar file does not exist\n"},
      {{"compare", ref, other, "--rms", "abc", "--cutoff", "-1"},
       "error: RMS Criterion cannot be read.\nSome parameter < 0.0 . Check it and try again.\nusage: "},
      {{"compare", ref, other, "--mode", "xor"}, "error: --mode takes 'and' or 'or', not 'xor'\n"},
      {{"compare", ref}, "error: compare needs two FILEs\n"},
  };
  for (const Case& c : cases) {
    const auto run = RunCli(TRENDIX_CLI, c.args);
    // Only the prefix of standard error is compared, so any usage text that follows a message is
    // not pinned.
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    EXPECT_EQ(run.out, "") << c.err;
  }
  // An old-layout file held in memory compares like any other.
  EXPECT_EQ(RunCli(TRENDIX_CLI, {"compare", ref, old}).status, 0);
}

}  // namespace
}  // namespace trendix
