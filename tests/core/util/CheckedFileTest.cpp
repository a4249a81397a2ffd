/*
 * Checks CheckedFile, which writes to a temporary file and replaces the target only on Commit,
 * together with WriteFileChecked and TextFileOut. The temporary file is unnamed by default.
 * UseUnnamedFiles(false) and RefuseLinksForTesting switch to a named, registered fallback; these
 * switches are process-wide, so tests set them back after use. Cases cover keeping the mode and
 * symlinks, refusing targets that cannot be replaced, abandoned and killed writers, and scratch
 * files. TempDir::Files lists what is visible in the directory, which is how stray temporary files
 * are detected.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/output/TextFileOut.h"
#include "core/results/ErrorCodes.h"
#include "core/util/CheckedFile.h"
#include "Fixtures.h"

namespace trendix {
namespace {

using test::TempDir;

// Reads the whole file as bytes.
std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(CheckedFile, ReplacesOnlyOnCommitAndKeepsTheMode) {
  TempDir dir;
  const std::string target = dir.Path("t.dat");
  Put(target, "old");
  ::chmod(target.c_str(), 0640);
  {
    CheckedFile f(target);
    f.Write("new ");
    f.Write(std::string(3u << 20, 'x'));  // past the buffer
    // Until Commit the target keeps its old contents, even after more than the buffer has been
    // written.
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(dir.Files().size(), 1u);  // the file being written has no name
    f.Commit();
  }
  EXPECT_EQ(Read(target).size(), 4u + (3u << 20));
  struct stat st {};
  ::stat(target.c_str(), &st);
  // The replacement keeps the permission bits of the file it replaced.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
}

TEST(CheckedFile, AbandonedWriteLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir.Path("t.dat");
  Put(target, "old");
  try {
    // The exception leaves the scope without a commit, so the flushed "half" must not reach the
    // target.
    TextFileOut out(target);
    out.Buffer() += "half";
    out.Flush();
    throw std::runtime_error("cancelled");
  } catch (const std::runtime_error&) {
  }
  {
    CheckedFile f(dir.Path("never.dat"));
    f.Write("x");
    // Discard abandons the write, so never.dat is not created.
    f.Discard();
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
}

TEST(CheckedFile, WritesThroughASymbolicLink) {
  TempDir dir;
  Put(dir.Path("real.dat"), "old");
  std::filesystem::create_symlink("real.dat", dir.Path("link.dat"));
  WriteFileChecked(dir.Path("link.dat"), "new", CheckedFile::Sync::Yes);
  // The link is not replaced by a regular file; the new bytes reach the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.dat")));
  EXPECT_EQ(Read(dir.Path("real.dat")), "new");
}

TEST(CheckedFile, RefusesWhatItCannotReplaceNamingTheTarget) {
  TempDir dir;
  ::mkfifo(dir.Path("fifo").c_str(), 0600);
  std::filesystem::create_directory(dir.Path("folder"));
  // A FIFO, a directory and a path whose parent does not exist; each must raise FileError naming
  // the target as given.
  for (const std::string& target : {dir.Path("fifo"), dir.Path("folder"), dir.Path("missing/t.dat")}) {
    try {
      WriteFileChecked(target, "x");
      ADD_FAILURE() << target;
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), target);
    }
  }
  EXPECT_EQ(dir.Files().size(), 2u);  // only the FIFO and the folder
}

// A writer interrupted by a signal or killed leaves the target as it was and
// no temporary file: an unnamed file needs no cleanup at all, the named
// fallback is removed by the signal handler.
TEST(CheckedFile, InterruptedWriteLeavesNothingBehind) {
  struct Case {
    bool unnamed;
    int sig;
  };
  for (const Case c : {Case{true, SIGKILL}, Case{true, SIGTERM}, Case{false, SIGTERM}, Case{false, SIGINT}}) {
    TempDir dir;
    const std::string target = dir.Path("t.dat");
    Put(target, "old");
    // The writer runs in a child so its signal or kill does not stop the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
      UseUnnamedFiles(c.unnamed);
      CheckedFile f(target);
      f.Write(std::string(2u << 20, 'x'));
      // Unnamed mode registers nothing and the named fallback one file. Exit status 3 reports a
      // mismatch, and the parent then fails because the child did not die by the signal.
      if (RegisteredTemporaryFiles() != (c.unnamed ? 0 : 1)) ::_exit(3);
      ::raise(c.sig);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Even where a handler removes the named file, the child must still end by the same signal.
    // SIGKILL is tried only with unnamed files, since no handler can run for it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.unnamed << " " << c.sig << " " << status;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"}) << c.unnamed << " " << c.sig;
    EXPECT_EQ(Read(target), "old");
  }
}

TEST(CheckedFile, NamedFallbackCommitsAndUnregisters) {
  TempDir dir;
  UseUnnamedFiles(false);
  {
    CheckedFile f(dir.Path("t.dat"));
    // The named fallback is registered while open, and the commit unregisters it.
    EXPECT_EQ(RegisteredTemporaryFiles(), 1);
    f.Write("abc");
    f.Commit();
  }
  // Restores the default so later tests use unnamed files again.
  UseUnnamedFiles(true);
  EXPECT_EQ(RegisteredTemporaryFiles(), 0);
  EXPECT_EQ(Read(dir.Path("t.dat")), "abc");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
}

// Where the unnamed file cannot be linked, its bytes are copied to a named
// temporary file and the commit still replaces the target whole.
TEST(CheckedFile, UnlinkableUnnamedFileIsCopied) {
  TempDir dir;
  Put(dir.Path("t.dat"), "old");
  // Forces the copy path; it is switched off again before the checks so the setting does not carry
  // into other tests.
  RefuseLinksForTesting(true);
  const std::string big(3u << 20, 'y');
  {
    CheckedFile f(dir.Path("t.dat"), CheckedFile::Sync::Yes);
    f.Write(big);
    f.Write("end");
    f.Commit();
  }
  RefuseLinksForTesting(false);
  EXPECT_EQ(Read(dir.Path("t.dat")), big + "end");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
  EXPECT_EQ(RegisteredTemporaryFiles(), 0);
}

TEST(CheckedFile, ScratchFileHasNoNameAndReadsBack) {
  TempDir dir;
  {
    // A scratch file in the given directory, reported in errors under the user's file name.
    CheckedFile f(CheckedFile::Scratch{}, dir.Dir().string(), "user.res");
    f.Write("scratch");
    f.Finish();
    // Even after Finish the scratch file has no entry in the directory, yet ScratchPath still
    // reads back its bytes.
    EXPECT_TRUE(dir.Files().empty());
    EXPECT_EQ(Read(f.ScratchPath()), "scratch");
  }
  try {
    // The directory does not exist, so construction throws.
    CheckedFile f(CheckedFile::Scratch{}, dir.Path("missing"), "user.res");
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), "user.res");  // the user's file, not a hidden one
  }
}

}  // namespace
}  // namespace trendix
