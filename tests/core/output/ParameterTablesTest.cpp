/*
 * Checks WriteAllParameterTables. In one-file mode it writes a table per parameter in column
 * groups sized by the memory budget. It must report progress, match tables written one at a time,
 * and keep each column's limits in seek mode. In compare mode it writes the pair tables headed by
 * the RMS/FFT criteria.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "core/output/ParameterTables.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

namespace trendix {
namespace {

using test::CellValue;
using test::ReadBytes;
using test::TempDir;

using test::Load;

TEST(AllParameterTables, OneFileInColumnGroupsMatchesEachTable) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "m.sv", SelvarLayout::Binary, 0, 5);
  const LoadedFile mem = Load(path, false);
  // One load in memory and one in seek mode let the tables from seek mode be compared against the
  // columns already in memory.
  LoadedFile seek = Load(path, true);
  const Catalogue cat = BuildCatalogue(false, seek);
  const ListMaps maps = SingleFileList(cat);
  std::filesystem::create_directory(dir.Path("out"));
  AllTablesRequest req;
  req.outDir = dir.Path("out");
  req.extension = ".dat";
  // Two columns of five doubles, eight bytes each, fit in one pass.
  req.memoryBudgetBytes = 2 * 8 * 5;  // two columns per pass
  std::vector<int> percents;
  ASSERT_TRUE(WriteAllParameterTables(seek, cat, maps, nullptr, req, [&](int p) {
    percents.push_back(p);
    return true;
  }));
  // Progress moves in eighths rounded to whole percents: 12.5 becomes 12 and 37.5 becomes 38.
  EXPECT_EQ(percents, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88, 100}));
  for (int c = 0; c < cat.ParCount; ++c) {
    const std::string file = dir.Path("out/" + std::string(cat.ParStem[static_cast<size_t>(c)]) + ".dat");
    // Each reference table is written alone from the memory load, and its bytes must equal the
    // batch output.
    WriteParameterTable(dir.Path("ref"), {std::string(cat.ParName[static_cast<size_t>(c)]), false}, mem.Time,
                        mem.Values.Column(static_cast<size_t>(c)));
    EXPECT_EQ(ReadBytes(file), ReadBytes(dir.Path("ref"))) << file;
    // Seek mode keeps the limits of every column it read, as drawing does.
    EXPECT_EQ(seek.ParMin[c], mem.ParMin[c]);
    EXPECT_EQ(seek.ParMax[c], mem.ParMax[c]);
  }
  // Cancelled after the first table.
  TempDir other;
  req.outDir = other.Dir().string();
  // A progress callback returning false cancels after the first table, and only that table, for
  // ListPar1[0], stays in the folder.
  EXPECT_FALSE(WriteAllParameterTables(seek, cat, maps, nullptr, req, [](int) { return false; }));
  EXPECT_EQ(other.Files(), std::vector<std::string>{std::string(cat.ParStem[static_cast<size_t>(maps.ListPar1[0])]) + ".dat"});
}

TEST(AllParameterTables, CompareWritesThePairVariantWithCriteria) {
  TempDir dir;
  const std::string a = test::MakeFile(dir, "a.sv", SelvarLayout::Binary, 0, 2);
  // File b has a FLOW key that file a also holds, so FLOW is the one matched parameter.
  const std::string b = test::MakeFile(dir, "b.sv", SelvarLayout::Unformatted, 4, 3, {{"FLOW", 1, 1, 1, 1}});
  LoadedFile f1 = Load(a, false), f2 = Load(b, true);
  const Catalogue c1 = BuildCatalogue(true, f1), c2 = BuildCatalogue(true, f2);
  const ListMaps maps = MatchCatalogues(c1, c2);
  ASSERT_EQ(maps.ListCount, 1);
  std::vector<double> rms(static_cast<size_t>(c1.ParCount), 0.0), fft(rms.size(), 0.0);
  rms[8] = 1.5;  // FLOW is the last column of file 1
  fft[8] = 0.25;
  AllTablesRequest req;
  req.outDir = dir.Dir().string();
  req.fileName1 = "a.sv";
  req.fileName2 = "b.sv";
  req.otherTime = f2.Time;
  req.criteriaReady = true;
  req.rms = rms;
  req.fft = fft;
  ASSERT_TRUE(WriteAllParameterTables(f1, c1, maps, &f2, req));
  // The first line shows the criteria, and the header starts with "#" and names both files. At 0.5
  // s only file b has a record, so file a's field is 15 blanks.
  EXPECT_EQ(ReadBytes(dir.Path("FLOW")), std::string(11, ' ') + "   RMS = 1.5 %   FFT = 0.25\r\n" +
                                             "#   Tau       a.sv" + std::string(11, ' ') + "   b.sv\r\n" +
                                             "    0.00000   8.997000000E+03   9.970000000E+02\r\n" +
                                             "    0.25000   8.997500000E+03   9.975000000E+02\r\n" +
                                             "    0.50000  " + std::string(15, ' ') + " 9.980000000E+02\r\n");
  // 998 is the last value printed for b.sv.
  EXPECT_EQ(CellValue(2, 0), 998.0);
}

}  // namespace
}  // namespace trendix
