/*
 * Runs the CLI's eval and integrate commands on small model files from test::MakeFile and compares
 * their exit status and output exactly. The eval cases cover arithmetic, parameter lookup at an
 * index, whole series, syntax and arithmetic errors, and expressions too long for one argument.
 * Several tests run each command held in memory and with --seek and require identical output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "RunCli.h"

namespace trendix {
namespace {

using test::RunCli;
using test::TempDir;

// The small model: TEMP = 997 + 0.5 r, P.CH6(2) = 2997 + 0.5 r,
// FLOW = 8997 + 0.5 r at times 0.25 r, r = 0..4.
TEST(CliEval, AnswersAsTheConsole) {
  TempDir dir;
  const std::string f = test::MakeFile(dir, "m", SelvarLayout::Binary, 0, 5);
  // Worked values: temp at index 4 is 997 + 0.5 * 4 = 999, and P.CH6(2) - 2997 at index 2 is 1 at
  // tau 0.25 * 2. The divisor P.CH6(2) - 2998 is zero at record 2, so an error anywhere in the
  // series fails the command.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"2+3*4"}, 0, "14\n", ""},
      {{"temp"}, 0, "997\n", ""},
      {{"temp", "--index", "4"}, 0, "999\n", ""},
      {{"-TEMP + 1000"}, 0, "3\n", ""},  // an expression may begin with a minus
      {{"1 < 2"}, 0, "True\n", ""},
      // A bracketed name is evaluated over time and answered at the index.
      {{"P.CH6(2) - 2997", "--index", "2"}, 0, "1  tau = 0.5\n", ""},
      {{"temp", "--series"}, 0, "0 997\n0.25 997.5\n0.5 998\n0.75 998.5\n1 999\n", ""},
      {{"1 < 2 < 3"}, 2, "", "Exception ESyntaxError: Unacceptable lexeme at position 7\n"},
      {{""}, 2, "", "Exception ESyntaxError: Incorrect symbol at position 1\n"},
      {{"x"}, 2, "", "Exception ESyntaxError: Undeclared variable x at position 1\n"},
      {{"1/0"}, 2, "", "Exception EZeroDivide: Floating point division by zero\n"},
      // Fine at index 0, zero divisor at record 2 of the series.
      {{"1/(P.CH6(2) - 2998)"}, 2, "", "Exception EZeroDivide: Floating point division by zero\n"},
      {{"P.CH6(2) > 0"}, 2, "", "Exception EConvertError: 'True' is not a valid floating point value\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"eval", f};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = RunCli(TRENDIX_CLI, args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  // With five records the valid indices are 0 to 4.
  for (const char* index : {"5", "-1", "two"}) {
    const auto run = RunCli(TRENDIX_CLI, {"eval", f, "1", "--index", index});
    EXPECT_EQ(run.status, 2) << index;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
  }
}

TEST(CliEval, SeekModeAgreesWithMemory) {
  TempDir dir;
  const std::string f = test::MakeFile(dir, "u", SelvarLayout::Unformatted, 4, 9);
  for (const char* text : {"VOID.CH(2,1) / 3 + temp", "FLOW * 2"}) {
    const auto mem = RunCli(TRENDIX_CLI, {"eval", f, text, "--series"});
    const auto seek = RunCli(TRENDIX_CLI, {"eval", f, text, "--series", "--seek"});
    ASSERT_EQ(mem.status, 0) << mem.err;
    EXPECT_EQ(mem.out, seek.out);
    // --series prints one line per record, nine here.
    EXPECT_EQ(std::count(mem.out.begin(), mem.out.end(), '\n'), 9);
  }
}

TEST(CliIntegrate, IntegralOverTheRange) {
  TempDir dir;
  const std::string f = test::MakeFile(dir, "m", SelvarLayout::Unformatted, 4, 5);
  // TEMP rises linearly from 997 to 999 over the default range 0 to 1, so its integral is the mean
  // 998 times 1. Over 0.25 to 0.75, TEMP averages 998 and FLOW 8998, which times 0.5 gives 499 and
  // 4499.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--param", "TEMP"}, "ax = 0.0  bx = 1\nIntegrals : \nTEMP : 998\n"},
      {{"--param", "TEMP", "--param", "FLOW", "--from", "0.25", "--to", "0.75"},
       "ax = 0.25  bx = 0.75\nIntegrals : \nTEMP : 499\nFLOW : 4499\n"},
      {{"--param", "TEMP", "--from", "-3", "--to", "-1"}, "ax = -3  bx = -1\nIntegrals : \nTEMP : 0.0\n"},
      // Right of the data: an empty interval, not the whole series.
      {{"--param", "TEMP", "--from", "2", "--to", "3"}, "ax = 2  bx = 3\nIntegrals : \nTEMP : 0.0\n"},
  };
  for (const Case& c : cases) {
    for (bool seek : {false, true}) {
      std::vector<std::string> args = {"integrate", f};
      args.insert(args.end(), c.args.begin(), c.args.end());
      // Each case runs held in memory and then with --seek, and both must print the same text.
      if (seek) args.push_back("--seek");
      const auto run = RunCli(TRENDIX_CLI, args);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, c.out) << (seek ? "seek" : "memory");
    }
  }
  auto run = RunCli(TRENDIX_CLI, {"integrate", f, "--param", "NOPE"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("NOPE"), std::string::npos) << run.err;
  run = RunCli(TRENDIX_CLI, {"integrate", f});
  EXPECT_EQ(run.status, 2);
  // An inverted or not-a-number range is a usage error, not an integral of 0.
  for (const std::vector<std::string>& range :
       {std::vector<std::string>{"--from", "1", "--to", "0"}, {"--from", "nan"}, {"--to", "nan"}}) {
    std::vector<std::string> args = {"integrate", f, "--param", "TEMP"};
    args.insert(args.end(), range.begin(), range.end());
    run = RunCli(TRENDIX_CLI, args);
    EXPECT_EQ(run.status, 2) << range[1];
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
  }
}

// An expression past the 128 KB a single argument may hold comes from
// standard input or a file; line ends are blanks.
TEST(CliEval, ExpressionFromStandardInputOrAFile) {
  TempDir dir;
  const std::string f = test::MakeFile(dir, "m", SelvarLayout::Binary, 0, 5);
  std::string sum;
  // Each line is 14 bytes, so 20000 lines come to 280000 bytes. At index 2 TEMP is 998, so each
  // term adds 1, and the trailing 1 makes 20001.
  for (int i = 0; i < 20000; ++i) sum += "TEMP - 997 + \n";  // about 280 KB
  sum += "1\n";
  // The expression argument - makes eval read the text from the standard input passed to RunCli.
  auto run = RunCli(TRENDIX_CLI, {"eval", f, "-", "--index", "2"}, sum);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "20001\n");
  test::WriteBytes(dir.Path("e.txt"), sum);
  run = RunCli(TRENDIX_CLI, {"eval", f, "--file", dir.Path("e.txt"), "--index", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "20001\n");
  run = RunCli(TRENDIX_CLI, {"eval", f, "--file", dir.Path("none.txt")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("none.txt"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace trendix
