/*
 * Runs the tool's tail command in the background with posix_spawn, sending its standard output and
 * standard error to files. The tests append records and expect only the new ones to be printed.
 * They also check the exit status when the run file is deleted (0), when tail gets SIGINT (0) and
 * when the file is replaced (2). Tail polls its output file for lines and polls waitpid for the
 * exit, each within about 10 s.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures.h"

// The test's own environment is handed to the spawned child.
extern char** environ;

namespace trendix {
namespace {

using test::TempDir;

// A `tail` running in the background, its output going to a file.
class Tail {
 public:
  // Descriptors 1 and 2 are opened onto out and out.err, and both are truncated. The strings in
  // all stay alive until posix_spawn returns, because argv only points into them. The 0.05 s
  // interval keeps the polling fast.
  Tail(const std::string& path, const std::string& out) : out_(out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {TRENDIX_CLI, "tail", path, "--param", "V", "--interval", "0.05"};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn(&pid_, TRENDIX_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Tail() {
    // A child that is still running, for example after a failed assertion, is killed and reaped.
    // Once Wait has reaped it, pid_ is -1 and nothing is sent.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::string Out() const { return Slurp(out_); }
  std::string Err() const { return Slurp(out_ + ".err"); }
  // Waits until the output holds `lines` lines (at most 10 s).
  bool WaitLines(size_t lines) const {
    // 1000 polls of 10 ms bound the wait at about 10 s.
    for (int i = 0; i < 1000; ++i) {
      const std::string s = Out();
      if (static_cast<size_t>(std::count(s.begin(), s.end(), '\n')) >= lines) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The exit status, or -1 when it did not end within 10 s.
  int Wait() {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Clearing pid_ keeps the destructor from signalling a process that has already been
        // reaped. An exit by signal is reported as -1.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  pid_t Pid() const { return pid_; }

 private:
  static std::string Slurp(const std::string& p) {
    // A file that does not exist yet reads as an empty string.
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string out_;
  pid_t pid_ = -1;
};

// Record r is stored at time 0.1 × (r + from) with V = 1/3 + r + from. The from argument carries
// the numbering on across appends. For from = 3, the first record has time 0.30000000000000004 and
// V = 3.3333333333333335.
void Write(const std::string& path, int64_t from, int64_t n, bool append) {
  SelvarContent c;
  c.keys = {{"U"}, {"V"}};
  c.title = "tail";
  c.records = n;
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = 0.1 * static_cast<double>(r + from);
    rec[1] = 1;
    rec[2] = 1.0 / 3.0 + static_cast<double>(r + from);
  };
  WriteOptions o;
  o.append = append;
  WriteSelvar(path, c, o);
}

TEST(TailCli, PrintsNewRecordsUntilTheFileIsDeleted) {
  TempDir dir;
  const std::string run = dir.Path("run.res");
  Write(run, 0, 3, false);
  Tail tail(run, dir.Path("out.txt"));
  // Waiting for the header line ensures the first three records already existed when tail started.
  ASSERT_TRUE(tail.WaitLines(1)) << tail.Err();
  Write(run, 3, 2, true);
  ASSERT_TRUE(tail.WaitLines(3)) << tail.Out();
  // Records already there are not printed; values at full precision.
  EXPECT_EQ(tail.Out(), "time\tV\n0.30000000000000004\t3.3333333333333335\n0.4\t4.333333333333333\n");
  std::filesystem::remove(run);
  // Deleting the followed file ends tail with status 0 and a note on standard error.
  EXPECT_EQ(tail.Wait(), 0);
  EXPECT_NE(tail.Err().find("was deleted"), std::string::npos);
}

TEST(TailCli, EndsCleanlyOnInterruptAndRefusesReplacement) {
  TempDir dir;
  const std::string run = dir.Path("run.res");
  Write(run, 0, 3, false);
  {
    Tail tail(run, dir.Path("a.txt"));
    ASSERT_TRUE(tail.WaitLines(1));
    ::kill(tail.Pid(), SIGINT);
    EXPECT_EQ(tail.Wait(), 0);
  }
  Tail tail(run, dir.Path("b.txt"));
  ASSERT_TRUE(tail.WaitLines(1));
  Write(dir.Path("other.res"), 0, 2, false);
  // The renamed file holds two records where three were seen, so tail stops with status 2.
  std::filesystem::rename(dir.Path("other.res"), run);
  EXPECT_EQ(tail.Wait(), 2);
  EXPECT_NE(tail.Err().find("replaced or cut short"), std::string::npos);
}

}  // namespace
}  // namespace trendix
