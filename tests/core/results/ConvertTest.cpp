/*
 * Tests exporting loaded Selvar files to text tables and converting old-layout files and text
 * tables into binary Selvar files. Load runs LoadResultFile, StoreHeader and BuildCatalogue in
 * that order; exports are read back with ReadTextData, and conversions are loaded again and
 * compared. Values are checked against the fixture's CellValue and RecordTime, or byte for byte
 * against a reference file. The conversion tests also check that failed or refused writes leave
 * the directory as it was and that errors name the target path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Fixtures.h"
#include "core/output/FileExport.h"
#include "core/results/Catalogue.h"
#include "core/results/ConvertCommand.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/TextDataReader.h"

namespace trendix {
namespace {

using test::CellValue;
using test::MakeFile;
using test::Near;
using test::RecordTime;
using test::TempDir;

// A loaded file with its catalogue built outside compare mode.
struct Loaded {
  LoadedFile file;
  Catalogue cat;
};

// seek selects seek mode, which the export test treats as streaming the file. A nonzero load code
// is reported without stopping the test.
Loaded Load(const std::string& path, bool seek = false) {
  Loaded l;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = path;
  cfg.seekMode = seek;
  const LoadResult r = LoadResultFile(cfg, l.file, log);
  EXPECT_EQ(r.code, 0) << path;
  StoreHeader(r.header, l.file);
  l.cat = BuildCatalogue(false, l.file);
  return l;
}

// Every parameter in file order, as the command line exports it.
void ExportAll(const Loaded& l, const std::string& out) {
  FileTableRequest req;
  for (int c = 0; c < l.cat.ParCount; ++c) {
    req.columns.push_back(c);
    req.spec.names.emplace_back(l.cat.ParName[static_cast<size_t>(c)]);
  }
  ASSERT_TRUE(ExportSingleTable(out, l.file, req));
}

struct LayoutCase {
  const char* name;
  SelvarLayout layout;
  int marker;
};

// Each layout with the marker argument MakeFile is given for it.
const LayoutCase kLayouts[] = {
    {"binary", SelvarLayout::Binary, 0},
    {"unformatted", SelvarLayout::Unformatted, 4},
    {"old", SelvarLayout::OldSegmented, 0},
};

TEST(Export, TableOfEveryLayoutReadsBackWithNamesAndValues) {
  for (const LayoutCase& lc : kLayouts) {
    TempDir dir;
    const std::string path = MakeFile(dir, lc.name, lc.layout, lc.marker, 9);
    const Loaded mem = Load(path);
    ExportAll(mem, dir.Path("mem.dat"));
    // The old segmented layout is not run in seek mode; for the others, both modes must export
    // identical bytes.
    if (lc.layout != SelvarLayout::OldSegmented) {
      // Seek mode streams the file and must write the very same table.
      ExportAll(Load(path, true), dir.Path("seek.dat"));
      EXPECT_EQ(test::ReadBytes(dir.Path("seek.dat")), test::ReadBytes(dir.Path("mem.dat"))) << lc.name;
    }
    LoadedFile t;
    std::string detail;
    ASSERT_EQ(ReadTextData(dir.Path("mem.dat"), t, &detail), 0) << detail;
    EXPECT_EQ(BuildCatalogue(false, t).ParName, mem.cat.ParName) << lc.name;
    ASSERT_EQ(t.Records(), 9);
    for (int64_t r = 0; r < 9; ++r) {
      EXPECT_EQ(t.Time[r], RecordTime(r));
      // The values have passed through text with about ten significant digits, hence the tolerance
      // instead of equality.
      for (int c = 0; c < mem.cat.ParCount; ++c) EXPECT_TRUE(Near(CellValue(r, c), t.Values.At(r, c), 5e-10));
    }
  }
}

TEST(Export, ClipShiftAndChosenColumnsFromSeekMode) {
  TempDir dir;
  const Loaded l = Load(MakeFile(dir, "u", SelvarLayout::Unformatted, 2, 9), true);
  FileTableRequest req;
  // Columns are written in request order, so output column 0 is parameter 5 and column 1 is
  // parameter 0. Output row r is record r+2, with its time shifted by 100.
  req.columns = {5, 0};
  req.spec.names = {std::string(l.cat.ParName[5]), std::string(l.cat.ParName[0])};
  req.spec.tauShiftOn = true;
  req.spec.tauShift = 100.0;
  req.clip = true;
  req.lo = 0.5;   // record 2
  req.hi = 1.0;   // record 4
  ASSERT_TRUE(ExportSingleTable(dir.Path("c.dat"), l.file, req));
  LoadedFile t;
  ASSERT_EQ(ReadTextData(dir.Path("c.dat"), t), 0);
  EXPECT_EQ(BuildCatalogue(false, t).ParName.Strings(), (std::vector<std::string>{"VOID.CH(2,1)", "TEMP"}));
  ASSERT_EQ(t.Records(), 3);
  for (int64_t r = 0; r < 3; ++r) {
    EXPECT_EQ(t.Time[r], 100.0 + RecordTime(r + 2));
    EXPECT_TRUE(Near(CellValue(r + 2, 5), t.Values.At(r, 0), 5e-10));
    EXPECT_TRUE(Near(CellValue(r + 2, 0), t.Values.At(r, 1), 5e-10));
  }
}

TEST(Convert, OldLayoutFileBecomesTheSameBinaryFile) {
  TempDir dir;
  const std::string old = MakeFile(dir, "old.sv", SelvarLayout::OldSegmented, 0, 6);
  const std::string bin = MakeFile(dir, "ref.sv", SelvarLayout::Binary, 0, 6);
  // Written under the old file's title, so the binary twin must differ only there.
  ASSERT_TRUE(ConvertOldLayoutFile(old, dir.Path("out.bin")));
  // Only the named output remains, with no other file left beside it.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"old.sv", "out.bin", "ref.sv"}));
  const std::string converted = test::ReadBytes(dir.Path("out.bin"));
  const std::string reference = test::ReadBytes(bin);
  ASSERT_EQ(converted.size(), reference.size());
  // 16 bytes of header integers, 4 keys of 6 four-byte integers and 4 texts of 40 bytes make 272
  // bytes. Only the 78-byte title after them may differ.
  const size_t title = 16 + 24 * 4 + 4 * 40;  // header integers, index table, key texts
  EXPECT_EQ(converted.substr(0, title), reference.substr(0, title));
  EXPECT_EQ(converted.substr(title + 78), reference.substr(title + 78));
  const LayoutInfo li = DetectLayout(dir.Path("out.bin"));
  EXPECT_EQ(li.code, 0);
  EXPECT_EQ(li.w, 0);
  EXPECT_FALSE(li.oldSegmented);
  const Loaded a = Load(dir.Path("out.bin")), b = Load(bin);
  EXPECT_EQ(a.cat.ParName, b.cat.ParName);
  EXPECT_EQ(a.file.Time, b.file.Time);
  for (int64_t r = 0; r < 6; ++r)
    for (int c = 0; c < a.cat.ParCount; ++c) EXPECT_EQ(a.file.Values.At(r, c), CellValue(r, c));
}

TEST(Convert, OnlyOldLayoutFilesAreConverted) {
  TempDir dir;
  const std::string bin = MakeFile(dir, "bin.sv", SelvarLayout::Binary, 0, 3);
  // A binary input gives false without writing anything. The file of 100 'x' bytes throws code
  // 1000, and an old file missing its last 40 bytes throws FileError.
  EXPECT_FALSE(ConvertOldLayoutFile(bin, dir.Path("out.bin")));
  test::WriteBytes(dir.Path("junk"), std::string(100, 'x'));
  try {
    ConvertOldLayoutFile(dir.Path("junk"), dir.Path("out.bin"));
    ADD_FAILURE() << "junk converted";
  } catch (const CodedError& e) {
    EXPECT_EQ(e.code(), 1000);
  }
  // An old file cut before its end byte: an error, and nothing left behind.
  const std::string old = MakeFile(dir, "old.sv", SelvarLayout::OldSegmented, 0, 4);
  std::string bytes = test::ReadBytes(old);
  test::WriteBytes(old, bytes.substr(0, bytes.size() - 40));
  EXPECT_THROW(ConvertOldLayoutFile(old, dir.Path("out.bin")), FileError);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"bin.sv", "junk", "old.sv"}));
}

TEST(Convert, TextTableBecomesABinaryFileThatReadsBackEqual) {
  const std::string longName = "A.VERY.LONG.PARAMETER.NAME.WELL.PAST.FORTY.BYTES(3)";
  const std::string exported =
      "    Tau        TEMP              P.CH6(2)          Q(A,B)            T.IN(HOT)   \r\n"
      "    0.000000   1.000000000E+00  -2.500000000E-01   3.000000000E+00   4.000000000E+00\r\n"
      "    0.500000   5.000000000E+00   6.000000000E+00  -7.000000000E+00   8.123456789E+10\r\n";
  // One table in the exported column layout with signed and exponent values, and one whose last
  // name exceeds 40 bytes.
  const std::string wide = "Tau X " + longName + "\r\n0 1 2\r\n1 3 4\r\n";
  for (const std::string& text : {exported, wide}) {
    TempDir dir;
    test::WriteBytes(dir.Path("t.dat"), text);
    LoadedFile t;
    ASSERT_EQ(ReadTextData(dir.Path("t.dat"), t), 0);
    WriteTableAsBinary(t, dir.Path("t.bin"));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"t.bin", "t.dat"}));
    const LayoutInfo li = DetectLayout(dir.Path("t.bin"));
    ASSERT_EQ(li.code, 0);
    EXPECT_EQ(li.w, 0);
    const SelvarHeader h = ReadHeader(dir.Path("t.bin"), 0);
    // The title is kConvertedTitle padded with blanks to 78 bytes.
    EXPECT_EQ(h.TitleBuf, std::string(kConvertedTitle) + std::string(78 - 36, ' '));
    // The key text field is 60 bytes when the table uses 9 integers per key and 40 otherwise.
    EXPECT_EQ(h.KeyTextLen(), t.IndexLen / t.KeyCount == 9 ? 60 : 40);
    const Loaded b = Load(dir.Path("t.bin"));
    EXPECT_EQ(b.cat.ParName, BuildCatalogue(false, t).ParName);
    EXPECT_EQ(b.file.Time, t.Time);
    for (size_t r = 0; r < t.Time.size(); ++r)
      for (size_t c = 0; c < t.Values.Cols(); ++c) EXPECT_EQ(b.file.Values.At(r, c), t.Values.At(r, c));
  }
}

TEST(Convert, UnwritableTargetIsNamedInTheError) {
  TempDir dir;
  const std::string old = MakeFile(dir, "old.sv", SelvarLayout::OldSegmented, 0, 3);
  test::WriteBytes(dir.Path("t.dat"), "Tau A\r\n0 1\r\n1 2\r\n");
  LoadedFile table;
  ASSERT_EQ(ReadTextData(dir.Path("t.dat"), table), 0);
  // The target's directory does not exist. The error must name the target itself and no ".part"
  // path.
  const std::string target = dir.Path("no/such/dir/out.bin");
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"old layout", [&] { ConvertOldLayoutFile(old, target); }},
      {"text table", [&] { WriteTableAsBinary(table, target); }},
  };
  for (const auto& [what, convert] : cases) {
    try {
      convert();
      ADD_FAILURE() << what << ": no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), target) << what;
      EXPECT_EQ(std::string(e.what()).find(".part"), std::string::npos) << what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << what << ": " << e.what();
    }
  }
}

// The output named as the input by any name is refused before anything is
// written; an output that is a symbolic link to another file is written
// through it.
TEST(Convert, RefusesTheInputAsOutputAndWritesThroughALink) {
  TempDir dir;
  const std::string old = MakeFile(dir, "old.sv", SelvarLayout::OldSegmented, 0, 3);
  test::WriteBytes(dir.Path("t.dat"), "Tau A\r\n0 1\r\n1 2\r\n");
  LoadedFile table;
  ASSERT_EQ(ReadTextData(dir.Path("t.dat"), table), 0);
  // The relative link resolves to old.sv in the same directory, so writing there would overwrite
  // the input.
  std::filesystem::create_symlink("old.sv", dir.Path("old.link"));
  std::filesystem::create_hard_link(dir.Path("t.dat"), dir.Path("t.hard"));
  const std::string oldBytes = test::ReadBytes(old);
  const std::pair<std::string, std::function<void()>> cases[] = {
      {"same path", [&] { ConvertOldLayoutFile(old, old); }},
      {"./ form", [&] { ConvertOldLayoutFile(old, dir.Path("./old.sv")); }},
      {"../ form", [&] { ConvertOldLayoutFile(old, dir.Path("../" + dir.Dir().filename().string() + "/old.sv")); }},
      {"symbolic link", [&] { ConvertOldLayoutFile(old, dir.Path("old.link")); }},
      {"table onto itself", [&] { WriteTableAsBinary(table, dir.Path("t.dat")); }},
      {"table onto a hard link", [&] { WriteTableAsBinary(table, dir.Path("t.hard")); }},
  };
  for (const auto& [what, convert] : cases) {
    EXPECT_THROW(convert(), FileError) << what;
  }
  EXPECT_EQ(test::ReadBytes(old), oldBytes);
  EXPECT_EQ(test::ReadBytes(dir.Path("t.dat")), "Tau A\r\n0 1\r\n1 2\r\n");
  // old.sv, t.dat, old.link and t.hard are the only files, so none of the six cases wrote
  // anything.
  EXPECT_EQ(dir.Files().size(), 4u);

  test::WriteBytes(dir.Path("target.bin"), "old");
  std::filesystem::create_symlink("target.bin", dir.Path("out.link"));
  // Converting onto a link to another file keeps the link and puts a binary file, with w of 0, at
  // target.bin.
  ASSERT_TRUE(ConvertOldLayoutFile(old, dir.Path("out.link")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("out.link")));
  EXPECT_EQ(DetectLayout(dir.Path("target.bin")).w, 0);
}

// A table of a single record is refused with kOnlyOneRecord and leaves no output file.
TEST(Convert, OneRowTableIsRefusedWith113) {
  TempDir dir;
  test::WriteBytes(dir.Path("t.dat"), "Tau A\r\n0 1\r\n");
  LoadedFile table;
  ASSERT_EQ(ReadTextData(dir.Path("t.dat"), table), 0);
  try {
    WriteTableAsBinary(table, dir.Path("t.bin"));
    ADD_FAILURE();
  } catch (const CodedError& e) {
    EXPECT_EQ(e.code(), kOnlyOneRecord);
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"t.dat"});
}

// Names the binary layout cannot carry are made unique, and every changed
// column is reported.
TEST(Convert, TableNamesStayUniqueAndRenamesAreListed) {
  TempDir dir;
  const std::string l60(60, 'L');
  test::WriteBytes(dir.Path("t.dat"), "Tau \"A B\" \"A C\" A( " + l60 + "1 " + l60 + "2 A_B x P(2)\r\n0 1 2 3 4 5 6 7 8\r\n1 1 2 3 4 5 6 7 8\r\n");
  LoadedFile table;
  ASSERT_EQ(ReadTextData(dir.Path("t.dat"), table), 0);
  const std::vector<ColumnRename> renamed = WriteTableAsBinary(table, dir.Path("t.bin"));
  const Loaded b = Load(dir.Path("t.bin"));
  const std::vector<std::string> names = b.cat.ParName.Strings();
  // "A B" and "A C" become "A_B" and "A_C", and "A(" becomes "A()". The two 61-byte names are cut
  // to 60, so the second is cut to 58 bytes plus "~2". The column named "A_B" collides with the
  // first and becomes "A_B~2".
  EXPECT_EQ(names, (std::vector<std::string>{"A_B", "A_C", "A()", l60, l60.substr(0, 58) + "~2", "A_B~2", "x", "P(2)"}));
  std::vector<int32_t> columns;
  for (const ColumnRename& r : renamed) {
    columns.push_back(r.column);
    // column is 1-based, so it indexes names at column-1; the six renames are columns 1 to 6.
    EXPECT_EQ(r.to, names[static_cast<size_t>(r.column) - 1]);
  }
  EXPECT_EQ(columns, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(renamed[0].from, "A B");
}

}  // namespace
}  // namespace trendix
