/*
 * Round-trips every table the text writers produce through ReadTextData and checks names, times
 * and values. Further tests cover tables past one read chunk, parsing in two shares with the right
 * reported lines, the header fields of the loaded file, and each numbered failure with its detail
 * text. Written carries names, times and columns into Single, Pair or WriteParameterTable. The
 * same data is then compared with what ReadTextData put into LoadedFile: names through
 * BuildCatalogue, values through Near.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <algorithm>

#include "Fixtures.h"
#include "core/output/TableWriter.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/results/SelvarReader.h"
#include "core/results/TextDataReader.h"

namespace trendix {
namespace {

using test::Near;
using test::TempDir;
using test::WriteBytes;

// Values with all ten digits the E format keeps, of both signs.
double Sample(size_t r, size_t c) {
  const double v = 1.234567891234 * static_cast<double>(c + 1) * (1.0 + 0.37 * static_cast<double>(r));
  // (r + c) % 3 == 0 flips the sign, so row 0 column 0 and row 1 column 2 come out negative.
  return (r + c) % 3 == 0 ? -v : v;
}

// Data handed to a writer: one name per column, one time per row, and cols indexed by column, then
// row.
struct Written {
  std::vector<std::string> names;
  std::vector<double> time;
  std::vector<std::vector<double>> cols;
};

using Writer = void (*)(const std::string& path, const Written& w);

void Single(const std::string& path, const Written& w, bool grapher) {
  SingleTableSpec spec;
  spec.names = w.names;
  spec.grapher = grapher;
  // The row range is inclusive, 0 to size - 1; the callback fills each requested span from row
  // first, whatever row that is.
  WriteSingleTable(path, spec, w.time, {0, static_cast<int64_t>(w.time.size()) - 1},
                   [&](int64_t first, std::span<const std::span<double>> outs) {
                     for (size_t c = 0; c < outs.size(); ++c)
                       for (size_t j = 0; j < outs[c].size(); ++j) outs[c][j] = w.cols[c][first + j];
                   });
}

void Pair(const std::string& path, const Written& w, bool criteria, bool perParameter, bool grapher) {
  PairTableSpec spec{w.names[0], w.names[1], grapher, criteria, 0.25, 3.5, perParameter};
  WritePairTable(path, spec, w.time, w.cols[0], w.cols[1]);
}

TEST(TextDataReader, ReadsBackEveryVariantTheWritersProduce) {
  // many holds parameter names with brackets, dots and non-ASCII bytes; two holds the file names
  // used by pair and per-parameter tables.
  Written many{{"TEMP", "P.CH6(2)", "VOID.CH(1,2)", "T.IN(HOT)", "Q(A,B)", "\xD0\x90\xD0\x91.X"}, {}, {}};
  Written two{{"run1.sv", "run2.sv"}, {}, {}};
  for (Written* w : {&many, &two}) {
    // Seven times from -0.25 in steps of 0.125, so negative times and zero both appear.
    for (size_t r = 0; r < 7; ++r) w->time.push_back(0.125 * static_cast<double>(r) - 0.25);
    w->cols.resize(w->names.size());
    for (size_t c = 0; c < w->names.size(); ++c)
      for (size_t r = 0; r < 7; ++r) w->cols[c].push_back(Sample(r, c));
  }
  struct Case {
    const char* what;
    const Written& w;
    std::function<void(const std::string&, const Written&)> write;
  } cases[] = {
      {"single-file table", many, [](auto& p, auto& w) { Single(p, w, false); }},
      {"single-file table for Grapher", many, [](auto& p, auto& w) { Single(p, w, true); }},
      {"per-parameter table",
       two,
       [](auto& p, auto& w) { WriteParameterTable(p, {w.names[0], false}, w.time, w.cols[0]); }},
      {"per-parameter table for Grapher",
       two,
       [](auto& p, auto& w) { WriteParameterTable(p, {w.names[0], true}, w.time, w.cols[0]); }},
      {"pair table", two, [](auto& p, auto& w) { Pair(p, w, false, false, false); }},
      {"pair table with criteria", two, [](auto& p, auto& w) { Pair(p, w, true, false, false); }},
      {"per-parameter pair table with criteria, Grapher", two, [](auto& p, auto& w) { Pair(p, w, true, true, true); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.Path("t.dat");
    c.write(path, c.w);
    LoadedFile f;
    std::string detail;
    ASSERT_EQ(ReadTextData(path, f, &detail), 0) << c.what << ": " << detail;
    const size_t cols = f.Values.Cols();
    // Per-parameter tables carry only the first column, so only the first name and column are
    // compared for them.
    const bool onlyFirst = std::string(c.what).rfind("per-parameter table", 0) == 0;
    ASSERT_EQ(cols, onlyFirst ? 1u : c.w.names.size()) << c.what;
    const Catalogue cat = BuildCatalogue(false, f);
    // Names are compared in order with the first cols written names, so order and spelling must
    // survive the round trip.
    EXPECT_EQ(cat.ParName.Strings(), std::vector<std::string>(c.w.names.begin(), c.w.names.begin() + cols)) << c.what;
    ASSERT_EQ(f.Time.size(), c.w.time.size()) << c.what;
    for (size_t r = 0; r < f.Time.size(); ++r) {
      EXPECT_TRUE(Near(c.w.time[r], f.Time[r], 1e-12)) << c.what;
      for (size_t col = 0; col < cols; ++col)
        EXPECT_TRUE(Near(c.w.cols[col][r], f.Values.At(r, col), 5e-10)) << c.what << " row " << r << " col " << col;
    }
  }
}

TEST(TextDataReader, TablesLargerThanAReadChunk) {
  // Many short lines past the 8 MB chunk, and lines longer than a chunk.
  struct Case {
    size_t rows, cols;
  } cases[] = {{30000, 16}, {2, 520000}};
  for (const Case& c : cases) {
    Written w;
    for (size_t col = 0; col < c.cols; ++col) w.names.push_back(std::string("C") + std::to_string(col));
    w.cols.assign(c.cols, std::vector<double>(c.rows));
    for (size_t r = 0; r < c.rows; ++r) {
      w.time.push_back(0.5 * static_cast<double>(r));
      // col % 50 reuses the first 50 column factors so the 520000-column case keeps values of
      // modest size.
      for (size_t col = 0; col < c.cols; ++col) w.cols[col][r] = Sample(r, col % 50);
    }
    TempDir dir;
    Single(dir.Path("big.dat"), w, false);
    LoadedFile f;
    std::string detail;
    ASSERT_EQ(ReadTextData(dir.Path("big.dat"), f, &detail), 0) << detail;
    ASSERT_EQ(f.Records(), static_cast<int64_t>(c.rows));
    ASSERT_EQ(f.Values.Cols(), c.cols);
    // The last name shows header parsing reached the end of a header line longer than a chunk.
    EXPECT_EQ(f.KeyNames.back().st40, w.names.back());
    for (size_t r = 0; r < c.rows; ++r) {
      ASSERT_EQ(f.Time[r], w.time[r]);
      for (size_t col = 0; col < c.cols; ++col) ASSERT_TRUE(Near(w.cols[col][r], f.Values.At(r, col), 5e-10));
    }
  }
}

// A table large enough to be parsed in two shares: rows on both sides of
// the split land in place, blank lines count in the line numbers, and a
// failure names its line in the whole file; with failures in both halves
// the first one in the file is reported.
TEST(TextDataReader, TwoSharesKeepRowsAndLineNumbers) {
  const size_t kRows = 120000;  // about 2 MB: past the size parsed on one thread
  auto table = [&](std::vector<size_t> badRows) {
    std::string text = "Time A B\n";
    size_t line = 1;
    std::vector<size_t> badLines;
    for (size_t r = 0; r < kRows; ++r) {
      // Every thousandth row from row 7 is preceded by a blank CRLF line. line counts these too,
      // so a bad line number is 1 for the header plus the rows and blank lines up to it.
      if (r % 1000 == 7) {
        text += "\r\n";
        ++line;
      }
      const bool bad = std::find(badRows.begin(), badRows.end(), r) != badRows.end();
      // A bad row has x1 in column 2; odd rows end in CRLF and even rows in LF, so both endings
      // are parsed.
      text += std::to_string(r) + " " + (bad ? std::string("x1") : std::to_string(2 * r)) + " -" +
              std::to_string(r % 97) + (r % 2 ? "\r\n" : "\n");
      ++line;
      if (bad) badLines.push_back(line);
    }
    return std::make_pair(text, badLines);
  };
  TempDir dir;
  const std::string path = dir.Path("two.dat");
  {
    WriteBytes(path, table({}).first);
    LoadedFile f;
    std::string detail;
    ASSERT_EQ(ReadTextData(path, f, &detail), 0) << detail;
    ASSERT_EQ(f.Records(), static_cast<int64_t>(kRows));
    for (size_t r = 0; r < kRows; ++r) {
      ASSERT_EQ(f.Time[r], static_cast<double>(r)) << r;
      ASSERT_EQ(f.Values.At(r, 0), static_cast<double>(2 * r)) << r;
      ASSERT_EQ(f.Values.At(r, 1), -static_cast<double>(r % 97)) << r;
    }
  }
  // One failure near the end, then one in each half; the expected line is always the first bad
  // one.
  for (const std::vector<size_t>& bad : {std::vector<size_t>{kRows - 3}, std::vector<size_t>{100, kRows - 3}}) {
    const auto [text, lines] = table(bad);
    WriteBytes(path, text);
    LoadedFile f;
    std::string detail;
    EXPECT_EQ(ReadTextData(path, f, &detail), kDatReadError);
    EXPECT_EQ(detail, "line " + std::to_string(lines.front()) + ", column 2: \"x1\" is not a number");
  }
}

TEST(TextDataReader, FillsTheDataModelOfAFile) {
  TempDir dir;
  // Longer than 40 characters, so the file must use the 60-byte key texts.
  const std::string longName = "VERY.LONG.NAME.OF.A.PARAMETER.BEYOND.FORTY(1)";
  const std::string text = "    Tau        A   " + longName + "   \r\n\r\n    0.000000   1.0E+00  -2.0E+00\n" +
                           "  \t \r\n    1.000000   3.0E+00   4.0E+00";  // blank lines, LF, no final end
  WriteBytes(dir.Path("m.txt"), text);
  LoadedFile f;
  ASSERT_EQ(ReadTextData(dir.Path("m.txt"), f), 0);
  EXPECT_EQ(f.FileKind, FileType::TextTable);
  // ValueCount includes the time column, so two value columns give 3.
  EXPECT_EQ(f.ValueCount, 3);
  EXPECT_EQ(f.ParCount, 2);
  EXPECT_EQ(f.KeyCount, 2);
  EXPECT_EQ(f.IndexLen, 18);  // a name past 40 characters takes the 60-byte texts
  EXPECT_EQ(f.TitleLen, 78);
  EXPECT_EQ(f.KeyNames[2].st60, longName);
  EXPECT_TRUE(f.KeyNames[2].st40.empty());
  EXPECT_EQ(f.Time, (ReArray{0.0, 1.0}));
  EXPECT_EQ(f.Records(), 2);
  EXPECT_EQ(f.Values.At(1, 1), 4.0);
  ReArray mins, tops;
  ColumnRanges(f.Values, mins, tops);
  EXPECT_EQ(f.ParMin, mins);
  EXPECT_EQ(f.ParMax, tops);
  EXPECT_EQ(f.ParMin, (ReArray{1.0, -2.0}));
  EXPECT_TRUE(f.InMemory());
  EXPECT_EQ(BuildCatalogue(false, f).ParName.Strings(), (std::vector<std::string>{"A", longName}));

  WriteBytes(dir.Path("s.dat"), "Tau A\n0 1\n1 2\n");
  ASSERT_EQ(ReadTextData(dir.Path("s.dat"), f), 0);
  // f is reused; a file of short names goes back to 40-byte texts and IndexLen 6.
  EXPECT_EQ(f.IndexLen, 6);
  EXPECT_EQ(f.KeyNames[1].st40, "A");
}

TEST(TextDataReader, NumberedFailures) {
  TempDir dir;
  // A directory named like a data file must be refused as a path, code 4.
  std::filesystem::create_directory(dir.Path("sub.dat"));
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file is written
    std::string path;
    int code;
    const char* detail;   // a part of the detail text
  } cases[] = {
      {"empty path", nullptr, "", 4, "empty"},
      {"a directory", nullptr, dir.Path("sub.dat"), 4, "directory"},
      {"missing directory", nullptr, dir.Path("none/x.dat"), 4, "no directory"},
      {"missing file", nullptr, dir.Path("x.dat"), 5, "x.dat"},
      {"empty file", "", dir.Path("e.dat"), 8, "no header"},
      {"blank lines only", "  \r\n\r\n", dir.Path("b.dat"), 8, "no header"},
      {"header only", "    Tau        A   \r\n", dir.Path("h.dat"), 8, "no data"},
      {"no value column", "Tau\r\n0\r\n1\r\n", dir.Path("n.dat"), 8, "no value column"},
      {"a lone # header", "#\r\n0\r\n1\r\n", dir.Path("h2.dat"), 8, "no value column"},
      {"empty quoted name", "\"Tau\" \"A\" \"\"\r\n0 1 2\r\n", dir.Path("q.dat"), 7, "column 3"},
      {"missing value", "Tau A B\r\n0 1 2\r\n\r\n1 2\r\n", dir.Path("v.dat"), 7, "line 4 has 2 values"},
      {"missing value on a long line", "Tau A B\r\n0 1 2\r\n1      2\r\n", dir.Path("w.dat"), 7, "line 3"},
      {"extra value", "Tau A\r\n0 1\r\n1 2 3\r\n", dir.Path("x2.dat"), 6, "line 3 has more"},
      {"not a number", "Tau A B\r\n0 1 2\r\n1 2,5 3\r\n", dir.Path("y.dat"), 6, "line 3, column 2"},
      {"number glued to text", "Tau A\r\n0 1x\r\n", dir.Path("z.dat"), 6, "\"1x\""},
      {"no header line", "0 1 2\r\n1 2 3\r\n", dir.Path("nh.dat"), 6, "header line"},
      // Of two faults of one header, the empty name is the one reported.
      {"number first and an empty name", "1.5 \"\" A\r\n0 1 2\r\n", dir.Path("ne.dat"), 7, "column 2"},
      {"first empty name of two", "Tau \"\" A \"\"\r\n0 1 2 3\r\n", dir.Path("e2.dat"), 7, "column 2"},
      {"unclosed quote", "\"Tau\" \"A\r\n0 1\r\n", dir.Path("uq.dat"), 6, "quote"},
      // A control byte in a value is shown escaped, so the message is whole.
      {"NUL in a value", "Tau A\r\n0 1\r\n1 2\0x3\x1b\r\n", dir.Path("nul.dat"), 6, "\"2\\0x3\\x1B\" is not a number"},
      {"overflow", "Tau A\r\n0 1\r\n1 1e400\r\n", dir.Path("big.dat"), 6, "\"1e400\" is too large"},
      {"a FIFO", nullptr, dir.Path("fifo.dat"), 5, "not a regular file"},
  };
  ::mkfifo(dir.Path("fifo.dat").c_str(), 0600);
  for (const Case& c : cases) {
    // The NUL case holds an embedded NUL, where length() stops; 1 + 5 adds the NUL and the five
    // bytes after it.
    if (c.content) WriteBytes(c.path, std::string(c.content, std::char_traits<char>::length(c.content) +
                                                              (std::string(c.what) == "NUL in a value" ? 1 + 5 : 0)));
    LoadedFile f;
    // Time is preset so the check below shows that a failed read clears what the file held before.
    f.Time = {1.0};
    std::string detail;
    EXPECT_EQ(ReadTextData(c.path, f, &detail), c.code) << c.what;
    EXPECT_NE(detail.find(c.detail), std::string::npos) << c.what << ": " << detail;
    EXPECT_TRUE(f.Time.empty()) << c.what << ": nothing stays loaded";
  }
}

TEST(TextDataReader, AcceptsSignsExponentsAndSpecialValues) {
  TempDir dir;
  // A leading # before the names is accepted, and values may carry signs, either exponent case and
  // NAN or INF words.
  WriteBytes(dir.Path("s.dat"), "#  Tau  A  B  C\n+0.5  -1E+02  +2.5e-3  NAN\n1 INF -INF 0\n");
  LoadedFile f;
  ASSERT_EQ(ReadTextData(dir.Path("s.dat"), f), 0);
  EXPECT_EQ(f.Time[0], 0.5);
  EXPECT_EQ(f.Values.At(0, 0), -100.0);
  EXPECT_EQ(f.Values.At(0, 1), 0.0025);
  EXPECT_TRUE(std::isnan(f.Values.At(0, 2)));
  EXPECT_TRUE(std::isinf(f.Values.At(1, 0)));
}

// An underflow reads as the nearest double (0 or a subnormal); a byte order
// mark before the header is skipped.
TEST(TextDataReader, UnderflowAndByteOrderMark) {
  TempDir dir;
  WriteBytes(dir.Path("u.dat"), "\xEF\xBB\xBF    Tau   A   B\r\n0 1e-400 -4.9e-324\r\n1 2.5e-320 1e-310\r\n");
  LoadedFile f;
  std::string detail;
  ASSERT_EQ(ReadTextData(dir.Path("u.dat"), f, &detail), 0) << detail;
  EXPECT_EQ(BuildCatalogue(false, f).ParName.Strings(), (std::vector<std::string>{"A", "B"}));
  // 1e-400 is below the smallest double and reads as 0, while -4.9e-324 is the smallest subnormal
  // itself.
  EXPECT_EQ(f.Values.At(0, 0), 0.0);
  EXPECT_EQ(f.Values.At(0, 1), -4.9e-324);
  EXPECT_EQ(f.Values.At(1, 0), 2.5e-320);
  EXPECT_EQ(f.Values.At(1, 1), 1e-310);
}

// Names the header cannot carry as they are still give one name per column:
// control bytes become "_", a double quote "'", a name with a blank is
// quoted, an empty name is called by its column.
TEST(TextDataReader, ExportedHeadersReadBackWhateverTheNames) {
  Written w{{"A\tB", "L1\nL2\r", "say \"hi\"", "", "two words", "plain"}, {0.0, 1.0}, {}};
  for (size_t c = 0; c < w.names.size(); ++c) w.cols.push_back({Sample(0, c), Sample(1, c)});
  // Column_4 names the empty fourth name by its one-based column.
  const std::vector<std::string> expected = {"A_B", "L1_L2", "say 'hi'", "Column_4", "two words", "plain"};
  for (bool grapher : {false, true}) {
    TempDir dir;
    Single(dir.Path("t.dat"), w, grapher);
    LoadedFile f;
    std::string detail;
    ASSERT_EQ(ReadTextData(dir.Path("t.dat"), f, &detail), 0) << grapher << ": " << detail;
    EXPECT_EQ(BuildCatalogue(false, f).ParName.Strings(), expected) << grapher;
    EXPECT_TRUE(Near(Sample(1, 5), f.Values.At(1, 5), 5e-10));
  }
  TempDir dir;
  // A pair table for Grapher with criteria: the empty first name reads back as Column_1 and the
  // quote as an apostrophe.
  Pair(dir.Path("p.dat"), Written{{"", "x\"y"}, {0.0, 1.0}, {{1, 2}, {3, 4}}}, true, false, true);
  LoadedFile f;
  ASSERT_EQ(ReadTextData(dir.Path("p.dat"), f), 0);
  EXPECT_EQ(BuildCatalogue(false, f).ParName.Strings(), (std::vector<std::string>{"Column_1", "x'y"}));
}

}  // namespace
}  // namespace trendix
