#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include "Fixtures.h"
#include "core/results/ErrorCodes.h"
#include "core/results/OldFortranConverter.h"
#include "core/results/SelvarReader.h"

namespace trendix {
namespace {

using test::TempDir;

// Record lengths around the 128-byte block size: 15, 16 and 32 reals end
// exactly on a block (16, 32 reals) or just before it; header records of
// exactly 128 bytes have no closing block.
TEST(OldLayout, ConvertsToTheSameBytesAsTheBinaryWriter) {
  TempDir dir;
  struct Case {
    int columns;
    int keys;
  } cases[] = {{14, 1}, {15, 1}, {16, 1}, {31, 2}, {47, 3}, {3, 16}};
  for (const Case& c : cases) {
    std::vector<KeySpec> keys;
    int left = c.columns;
    for (int k = 0; k < c.keys; ++k) {
      const int n = k == c.keys - 1 ? left : std::max(1, c.columns / c.keys);
      keys.push_back({"K" + std::to_string(k) + "(I)", 1, n, 1, 1});
      left -= n;
    }
    const std::string tag = std::to_string(c.columns) + "_" + std::to_string(c.keys);
    const std::string old = test::MakeFile(dir, "o" + tag, SelvarLayout::OldSegmented, 0, 3, keys);
    const std::string bin = test::MakeFile(dir, "b" + tag, SelvarLayout::Binary, 0, 3, keys);
    const LayoutInfo li = DetectLayout(old);
    ASSERT_TRUE(li.oldSegmented) << tag;
    int code = -1;
    const std::string out = dir.Path("c" + tag);
    ConvertOldFortran(old, li.w, out, code);
    EXPECT_EQ(code, 0);
    // Titles differ by the file name; compare everything else.
    std::string a = test::ReadBytes(out), b = test::ReadBytes(bin);
    ASSERT_EQ(a.size(), b.size()) << tag;
    const size_t titleAt = 16 + 4 * 6 * keys.size() + 40 * keys.size();
    a.replace(titleAt, 78, 78, ' ');
    b.replace(titleAt, 78, 78, ' ');
    EXPECT_EQ(a, b) << tag;
  }
}

TEST(OldLayout, TempCopyHasNoNameAndGoesWithTheObject) {
  TempDir dir;
  const std::string old = test::MakeFile(dir, "run.res", SelvarLayout::OldSegmented, 0, 3);
  {
    TempBinaryCopy a(old, 2), b(old, 2);
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_EQ(DetectLayout(a.Path()).w, 0);
    EXPECT_EQ(DetectLayout(b.Path()).code, 0);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"run.res"});
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"run.res"});
}

// A load killed while its converted copy is open leaves nothing beside the
// data file (the copy used to be a named trendix-XXXXXX.bin).
TEST(OldLayout, KilledLoadLeavesNoCopy) {
  TempDir dir;
  const std::string old = test::MakeFile(dir, "run.res", SelvarLayout::OldSegmented, 0, 3);
  for (int sig : {SIGKILL, SIGTERM}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      TempBinaryCopy copy(old, 2);
      ::raise(sig);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"run.res"}) << sig;
  }
}

// A write that fails (here: a file size limit, as a full disk would) gives
// the system's reason and names the user's file, never the hidden copy.
TEST(OldLayout, WriteErrorNamesTheUsersFile) {
  TempDir dir;
  const std::string old = test::MakeFile(dir, "run.res", SelvarLayout::OldSegmented, 0, 400);
  const std::string out = dir.Path("out.bin");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int status = 0;
    for (int variant = 0; variant < 2; ++variant) {
      try {
        if (variant == 0) {
          TempBinaryCopy copy(old, 2);
        } else {
          int code = 0;
          ConvertOldFortran(old, 2, out, code);
        }
        status |= 1 << variant;  // no error
      } catch (const FileError& e) {
        const std::string what = e.what();
        const std::string named = variant == 0 ? old : out;
        if (e.path() != named || what.find("File too large") == std::string::npos ||
            what.find("/proc") != std::string::npos || what.find(".tmp") != std::string::npos)
          status |= 4 << variant;
      }
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"run.res"});
}

TEST(OldLayout, ReadOnlyDirectoryFallsBackToTheTempDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TempDir dir;
  const std::string old = test::MakeFile(dir, "run.res", SelvarLayout::OldSegmented, 0, 3);
  std::filesystem::permissions(dir.Dir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    TempBinaryCopy copy(old, 2);
    EXPECT_EQ(DetectLayout(copy.Path()).w, 0);
  }
  std::filesystem::permissions(dir.Dir(), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"run.res"});
}

}  // namespace
}  // namespace trendix
