/*
 * Checks the list, export and convert commands. It lists parameter names from a binary run,
 * exports runs to CRLF text tables and reads those tables back through info, list and ranges. It
 * also converts old-layout files and tables into binary files whose ranges match the source. Each
 * test writes its files into a TempDir and runs TRENDIX_CLI through RunCli.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "RunCli.h"

namespace trendix {
namespace {

using test::RunCli;
using test::TempDir;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CliList, NamesInListOrder) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "m", SelvarLayout::Binary, 0, 3);
  auto run = RunCli(TRENDIX_CLI, {"list", path});
  ASSERT_EQ(run.status, 0) << run.err;
  // Keys are listed by name, and a two-index key expands with its first index varying fastest:
  // (1,1), (2,1), (1,2), (2,2).
  EXPECT_EQ(run.out,
            "FLOW\nP.CH6(1)\nP.CH6(2)\nP.CH6(3)\nTEMP\nVOID.CH(1,1)\nVOID.CH(2,1)\nVOID.CH(1,2)\nVOID.CH(2,2)\n");
  run = RunCli(TRENDIX_CLI, {"list", path, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The stem turns P.CH6(1) into P_CH6_1, and column gives the parameter's place in the file: FLOW
  // is column 8 even though it is listed first.
  EXPECT_EQ(run.out.rfind("[{\"name\": \"FLOW\", \"stem\": \"FLOW\", \"column\": 8},\n "
                          "{\"name\": \"P.CH6(1)\", \"stem\": \"P_CH6_1\", \"column\": 1},",
                          0),
            0u)
      << run.out;
}

TEST(CliExport, TableReadsBackThroughInfoListAndRanges) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "m", SelvarLayout::Unformatted, 4, 6);
  const std::string table = dir.Path("all.dat");
  auto run = RunCli(TRENDIX_CLI, {"export", path, "-o", table, "--seek"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string bytes = test::ReadBytes(table);
  // The header starts with Tau and then the parameters in file column order. Each row ends in
  // \r\n, and values are printed in E form with nine decimals.
  EXPECT_EQ(bytes.rfind("    Tau        TEMP              P.CH6(1)          ", 0), 0u) << bytes;
  EXPECT_TRUE(Has(bytes, "\r\n    0.000000   9.970000000E+02   1.997000000E+03   ")) << bytes;

  run = RunCli(TRENDIX_CLI, {"info", table, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // A table has one key per column, so it reports nine keys where the binary file, with its
  // indexed keys, reported four.
  EXPECT_TRUE(Has(run.out, "\"layout\": \"text\", \"marker_width\": 0, \"value_count\": 10, \"key_count\": 9"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "\"records\": 6, \"start_time\": 0, \"final_time\": 1.25")) << run.out;
  // A table has one key per column, so its list sorts whole names.
  EXPECT_EQ(RunCli(TRENDIX_CLI, {"list", table}).out,
            "FLOW\nP.CH6(1)\nP.CH6(2)\nP.CH6(3)\nTEMP\nVOID.CH(1,1)\nVOID.CH(1,2)\nVOID.CH(2,1)\nVOID.CH(2,2)\n");
  // The table keeps the values exactly as far as ranges prints them, so both outputs must match.
  EXPECT_EQ(RunCli(TRENDIX_CLI, {"ranges", table, "--json"}).out,
            RunCli(TRENDIX_CLI, {"ranges", path, "--json"}).out);
}

TEST(CliExport, ChosenParametersClipShiftAndQuotes) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "m", SelvarLayout::Binary, 0, 6);
  const std::string out = dir.Path("some.txt");
  // --param picks columns in the given order, and --grapher quotes the header names. The limits
  // 0.5 to 0.75 keep both end records. --shift -1 moves the times to -0.5 and -0.25.
  const auto run = RunCli(TRENDIX_CLI, {"export", path, "-o", out, "--param", "FLOW", "--param", "P.CH6(2)",
                                        "--grapher", "--from", "0.5", "--to", "0.75", "--shift", "-1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(out),
            "    \"Tau\"      \"FLOW\"            \"P.CH6(2)\"        \r\n"
            "   -0.500000   8.998000000E+03   2.998000000E+03\r\n"
            "   -0.250000   8.998500000E+03   2.998500000E+03\r\n");
}

TEST(CliExport, Failures) {
  TempDir dir;
  const std::string path = test::MakeFile(dir, "m", SelvarLayout::Binary, 0, 3);
  auto run = RunCli(TRENDIX_CLI, {"export", path, "-o", dir.Path("x.dat"), "--param", "NOPE"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "NOPE")) << run.err;
  run = RunCli(TRENDIX_CLI, {"export", path});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "-o")) << run.err;
  // The run itself as the target: refused, the run left whole.
  const std::string before = test::ReadBytes(path);
  // Exporting onto the run itself is refused before anything is written, so the file's bytes stay
  // unchanged.
  run = RunCli(TRENDIX_CLI, {"export", path, "-o", path, "--seek"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "would overwrite")) << run.err;
  EXPECT_EQ(test::ReadBytes(path), before);
  test::WriteBytes(dir.Path("bad.dat"), "Tau A B\r\n0 1 2\r\n1 2\r\n");
  run = RunCli(TRENDIX_CLI, {"info", dir.Path("bad.dat")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "error 7: File <.dat> read error. Check nil strings (line 3 has 2 values, the header names 3 columns)\n");
}

TEST(CliConvert, OldLayoutAndTablesBecomeBinary) {
  TempDir dir;
  const std::string old = test::MakeFile(dir, "old.sv", SelvarLayout::OldSegmented, 0, 4);
  auto run = RunCli(TRENDIX_CLI, {"convert", old, dir.Path("old.bin")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "File successfully converted to binary format\n");
  // Only the source and the result remain in the folder after converting.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"old.bin", "old.sv"}));
  run = RunCli(TRENDIX_CLI, {"info", dir.Path("old.bin"), "--json"});
  EXPECT_TRUE(Has(run.out, "\"layout\": \"binary\"")) << run.out;
  EXPECT_EQ(RunCli(TRENDIX_CLI, {"ranges", dir.Path("old.bin")}).out, RunCli(TRENDIX_CLI, {"ranges", old}).out);

  ASSERT_EQ(RunCli(TRENDIX_CLI, {"export", old, "-o", dir.Path("t.dat")}).status, 0);
  run = RunCli(TRENDIX_CLI, {"convert", dir.Path("t.dat"), dir.Path("t.bin")});
  ASSERT_EQ(run.status, 0) << run.err;
  run = RunCli(TRENDIX_CLI, {"info", dir.Path("t.bin"), "--json"});
  EXPECT_TRUE(Has(run.out, "\"layout\": \"binary\"")) << run.out;
  // A table has no title of its own, so the converted file gets a fixed title.
  EXPECT_TRUE(Has(run.out, "\"title\": \"Converted to binary format data file\"")) << run.out;
  EXPECT_EQ(RunCli(TRENDIX_CLI, {"ranges", dir.Path("t.bin")}).out, RunCli(TRENDIX_CLI, {"ranges", old}).out);

  run = RunCli(TRENDIX_CLI, {"convert", dir.Path("old.bin"), dir.Path("again.bin")});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "neither an old-layout Selvar file nor a text table")) << run.err;
  // A file that is already binary is refused, and no output file is created.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("again.bin")));
  run = RunCli(TRENDIX_CLI, {"convert", dir.Path("missing"), dir.Path("m.bin")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "error 99: Selvar file does not exist\n");
  run = RunCli(TRENDIX_CLI, {"convert", dir.Path("missing.txt"), dir.Path("m.bin")});
  EXPECT_EQ(run.status, 2);
  // The .txt name is reported through the table access error 5 rather than the missing-file error
  // 99.
  EXPECT_EQ(run.err.rfind("error 5: File <.dat> access error (", 0), 0u) << run.err;
}

}  // namespace
}  // namespace trendix
