/*
 * Checks IniStore, the INI text model. Sections and keys keep the file's order. Foreign lines
 * survive an update, and lookups ignore case. Typed reads fall back to the given default on bad
 * values. Reals use fifteen digits, values are stored in code page 1251, and duplicates resolve to
 * the first. Errors name the file and line, and Load and Save go through the checked writer, which
 * leaves the old file whole when a write fails or the process is killed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "Fixtures.h"
#include "core/output/IniStore.h"
#include "core/results/ErrorCodes.h"
#include "core/util/CheckedFile.h"

namespace trendix {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Leading spaces of key names are dropped. Booleans are written as 1/0, and reals in E notation
// with a capital E and no plus sign. Colours are written as decimal numbers: 0x00FF8000 is
// 16744448.
TEST(IniStore, WritesSectionsAndKeysInOrderWithCrLf) {
  IniStore s;
  s.WriteBool("Regime", "  Compare", true);
  s.WriteString("Path", "  FileName1", "run.res");
  s.WriteReal("XAxis", "  Min", 0.1);
  s.WriteReal("XAxis", "  Max", 1e20);
  s.WriteReal("XAxis", "  Increment", -3.4e-6);
  s.WriteColor("Par1", "  LineColor", 0x00FF8000);
  s.WriteInteger("Par1", "  ID", -1);
  s.WriteBool("Regime", "Other", false);  // new key of an earlier section: after its last key
  // The sections after it are still found where they moved to.
  EXPECT_EQ(s.ReadInteger("Par1", "ID", 0), -1);
  // Writing a key that exists changes its value in place, so ID keeps its position.
  s.WriteInteger("Par1", "ID", -2);
  s.WriteInteger("Par1", "ID", -1);
  EXPECT_EQ(s.Serialize(),
            "[Regime]\r\nCompare=1\r\nOther=0\r\n[Path]\r\nFileName1=run.res\r\n"
            "[XAxis]\r\nMin=0.1\r\nMax=1E20\r\nIncrement=-3.4E-6\r\n[Par1]\r\nLineColor=16744448\r\nID=-1\r\n");
}

// "mainform"/"FORMTOP" update the hand-written FormTop, whose spaces around = are removed. The new
// FormLeft goes after the section's last key, before the blank line, and the new Options section
// is added at the end.
TEST(IniStore, UpdateKeepsForeignLinesAndAppendsNewKeysToTheirSection) {
  const std::string before =
      "; written by hand\r\n[MainForm]\r\nFormTop = 40\r\nUnknown=keep me\r\n\r\n# note\r\n[Grid]\r\nShow=0\r\n";
  IniStore s = IniStore::Parse(before, "trendix.ini");
  s.WriteInteger("mainform", "FORMTOP", 12);
  s.WriteInteger("MainForm", "FormLeft", 7);
  s.WriteBool("Grid", "Show", true);
  s.WriteString("Options", "ExecFile", "");
  EXPECT_EQ(s.Serialize(),
            "; written by hand\r\n[MainForm]\r\nFormTop=12\r\nUnknown=keep me\r\nFormLeft=7\r\n\r\n# note\r\n"
            "[Grid]\r\nShow=1\r\n[Options]\r\nExecFile=\r\n");
}

// Surrounding spaces are ignored. A value beyond 32 bits, text, a comma decimal, an overflowing
// real or a negative colour each gives the default. An empty value reads as "", not as the
// default.
TEST(IniStore, ReadsTypedValuesWithDefaults) {
  const IniStore s = IniStore::Parse(
      "[A]\nInt= 42 \nNeg=-7\nBig=99999999999\nText=x\nBoolTwo=2\nBoolZero=0\nReal=1.5E-3\nComma=1,5\n"
      "Color=255\nBadColor=-1\nHuge=1E400\nEmpty=\n",
      "f.tdx");
  EXPECT_EQ(s.ReadInteger("A", "Int", 0), 42);
  EXPECT_EQ(s.ReadInteger("a", "neg", 0), -7);
  EXPECT_EQ(s.ReadInteger("A", "Big", 5), 5);  // beyond 32 bits
  EXPECT_EQ(s.ReadInteger("A", "Text", 5), 5);
  EXPECT_EQ(s.ReadInteger("A", "Missing", 5), 5);
  EXPECT_EQ(s.ReadInteger("Missing", "Int", 5), 5);
  EXPECT_TRUE(s.ReadBool("A", "BoolTwo", false));
  EXPECT_FALSE(s.ReadBool("A", "BoolZero", true));
  EXPECT_TRUE(s.ReadBool("A", "Text", true));
  EXPECT_DOUBLE_EQ(s.ReadReal("A", "Real", 0), 1.5e-3);
  EXPECT_DOUBLE_EQ(s.ReadReal("A", "Comma", 9), 9);  // "." is the only separator
  EXPECT_DOUBLE_EQ(s.ReadReal("A", "Huge", 9), 9);
  EXPECT_EQ(s.ReadColor("A", "Color", 1), 255u);
  EXPECT_EQ(s.ReadColor("A", "BadColor", 1), 1u);
  EXPECT_EQ(s.ReadString("A", "Empty", "d"), "");
  EXPECT_EQ(s.ReadString("A", "Text", "d"), "x");
}

// Reals are written with up to fifteen significant digits, so 1/3 reads back within a relative
// 1e-14.
TEST(IniStore, RealsRoundTripThroughFifteenDigits) {
  const double xs[] = {0.0, 1.0, -0.5, 1.0 / 3.0, 123456.789, 1e-5, 9.99e-6, 1e15, 2.5e300};
  IniStore s;
  for (size_t i = 0; i < std::size(xs); ++i) s.WriteReal("R", "x" + std::to_string(i), xs[i]);
  const IniStore back = IniStore::Parse(s.Serialize(), "r.ini");
  for (size_t i = 0; i < std::size(xs); ++i)
    EXPECT_NEAR(back.ReadReal("R", "x" + std::to_string(i), 7), xs[i], std::abs(xs[i]) * 1e-14) << xs[i];
  EXPECT_EQ(back.ReadString("R", "x3", ""), "0.333333333333333");
  EXPECT_EQ(back.ReadString("R", "x6", ""), "9.99E-6");
}

// The stored bytes are code page 1251, and reading converts them back to the same UTF-8.
TEST(IniStore, CodePage1251AtTheBoundary) {
  IniStore s;
  s.WriteString("Legend", "Caption1", "\xD0\x94\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5");  // "Давление"
  const std::string bytes = s.Serialize();
  EXPECT_EQ(bytes, "[Legend]\r\nCaption1=\xC4\xE0\xE2\xEB\xE5\xED\xE8\xE5\r\n");
  EXPECT_EQ(IniStore::Parse(bytes, "p.tdx").ReadString("Legend", "Caption1", ""),
            "\xD0\x94\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5");
}

// The first k in the first [A] wins, and the keys of the repeated [A] section are not visible, so
// j gives its default.
TEST(IniStore, FirstOfDuplicateSectionsAndKeysWins) {
  const IniStore s = IniStore::Parse("[A]\nk=1\nk=2\n[A]\nk=3\nj=4\n", "d.ini");
  EXPECT_EQ(s.ReadInteger("A", "k", 0), 1);
  EXPECT_EQ(s.ReadInteger("A", "j", 0), 0);
}

// CR and LF in a value are each written as a space, giving two spaces, so the value stays one key.
TEST(IniStore, ValueLineBreaksDoNotSplitTheFile) {
  IniStore s;
  s.WriteString("Legend", "TitleText", "two\r\nlines");
  const IniStore back = IniStore::Parse(s.Serialize(), "t.tdx");
  EXPECT_EQ(back.Keys("Legend").size(), 1u);
  EXPECT_EQ(back.ReadString("Legend", "TitleText", ""), "two  lines");
}

// The section name is matched regardless of case, and the sections around the erased one stay
// readable.
TEST(IniStore, EraseSection) {
  IniStore s = IniStore::Parse("[A]\nx=1\n\n[B]\ny=2\n[C]\nz=3\n", "e.ini");
  s.EraseSection("b");
  EXPECT_EQ(s.Sections(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(s.ReadInteger("C", "z", 0), 3);
}

// Line numbers start at 1 and count CR LF and LF lines alike.
TEST(IniStore, MalformedFilesNameFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"[A]\r\nk=1\r\n[B\r\n", 3, "without \"]\""},
      {"[A]\nno equals sign\n", 2, "neither a section"},
      {"k=1\n[A]\n", 1, "before the first section"},
      {"[A]\n=1\n", 2, "without a key name"},
      {"[]\n", 1, "empty section name"},
      {"[A] x\n", 1, "text after"},
      {"[A]\nk=1\n\nk\0=2\n", 4, "NUL"},
  };
  for (const Case& c : cases) {
    // The NUL case holds an embedded \0, where the C string length stops. Adding 4 takes in
    // "\0=2\n".
    const std::string text(c.text, std::char_traits<char>::length(c.text) + (std::string_view(c.what) == "NUL" ? 4 : 0));
    try {
      IniStore::Parse(text, "/tmp/x/proj.tdx");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const IniError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_EQ(e.file(), "/tmp/x/proj.tdx");
      EXPECT_NE(std::string(e.what()).find("/tmp/x/proj.tdx, line " + std::to_string(c.line)), std::string::npos);
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST(IniStore, LoadAndSaveGoThroughTheCheckedWriter) {
  TempDir dir;
  const std::string path = dir.Path("trendix.ini");
  // A file that does not exist throws FileError.
  EXPECT_THROW(IniStore::Load(path), FileError);
  WriteBytes(path, "[MainForm]\r\nFormTop=5\r\n");
  IniStore s = IniStore::Load(path);
  s.WriteInteger("MainForm", "FormLeft", 6);
  s.Save(path);
  EXPECT_EQ(ReadBytes(path), "[MainForm]\r\nFormTop=5\r\nFormLeft=6\r\n");
  // A failed write (the folder cannot take the temporary file) leaves the old file whole.
  ::chmod(dir.Dir().c_str(), 0500);
  // Where the folder stays writable despite 0500, as it does for a root process, the failure check
  // is skipped.
  if (::access(dir.Dir().c_str(), W_OK) != 0) {
    s.WriteInteger("MainForm", "FormWidth", 1);
    EXPECT_THROW(s.Save(path), FileError);
    EXPECT_EQ(ReadBytes(path), "[MainForm]\r\nFormTop=5\r\nFormLeft=6\r\n");
  }
  ::chmod(dir.Dir().c_str(), 0700);
  // The folder holds only trendix.ini after both saves.
  EXPECT_EQ(dir.Files().size(), 1u);  // no temporary file left behind
}

TEST(IniStore, KilledWhileWritingLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.Path("trendix.ini");
  WriteBytes(path, "[MainForm]\r\nFormTop=5\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child writes part of a new file through CheckedFile and is killed before it finishes. The
  // parent then checks that the old file is unchanged and still reads.
  if (child == 0) {
    // Half a new file written, then the program dies before the rename.
    CheckedFile f(path, CheckedFile::Sync::Yes);
    f.Write("[MainForm]\r\nFormTop=");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(path), "[MainForm]\r\nFormTop=5\r\n");
  EXPECT_EQ(IniStore::Load(path).ReadInteger("MainForm", "FormTop", 0), 5);
}

TEST(IniStore, RefusesAHugeFile) {
  // One byte over kMaxBytes is refused.
  EXPECT_THROW(IniStore::Parse(std::string(IniStore::kMaxBytes + 1, ' '), "big.tdx"), IniError);
}

}  // namespace
}  // namespace trendix
