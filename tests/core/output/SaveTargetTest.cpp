/*
 * Tests the save helpers. They pick a file extension from the save mode and a 1-based filter
 * index, and split a chosen path into a folder and a file name. They also give each command's
 * dialog title and filters, parse the tau shift text, and give save-all tables unique names. A
 * further test checks that a cancelled table write leaves the existing file byte for byte.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "core/output/SaveTarget.h"
#include "core/output/TableWriter.h"

namespace trendix {
namespace {

TEST(SaveTarget, ExtensionOfEachModeAndFilter) {
  struct Case {
    SaveMode mode;
    int filter;
    const char* ext;
  } cases[] = {
      {SaveMode::G, 1, ".bmp"},  {SaveMode::AG, 2, ".png"}, {SaveMode::G, 3, ".wmf"}, {SaveMode::G, 4, ".bmp"},
      {SaveMode::G, 5, ""},      {SaveMode::D, 1, ".dat"},  {SaveMode::AD, 2, ".txt"}, {SaveMode::D, 3, ""},
      {SaveMode::P, 1, ".tdx"},  {SaveMode::P, 2, ".tdx"},  {SaveMode::P, 3, ""},      {SaveMode::X, 2, ".xxx"},
      {SaveMode::CB, 1, ""},     {SaveMode::CT, 3, ""},     {SaveMode::None, 1, ""},
  };
  // A filter index past a mode's list, or a mode with no extension, yields "". Mode G maps 1 and 4
  // to ".bmp", while 5 yields nothing.
  for (const Case& c : cases) EXPECT_EQ(SaveExtension(c.mode, c.filter), c.ext) << SaveModeCode(c.mode) << c.filter;
}

TEST(SaveTarget, SplitKeepsTheTypedNameOrAppendsTheExtension) {
  struct Case {
    const char* chosen;
    SaveMode mode;
    int filter;
    const char* dir;
    const char* name;
  } cases[] = {
      {"/out/run.dat", SaveMode::D, 1, "/out/", "run.dat"},
      {"/out/run", SaveMode::D, 1, "/out/", "run.dat"},
      {"/out/RUN.DAT", SaveMode::D, 1, "/out/", "RUN.DAT.dat"},  // case-sensitive
      {"/out/run.xyz", SaveMode::D, 3, "/out/", "run.xyz"},      // "*.*": as typed
      {"/out/run.dat", SaveMode::D, 2, "/out/", "run.dat.txt"},
      {"/a/b.c/plot", SaveMode::G, 2, "/a/b.c/", "plot.png"},
      {"bare", SaveMode::P, 1, "", "bare.tdx"},
      {"/x/demo.res.bin", SaveMode::CB, 3, "/x/", "demo.res.bin"},
  };
  for (const Case& c : cases) {
    // The name is kept when it already ends in the filter's extension, compared case-sensitively,
    // and otherwise the extension is appended. The "*.*" filter keeps the name as typed. The
    // folder is everything up to the last slash, so the dot in "b.c" does not count, and "bare"
    // gets an empty folder.
    const SaveTarget t = SplitSaveTarget(c.chosen, c.mode, c.filter);
    EXPECT_EQ(t.OutDir, c.dir) << c.chosen;
    EXPECT_EQ(t.OutName, c.name) << c.chosen;
    EXPECT_EQ(t.Path(), std::string(c.dir) + c.name);
  }
}

TEST(SaveTarget, DialogOfEachCommand) {
  EXPECT_EQ(SaveDialogFor(SaveMode::D).title, "Save data as...");
  EXPECT_TRUE(SaveDialogFor(SaveMode::D).repeat);
  // The save-all dialog has saveAll set and no repeat, unlike the single data save.
  const SaveDialogSpec all = SaveDialogFor(SaveMode::AD);
  EXPECT_EQ(all.title, "Save all data...");
  EXPECT_TRUE(all.saveAll);
  EXPECT_FALSE(all.repeat);
  const SaveDialogSpec conv = SaveDialogFor(SaveMode::CT);
  EXPECT_EQ(conv.title, "Convert file to binary format...");
  EXPECT_EQ(conv.filterIndex, 3);
  EXPECT_EQ(conv.filters, (std::vector<std::string>{"*.dat", "*.txt", "*.*"}));
  EXPECT_EQ(SaveDialogFor(SaveMode::G).filterIndex, 2);
}

TEST(SaveTarget, TauShiftText) {
  SaveDataSettings s;
  // Empty text gives 0. Surrounding blanks are accepted, but "1,5" with a comma is not a number
  // here and gives 0, not 1.5.
  EXPECT_EQ(s.TauShift(), 0.0);
  s.EditTauShift = " -1.5e1 ";
  EXPECT_EQ(s.TauShift(), -15.0);
  s.EditTauShift = "1,5";
  EXPECT_EQ(s.TauShift(), 0.0);
}

TEST(SaveTarget, SaveAllNamesNeverCollide) {
  // A.B(1) and A_B(1) both have the stem A_B_1; a third row already owns A_B_1_2.
  const TableFileNames n = UniqueTableNames({"A_B_1", "X", "A_B_1", "A_B_1_2", "A_B_1"}, ".dat");
  // The first row keeps its stem. Later duplicates get _N starting at 2 and skip any name another
  // row already holds, so the third row gets _3 and the fifth _4.
  EXPECT_EQ(n.names, (std::vector<std::string>{"A_B_1.dat", "X.dat", "A_B_1_3.dat", "A_B_1_2.dat", "A_B_1_4.dat"}));
  ASSERT_EQ(n.renamed.size(), 2u);
  // renamed pairs each original name with the name actually used, and lists only rows that
  // changed.
  EXPECT_EQ(n.renamed[0], std::make_pair(std::string("A_B_1.dat"), std::string("A_B_1_3.dat")));
  EXPECT_EQ(UniqueTableNames({"a", "b"}, "").renamed.size(), 0u);
  // The open run "b" in the same folder is never replaced by a table.
  EXPECT_EQ(UniqueTableNames({"a", "b"}, "", {"b"}).names, (std::vector<std::string>{"a", "b_2"}));
}

TEST(SaveTarget, CancelledTableLeavesTheOldFileWhole) {
  test::TempDir dir;
  const std::string path = dir.Path("t.dat");
  test::WriteBytes(path, "old table\r\n");
  std::vector<double> time(300000);
  for (size_t i = 0; i < time.size(); ++i) time[i] = static_cast<double>(i);
  SingleTableSpec spec;
  spec.names = {"A", "B"};
  const ColumnBlockSource values = [](int64_t first, std::span<const std::span<double>> outs) {
    for (auto& o : outs)
      for (size_t j = 0; j < o.size(); ++j) o[j] = static_cast<double>(first) + static_cast<double>(j);
  };
  // 300000 rows make the write long enough to consult the callback, and returning false cancels
  // it. WriteSingleTable then reports failure.
  EXPECT_FALSE(WriteSingleTable(path, spec, time, {0, 299999}, values, [](int) { return false; }));
  EXPECT_EQ(test::ReadBytes(path), "old table\r\n");
  // Only the original file remains, so the cancelled write leaves no partial or temporary file
  // beside it.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
}

}  // namespace
}  // namespace trendix
