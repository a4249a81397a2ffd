/*
 * Checks the Grapher output. The script is encoded in code page 1251 with CR LF line ends, and
 * texts that would break it or cannot be encoded are refused. Data lines use fixed widths. All
 * curves' data files are filled from one pass over the rows, and a cancel leaves old files in
 * place.
 */
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "core/output/GrapherScript.h"
#include "core/util/CodePage.h"

using namespace trendix;
using namespace trendix::test;

// The script starts with a fixed header and BEGIN, then file 1's path and the encoded Y title.
// Each curve adds its legend line and its data path in double quotes, and END and EOF close it.
TEST(Grapher, ScriptLinesInCodePage1251WithCrLf) {
  GrapherScript s;
  s.file1Path = "/data/run 1.res";
  s.yTitle = "Давление";
  s.curves = {{"P1", "/out/P1.dat", "P1"}, {"T2", "/out/T2.dat", "T2"}};
  ASSERT_EQ(GrapherRefusal(s), "");
  EXPECT_EQ(GrapherScriptBytes(s),
            "QZX\r\nBEGIN\r\n/data/run 1.res\r\nLINE\r\n\xC2\xF0\xE5\xEC\xFF, \xF1\r\n"
            "\xC4\xE0\xE2\xEB\xE5\xED\xE8\xE5\r\nP1\r\n\"/out/P1.dat\"\r\nT2\r\n\"/out/T2.dat\"\r\nEND\r\nEOF\r\n");
}

// Curve 2 is the second entry, named by its third field. The test compares only the start of each
// message, so the text may go on. An empty message means the script is accepted.
TEST(Grapher, RefusesTextsThatBreakTheScript) {
  struct Case {
    std::string legend, path, yTitle, message;
  } cases[] = {
      {"two\nlines", "/out/P1.dat", "Y", "Curve 2 (P1): its legend text holds a line break or a double quote"},
      {"say \"hi\"", "/out/P1.dat", "Y", "Curve 2 (P1): its legend text holds a line break or a double quote"},
      {"P1", "/out/\"q\"/P1.dat", "Y", "Curve 2 (P1): the path of its data file holds a line break"},
      {"P1", "/out/P1.dat", "Y\r", "The Y axis title holds a line break"},
      {"\xE2\x82\xAC ok", "/out/P1.dat", "Y", ""},  // the euro sign has a 1251 form
      {"\xE4\xB8\xAD", "/out/P1.dat", "Y", "Curve 2 (P1): its legend text has characters that code page 1251 cannot"},
      {"P1", "/out/\xC3\xA9t\xC3\xA9/P1.dat", "Y", "Curve 2 (P1): the path of its data file has characters that code"},
  };
  for (const Case& c : cases) {
    GrapherScript s;
    s.file1Path = "/data/a.res";
    s.yTitle = c.yTitle;
    s.curves = {{"T0", "/out/T0.dat", "T0"}, {c.legend, c.path, "P1"}};
    const std::string msg = GrapherRefusal(s);
    EXPECT_EQ(msg.substr(0, c.message.size()), c.message) << msg;
    EXPECT_EQ(msg.empty(), c.message.empty()) << msg;
  }
}

// Time is written with five decimals in 11 columns and the value in E notation with nine decimals
// in 18 columns. The header trims the curve name.
TEST(Grapher, DataLinesAndOnePassOverBlocks) {
  std::string out;
  AppendGrapherDataLine(out, 0.5, 1);
  AppendGrapherDataLine(out, 12.25, -1);
  EXPECT_EQ(out, "    0.50000   1.000000000E+00\r\n   12.25000  -1.000000000E+00\r\n");
  EXPECT_EQ(GrapherDataHeader("  P1 "), "    Tau       P1\r\n");

  TempDir dir;
  const std::vector<GrapherCurve> curves = {{"P", dir.Path("P.dat"), "P"}, {"Q", dir.Path("Q.dat"), "Q"}};
  const std::vector<double> time = {0, 1, 2};
  int calls = 0;
  // The reader fills column 0 with the row numbers 0, 1, 2 and column 1 with 10. P's scale {2.0,
  // 1.0} maps them to 2x+1, giving 1, 3, 5. Q's empty scale leaves 10.
  ASSERT_TRUE(WriteGrapherDataFiles(
      curves, time,
      [&](int64_t first, std::span<const std::span<double>> cols) {
        ++calls;
        for (size_t j = 0; j < cols[0].size(); ++j) {
          cols[0][j] = static_cast<double>(first) + static_cast<double>(j);
          cols[1][j] = 10.0;
        }
      },
      {{2.0, 1.0}, {}}));
  EXPECT_EQ(calls, 1);  // both files from one read of the rows
  EXPECT_EQ(ReadBytes(dir.Path("P.dat")),
            "    Tau       P\r\n    0.00000   1.000000000E+00\r\n    1.00000   3.000000000E+00\r\n"
            "    2.00000   5.000000000E+00\r\n");
  EXPECT_EQ(ReadBytes(dir.Path("Q.dat")).substr(0, 48), "    Tau       Q\r\n    0.00000   1.000000000E+01\r\n");

  // A Cancel replaces nothing.
  WriteBytes(dir.Path("P.dat"), "old");
  // The progress callback returns false, which cancels the write, so the call returns false and
  // P.dat still holds "old".
  EXPECT_FALSE(WriteGrapherDataFiles(
      curves, time, [](int64_t, std::span<const std::span<double>>) {}, {}, [](int) { return false; }));
  EXPECT_EQ(ReadBytes(dir.Path("P.dat")), "old");
}

// Every byte from 0x20 up is converted to UTF-8 and encoded back, and must give the same byte.
TEST(CodePage, ExactEncoderAgreesWithTheSystemConverter) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x98) continue;  // no character there
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1251ToUtf8(byte);
    std::string back;
    ASSERT_TRUE(EncodeCp1251(utf8, back)) << b;
    EXPECT_EQ(back, byte) << b;
  }
  std::string out;
  EXPECT_FALSE(EncodeCp1251("\xE4\xB8\xAD", out));  // CJK
  EXPECT_FALSE(EncodeCp1251("\xC0\x80", out));      // overlong
  EXPECT_FALSE(EncodeCp1251("\xD0", out));          // cut short
}
