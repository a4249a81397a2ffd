#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(dir.Files().size(), 2u);  // the target and one temporary file
    f.Commit();
  }
  EXPECT_EQ(Read(target).size(), 4u + (3u << 20));
  struct stat st {};
  ::stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
}

TEST(CheckedFile, AbandonedWriteLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir.Path("t.dat");
  Put(target, "old");
  try {
    TextFileOut out(target);
    out.Buffer() += "half";
    out.Flush();
    throw std::runtime_error("cancelled");
  } catch (const std::runtime_error&) {
  }
  {
    CheckedFile f(dir.Path("never.dat"));
    f.Write("x");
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
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.dat")));
  EXPECT_EQ(Read(dir.Path("real.dat")), "new");
}

TEST(CheckedFile, RefusesWhatItCannotReplaceNamingTheTarget) {
  TempDir dir;
  ::mkfifo(dir.Path("fifo").c_str(), 0600);
  std::filesystem::create_directory(dir.Path("folder"));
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

}  // namespace
}  // namespace trendix
