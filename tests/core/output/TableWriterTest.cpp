/*
 * Checks the table writers byte for byte, covering single tables of a Tau column plus named
 * curves, pair tables comparing two runs, and one-parameter tables. Values reach the writers
 * through ColumnBlockSource callbacks, which fill one span per column for rows starting at first.
 * Further tests cover row clipping by an axis range and the fast number formatters against FormatE
 * and FormatFixed. The last two cover a column's clipboard text and the error raised for a file
 * that cannot be created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "Fixtures.h"
#include "core/output/TableWriter.h"
#include "core/util/NumberFormat.h"

namespace trendix {
namespace {

using test::ReadBytes;
using test::TempDir;

// Columns held in memory as a block source.
ColumnBlockSource FromColumns(std::vector<std::vector<double>> cols) {
  // Owns the columns by move and copies rows first..first+size-1 of each column into the matching
  // output span. The writer decides how many outs there are.
  return [cols = std::move(cols)](int64_t first, std::span<const std::span<double>> outs) {
    for (size_t c = 0; c < outs.size(); ++c)
      for (size_t j = 0; j < outs[c].size(); ++j) outs[c][j] = cols[c][static_cast<size_t>(first) + j];
  };
}

// Builds n blanks for the expected padding.
std::string Sp(size_t n) { return std::string(n, ' '); }

const std::vector<double> kTime = {0.5, 1.0};
const std::vector<std::vector<double>> kCols = {{1.0, 12.5}, {-1.0, -0.003}, {0.0, 1e100}};
// " A " checks trimming. The 15- and 16-character names sit at the head width, where padding
// reaches zero.
const std::vector<std::string> kNames = {" A ", "EXACTLY15CHARSX", "SIXTEEN_CHARS_XY"};

TEST(SingleTable, BytesOfEachOption) {
  struct Case {
    const char* what;
    SingleTableSpec spec;
    RowRange rows;
    std::string expected;
  };
  SingleTableSpec plain{kNames, {}, false, false, 0.0};
  SingleTableSpec grapher = plain;
  grapher.grapher = true;
  SingleTableSpec shifted = plain;
  shifted.tauShiftOn = true;
  shifted.tauShift = 10.0;
  // The first curve is rescaled by 2 and shifted by 1: 12.5 becomes 2 * 12.5 + 1 = 26, and Tau 1.0
  // shifted by 10 gives 11.
  shifted.scales = {{2.0, 1.0}};
  // Tau is fixed-width 12 with 6 decimals. A non-negative value is preceded by three blanks and a
  // negative one by two, so the signs line up. 1e100 needs a three-digit exponent, which widens
  // its field by one.
  const std::string row0 = "    0.500000   1.000000000E+00  -1.000000000E+00   0.000000000E+00\r\n";
  const std::string row1 = "    1.000000   1.250000000E+01  -3.000000000E-03   1.000000000E+100\r\n";
  const Case cases[] = {
      {"plain: 15-character heads, names of 15 and 16 characters unpadded",
       plain,
       {0, 1},
       "    Tau        A" + Sp(14) + "   EXACTLY15CHARSX   SIXTEEN_CHARS_XY   \r\n" + row0 + row1},
      {"Grapher quotes count toward the 15 characters",
       grapher,
       {0, 0},
       "    \"Tau\"      \"A\"" + Sp(12) + "   \"EXACTLY15CHARSX\"   \"SIXTEEN_CHARS_XY\"   \r\n" + row0},
      {"tau shift and rescale of the first curve",
       shifted,
       {1, 1},
       "    Tau        A" + Sp(14) + "   EXACTLY15CHARSX   SIXTEEN_CHARS_XY   \r\n" +
           "   11.000000   2.600000000E+01  -3.000000000E-03   1.000000000E+100\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(WriteSingleTable(dir.Path("t.dat"), c.spec, kTime, c.rows, FromColumns(kCols)));
    EXPECT_EQ(ReadBytes(dir.Path("t.dat")), c.expected) << c.what;
  }
}

TEST(SingleTable, NamesInCodePage1251AndNoColumns) {
  TempDir dir;
  SingleTableSpec spec;
  // The name is written in code page 1251, one byte per letter, so it needs 13 blanks of padding
  // instead of 14.
  spec.names = {"\xD0\x90\xD0\x91"};  // two Cyrillic letters in UTF-8
  WriteSingleTable(dir.Path("c.dat"), spec, kTime, {0, 0}, FromColumns({{7.0, 8.0}}));
  EXPECT_EQ(ReadBytes(dir.Path("c.dat")),
            "    Tau        \xC0\xC1" + Sp(13) + "   \r\n    0.500000   7.000000000E+00\r\n");
  spec.names.clear();
  // With no names the writer asks for no columns, so only Tau is written even though the source
  // holds one.
  WriteSingleTable(dir.Path("n.dat"), spec, kTime, {0, 1}, FromColumns({}));
  EXPECT_EQ(ReadBytes(dir.Path("n.dat")), "    Tau        \r\n    0.500000\r\n    1.000000\r\n");
}

TEST(SingleTable, LargeTablesKeepEveryRowInOrder) {
  // Large enough for blocks formatted by two threads and several flushes.
  const size_t rows = 40000, cols = 7;
  std::vector<double> time(rows);
  std::vector<std::vector<double>> data(cols, std::vector<double>(rows));
  std::string expected = "    Tau        ";
  SingleTableSpec spec;
  for (size_t c = 0; c < cols; ++c) {
    spec.names.push_back(std::string("C") + std::to_string(c));
    expected += std::string("C") + std::to_string(c) + Sp(13) + "   ";
  }
  expected += "\r\n";
  for (size_t r = 0; r < rows; ++r) {
    time[r] = 0.001 * static_cast<double>(r);
    expected += FormatFixed(time[r], 12, 6);
    for (size_t c = 0; c < cols; ++c) {
      data[c][r] = std::sin(static_cast<double>(r * cols + c)) * std::pow(10.0, static_cast<double>(c) - 3);
      // The same sign rule as the small table: three blanks before a non-negative value, two
      // before a negative one.
      expected += (data[c][r] >= 0 ? "   " : "  ") + FormatE(data[c][r]);
    }
    expected += "\r\n";
  }
  TempDir dir;
  ASSERT_TRUE(WriteSingleTable(dir.Path("big.dat"), spec, time, {0, static_cast<int64_t>(rows) - 1},
                               FromColumns(data)));
  // EXPECT_TRUE on the comparison, so a failure does not print both strings of 40000 rows.
  EXPECT_TRUE(ReadBytes(dir.Path("big.dat")) == expected);
}

TEST(SingleTable, ClipRowsFollowsTheBottomAxis) {
  const std::vector<double> t = {0.0, 1.0, 2.0, 3.0, 4.0};
  struct Case {
    double lo, hi;
    int64_t first, last;
  } cases[] = {
      {-1.0, 10.0, 0, 4},  // axis wider than the data
      {1.0, 3.0, 1, 3},    // inside
      {0.0, 2.0, 0, 2},    // lo at the first time is not after it
      {2.4, 2.6, 3, 3},    // between samples: the bisection's last probe
      {5.0, 9.0, 0, -1},   // entirely after the last time: no rows
      {-9.0, -5.0, 0, 0},  // entirely before the first time
  };
  for (const Case& c : cases) {
    // A result with last below first means no rows. The axis range is bisected against the sorted
    // times.
    const RowRange r = ClipRows(t, c.lo, c.hi);
    EXPECT_EQ(r.first, c.first) << c.lo << ".." << c.hi;
    EXPECT_EQ(r.last, c.last) << c.lo << ".." << c.hi;
  }
  // An empty time vector gives last -1, so nothing is written.
  EXPECT_EQ(ClipRows({}, 0, 1).last, -1);
}

TEST(PairTable, BytesOfEachVariant) {
  struct Case {
    const char* what;
    PairTableSpec spec;
    std::vector<double> a, b;
    std::string expected;
  };
  // The leading blank of " run2.sv" is trimmed in the header.
  PairTableSpec plain{"run1.sv", " run2.sv", false, false, 0, 0, false};
  PairTableSpec criteria = plain;
  criteria.criteriaReady = true;
  criteria.rms = 1.23456789;
  criteria.fft = 0.5;
  PairTableSpec grapher = plain;
  grapher.grapher = true;
  PairTableSpec perParameter = criteria;
  perParameter.perParameter = true;
  const std::string head = "    Tau        run1.sv" + Sp(8) + "   run2.sv\r\n";
  const Case cases[] = {
      {"file 2 longer: 18 blanks for the missing value",
       plain,
       {1.0, -2.0},
       {3.0, 4.0, -5.0},
       head + "    0.000000   1.000000000E+00   3.000000000E+00\r\n" +
           "    0.500000  -2.000000000E+00   4.000000000E+00\r\n" + "    1.000000  " + Sp(18) +
           "-5.000000000E+00\r\n"},
      {"file 1 longer: the row ends after the value and two blanks",
       plain,
       {1.0, 2.0, 3.0},
       {4.0},
       head + "    0.000000   1.000000000E+00   4.000000000E+00\r\n" + "    0.500000   2.000000000E+00  \r\n" +
           "    1.000000   3.000000000E+00  \r\n"},
      {"criteria line and # header",
       criteria,
       {1.0},
       {2.0},
       Sp(8) + "   RMS = 1.2345679 %   FFT = 0.5\r\n#   Tau        run1.sv" + Sp(8) + "   run2.sv\r\n" +
           "    0.000000   1.000000000E+00   2.000000000E+00\r\n"},
      {"Grapher quotes",
       grapher,
       {1.0},
       {2.0},
       "    \"Tau\"      \"run1.sv\"" + Sp(6) + "   \"run2.sv\"\r\n" +
           "    0.000000   1.000000000E+00   2.000000000E+00\r\n"},
      {"per-parameter variant: 14-character heads, 11.5 times, 15-blank filler",
       perParameter,
       {-1.0},
       {2.0, 3.0},
       Sp(8) + "   RMS = 1.2345679 %   FFT = 0.5\r\n#   Tau       run1.sv" + Sp(8) + "   run2.sv\r\n" +
           "    0.00000  -1.000000000E+00   2.000000000E+00\r\n" + "    0.50000  " + Sp(15) +
           " 3.000000000E+00\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<double> other;
    // The time column follows the longer run, 0.5 apart, so each case has one time for every row.
    for (size_t s = 0; s < std::max(c.a.size(), c.b.size()); ++s) other.push_back(0.5 * static_cast<double>(s));
    WritePairTable(dir.Path("p.dat"), c.spec, other, c.a, c.b);
    EXPECT_EQ(ReadBytes(dir.Path("p.dat")), c.expected) << c.what;
  }
}

TEST(ParameterTable, BytesOfOneFile) {
  TempDir dir;
  // Times here use width 11 with 5 decimals, and the name is padded to 15 characters. Unlike the
  // single table, every value follows exactly two blanks, whatever its sign.
  WriteParameterTable(dir.Path("a.dat"), {"P.CH6(1)", false}, std::vector<double>{0.5, 1.0},
                      std::vector<double>{1.0, -2.0});
  EXPECT_EQ(ReadBytes(dir.Path("a.dat")), "    Tau       P.CH6(1)" + Sp(7) +
                                              "   \r\n    0.50000  1.000000000E+00\r\n    1.00000  -2.000000000E+00\r\n");
  WriteParameterTable(dir.Path("g.dat"), {"X", true}, std::vector<double>{2.0}, std::vector<double>{0.0});
  EXPECT_EQ(ReadBytes(dir.Path("g.dat")), "    \"Tau\"     \"X\"" + Sp(12) + "   \r\n    2.00000  0.000000000E+00\r\n");
}

TEST(TableNumbers, FastFormsMatchTheNumberFormats) {
  // A fixed seed makes the 20000 random values the same on every run.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mant(-10.0, 10.0);
  // Exponents down to -320 reach subnormal doubles, alongside 5e-324 in the fixed list.
  std::uniform_int_distribution<int> expo(-320, 300);
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                9.9999999995,
                                0.5,
                                1e100,
                                -1e-100,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  for (int i = 0; i < 20000; ++i) values.push_back(mant(rng) * std::pow(10.0, expo(rng)));
  for (double v : values) {
    std::string e, f11, f12;
    AppendE(e, v);
    EXPECT_EQ(e, FormatE(v)) << v;
    // The fixed forms are compared only below 1e20 and for NaN and infinities, which also covers
    // the sign and rounding edge at 9.9999999995.
    if (std::fabs(v) < 1e20 || !std::isfinite(v)) {
      AppendFixed(f12, v, 12, 6);
      AppendFixed(f11, v, 11, 5);
      EXPECT_EQ(f12, FormatFixed(v, 12, 6)) << v;
      EXPECT_EQ(f11, FormatFixed(v, 11, 5)) << v;
    }
  }
}

TEST(TableWriters, ClipboardTextOfAColumn) {
  // A short form per line: one decimal for 0.0, eight significant digits for 12345.6789, and E
  // notation for 1234567. An empty column gives "".
  EXPECT_EQ(ColumnClipboardText(std::vector<double>{0.0, 0.5}), "0.0\r\n0.5\r\n");
  EXPECT_EQ(ColumnClipboardText(std::vector<double>{12345.6789, 1234567.0}), "12345.679\r\n1.23457E+06\r\n");
  EXPECT_EQ(ColumnClipboardText({}), "");
}

TEST(TableWriters, UncreatableFileThrowsNamingIt) {
  TempDir dir;
  const std::string bad = dir.Path("no/such/dir/t.dat");
  try {
    WriteParameterTable(bad, {"X", false}, std::vector<double>{1.0}, std::vector<double>{1.0});
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    // The message must contain the full path so the user can tell which file failed.
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace trendix
