/*
 * Runs the command-line tool as a child process on generated Selvar files, then checks the info
 * and ranges output and the numbered error messages. Each test builds its inputs in a TempDir and
 * calls RunCli with TRENDIX_CLI. It reads back the exit status, standard output and standard
 * error. A failure is expected to exit with status 2 and print "error N: message".
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "RunCli.h"

namespace trendix {
namespace {

using test::RunCli;
using test::TempDir;

// Every case writes the same six records, so only the layout and marker width may differ in the
// JSON. The counts and the time range must come out the same for each layout.
TEST(CliInfo, AnswersForEveryLayout) {
  TempDir dir;
  struct Case {
    SelvarLayout layout;
    int w;
    const char* json;
  } cases[] = {
      {SelvarLayout::Binary, 0, "\"layout\": \"binary\", \"marker_width\": 0"},
      {SelvarLayout::Unformatted, 2, "\"layout\": \"unformatted\", \"marker_width\": 2"},
      {SelvarLayout::Unformatted, 8, "\"layout\": \"unformatted\", \"marker_width\": 8"},
      {SelvarLayout::OldSegmented, 0, "\"layout\": \"oldfortran\", \"marker_width\": 0"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each case its own name (f0, f1, ...), so no file is overwritten in the
    // shared folder.
    const std::string path = test::MakeFile(dir, "f" + std::to_string(n++), c.layout, c.w, 6);
    const auto run = RunCli(TRENDIX_CLI, {"info", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.json), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"value_count\": 10, \"key_count\": 4, \"index_len\": 24"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"records\": 6, \"start_time\": 0, \"final_time\": 1.25"), std::string::npos) << run.out;
  }
}

// Reading the whole file and reading by seeking must print byte-identical JSON.
TEST(CliRanges, MemoryAndSeekAgree) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "r", SelvarLayout::Unformatted, 4, 5);
  const auto mem = RunCli(TRENDIX_CLI, {"ranges", path, "--json"});
  const auto seek = RunCli(TRENDIX_CLI, {"ranges", path, "--seek", "--json"});
  ASSERT_EQ(mem.status, 0) << mem.err;
  ASSERT_EQ(seek.status, 0) << seek.err;
  EXPECT_EQ(mem.out, seek.out);
  // The top value is printed at round-trip precision, so 999.1 appears as its nearest double,
  // 999.10000000000002.
  EXPECT_NE(mem.out.find("{\"column\": 0, \"name\": \"TEMP\", \"min\": 997, \"top\": 999.10000000000002}"),
            std::string::npos)
      << mem.out;
}

TEST(CliErrors, NumberedFailuresExitTwo) {
  TempDir dir;
  const std::string one = test::MakeFile(dir, "one", SelvarLayout::Binary, 0, 1);
  // A one-record file is refused by ranges with code 113.
  auto run = RunCli(TRENDIX_CLI, {"ranges", one});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "error 113: File contains only one record. Add new record or open another file\n");

  // Two bytes are too short for a header, so reading fails with code 3.
  test::WriteBytes(dir.Path("tiny"), "ab");
  run = RunCli(TRENDIX_CLI, {"info", dir.Path("tiny")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "error 3: File <selvar> read error\n");

  test::WriteBytes(dir.Path("junk"), std::string(200, 'x'));
  run = RunCli(TRENDIX_CLI, {"info", dir.Path("junk")});
  EXPECT_EQ(run.status, 2);
  // Only the code prefix is checked, because the rest of the message is not fixed here.
  EXPECT_EQ(run.err.rfind("error 1000: ", 0), 0u) << run.err;

  run = RunCli(TRENDIX_CLI, {"info", dir.Path("missing")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "error 99: Selvar file does not exist\n");

  // An unknown command also exits 2, and its message is not checked.
  run = RunCli(TRENDIX_CLI, {"bogus"});
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace trendix
