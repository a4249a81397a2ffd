#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "Fixtures.h"
#include "RunCli.h"

namespace trendix {
namespace {

using test::RunCli;
using test::TempDir;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Anything that is not a regular file is refused before it is opened (a
// FIFO used to block `info` for ever), and names that cannot be examined
// get the numbered message naming the file instead of a raw library error.
TEST(CliInput, NonRegularAndUnreachableNamesAreRefusedWithANumber) {
  TempDir dir;
  ::mkfifo(dir.Path("fifo").c_str(), 0600);
  ::mkfifo(dir.Path("fifo.dat").c_str(), 0600);
  std::filesystem::create_directory(dir.Path("folder"));
  std::filesystem::create_symlink("loop", dir.Path("loop"));
  const std::string tooLong = dir.Path(std::string(300, 'n'));
  struct Case {
    std::vector<std::string> args;
    const char* start;
    std::string part;
  } cases[] = {
      {{"info", dir.Path("fifo")}, "error 2: File <selvar> access error (", "not a regular file"},
      {{"list", dir.Path("fifo.dat")}, "error 5: File <.dat> access error (", "not a regular file"},
      {{"ranges", dir.Path("folder")}, "error 2: ", "is a directory"},
      {{"info", "/dev/zero"}, "error 2: ", "is a device"},
      {{"info", dir.Path("loop")}, "error 2: ", "symbolic links: " + dir.Path("loop")},
      {{"info", tooLong}, "error 2: ", "File name too long"},
      {{"compare", dir.Path("fifo"), dir.Path("fifo"), "--seek"}, "error 2: ", "not a regular file"},
      {{"convert", dir.Path("fifo"), dir.Path("out.bin")}, "error 2: ", "not a regular file"},
  };
  for (const Case& c : cases) {
    const auto run = RunCli(TRENDIX_CLI, c.args);
    EXPECT_EQ(run.status, 2) << c.args[1];
    EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << run.err;
    EXPECT_TRUE(Has(run.err, c.part)) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out.bin")));
}

// One header check for every command: a header whose index table has too
// few integers per key is refused by info as by list and ranges.
TEST(CliInput, EveryCommandChecksTheHeaderAlike) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "h", SelvarLayout::Binary, 0, 3, test::SmallModelKeys(), 3);
  std::string first;
  for (const char* command : {"info", "list", "ranges"}) {
    const auto run = RunCli(TRENDIX_CLI, {command, path});
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_TRUE(Has(run.err, "Invalid Selvar header")) << command << ": " << run.err;
    if (first.empty()) first = run.err;
    EXPECT_EQ(run.err, first) << command;
  }
}

TEST(CliConvert, RefusesItsInputAndListsRenamedColumns) {
  TempDir dir;
  test::WriteBytes(dir.Path("t.dat"), "Tau \"A B\" \"A C\" D\r\n0 1 2 3\r\n1 4 5 6\r\n");
  const std::string before = test::ReadBytes(dir.Path("t.dat"));
  for (const std::string& out : {dir.Path("t.dat"), dir.Path("./t.dat")}) {
    const auto run = RunCli(TRENDIX_CLI, {"convert", dir.Path("t.dat"), out});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.err, "itself")) << run.err;
  }
  EXPECT_EQ(test::ReadBytes(dir.Path("t.dat")), before);

  auto run = RunCli(TRENDIX_CLI, {"convert", dir.Path("t.dat"), dir.Path("t.bin")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "renamed column 1: \"A B\" is written as \"A_B\"\n"
            "renamed column 2: \"A C\" is written as \"A_C\"\n");
  EXPECT_EQ(RunCli(TRENDIX_CLI, {"list", dir.Path("t.bin")}).out, "A_B\nA_C\nD\n");

  test::WriteBytes(dir.Path("one.dat"), "Tau A\r\n0 1\r\n");
  run = RunCli(TRENDIX_CLI, {"convert", dir.Path("one.dat"), dir.Path("one.bin")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("error 113: ", 0), 0u) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path("one.bin")));
}

// Times that are not finite or fall are named as the cause, with their
// record, instead of blaming --from/--to or different time axes.
TEST(CliInput, BadTimeAxesAreNamedWithTheirRecord) {
  TempDir dir;
  test::WriteBytes(dir.Path("nan.dat"), "Tau A\r\n0 1\r\nNAN 2\r\n2 3\r\n");
  test::WriteBytes(dir.Path("fall.dat"), "Tau A\r\n0 1\r\n2 2\r\n1 3\r\n");
  const std::pair<std::string, std::string> files[] = {
      {dir.Path("nan.dat"), "Invalid time axis: the time of record 2 is not finite (NAN)"},
      {dir.Path("fall.dat"), "Invalid time axis: the times do not increase: record 3 (1) lies before record 2 (2)"},
  };
  for (const auto& [path, message] : files) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"integrate", path, "--param", "A"}, {"compare", path, path}}) {
      const auto run = RunCli(TRENDIX_CLI, args);
      EXPECT_EQ(run.status, 2) << args[0];
      EXPECT_EQ(run.err, "error: " + message + ": " + path + "\n") << args[0];
    }
  }
}

// A convert ended by SIGTERM or SIGINT part way leaves no temporary file
// beside its output (it used to leave OUT.part-PID-0), whenever it is hit.
TEST(CliConvert, InterruptedConvertLeavesNothingBehind) {
  TempDir dir;
  const std::string old = test::MakeFile(dir, "old.res", SelvarLayout::OldSegmented, 0, 300000);
  for (int sig : {SIGTERM, SIGINT}) {
    for (int delayMs : {5, 30, 80}) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::execl(TRENDIX_CLI, TRENDIX_CLI, "convert", old.c_str(), dir.Path("out.bin").c_str(), nullptr);
        ::_exit(127);
      }
      ::usleep(static_cast<useconds_t>(delayMs) * 1000);
      ::kill(pid, sig);
      int status = 0;
      ::waitpid(pid, &status, 0);
      std::vector<std::string> files = dir.Files();
      std::erase(files, std::string("out.bin"));  // a convert that finished first
      EXPECT_EQ(files, std::vector<std::string>{"old.res"}) << sig << " after " << delayMs << " ms";
      std::filesystem::remove(dir.Path("out.bin"));
    }
  }
}

}  // namespace
}  // namespace trendix
