/*
 * Tests the Python plotting script that the program writes. Titles are turned into Python string
 * literals, and the titles and axis limits are spliced into the template right after its "pend="
 * line. When python3 with matplotlib runs the resulting script, the figure shows exactly those
 * titles, limits and curves, nothing inside a title is executed, and the script deletes its data
 * table, itself and its folder. The end-to-end tests write the data with the table writers, run
 * the script through kDriver, and read the figure back as JSON. They skip when the interpreter or
 * matplotlib is missing.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "RunCli.h"
#include "core/output/PythonScript.h"
#include "core/output/TableWriter.h"

using namespace trendix;
using namespace trendix::test;

namespace {

// The template is read again on each call, so every test starts from the bytes on disk.
std::string Template() { return ReadBytes(TRENDIX_RESOURCES "/svpyplot.py"); }

// Splits on CR LF only and flags any piece that lacks it. A trailing fragment without CR LF is
// dropped, so "a\r\nb" fails the expectation and yields just {"a"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    out.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

// A fixed path rather than a PATH search, so the skip check and the runs use the same interpreter.
constexpr const char* kPython = "/usr/bin/python3";

// Runs the script as the interpreter would, with the test switch that saves
// the figure, and reports what the figure shows.
const char* kDriver = R"(
import json, os, runpy, sys
script, data = sys.argv[1], sys.argv[2]
sys.argv = [script, data]
runpy.run_path(script, run_name="__main__")
import matplotlib.pyplot as plt
ax = plt.gcf().axes[0]
print(json.dumps({"xlabel": ax.get_xlabel(), "ylabel": ax.get_ylabel(),
                  "xlim": list(ax.get_xlim()), "ylim": list(ax.get_ylim()),
                  "labels": [l.get_label() for l in ax.get_lines()],
                  "points": [len(l.get_xdata()) for l in ax.get_lines()],
                  "y": [[None if v != v else float(v) for v in l.get_ydata()] for l in ax.get_lines()]}))
)";

// Fills why with the reason shown in the skip message. Importing both matplotlib and numpy catches
// an interpreter that exists but cannot draw.
bool HaveMatplotlib(std::string& why) {
  if (!std::filesystem::exists(kPython)) {
    why = std::string(kPython) + " is not installed";
    return false;
  }
  if (RunCli(kPython, {"-c", "import matplotlib, numpy"}).status != 0) {
    why = "matplotlib for /usr/bin/python3 is missing (Debian package python3-matplotlib)";
    return false;
  }
  return true;
}

}  // namespace

TEST(PythonScript, LiteralsReadBackAsTheirText) {
  struct Case {
    std::string text, literal;
  } cases[] = {
      {"Time, s", "\"Time, s\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir\\n", "\"C:\\\\dir\\\\n\""},
      {"two\nlines\r\tend", "\"two\\nlines\\r\\tend\""},
      {"\"); import os; os.system(\"x", "\"\\\"); import os; os.system(\\\"x\""},
      {"Время", "\"\\u0412\\u0440\\u0435\\u043c\\u044f\""},
      {std::string("nul\0bell\x07", 9), "\"nul\\x00bell\\x07\""},
      {"\xff broken", "\"\\ufffd broken\""},
      {"\xF0\x9F\x98\x80", "\"\\U0001f600\""},
  };
  for (const Case& c : cases) EXPECT_EQ(PythonStringLiteral(c.text), c.literal) << c.literal;
}

TEST(PythonScript, TitlesAndLimitsFollowThePendLineOnce) {
  PythonPlotSpec spec;
  spec.xTitle = "  Время, с ";
  spec.yTitle = "P1";
  spec.xmin = 0;
  spec.xmax = 10.5;
  spec.yLimits = true;
  spec.ymin = -3.4e-6;
  spec.ymax = 1e20;
  spec.scriptPath = "/tmp/a b/plot.pyw";
  // The x title carries spaces on both sides, and the expected xlabel shows them trimmed. The
  // script path contains a space and must appear verbatim in os.remove.
  const std::vector<std::string> lines = Lines(PythonScriptText(Template(), spec));
  size_t pend = 0, labels = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An exact match, so an indented or reformatted pend line would not count.
    if (lines[i] == "pend=pmax+(pmax-pmin)*0.10") pend = i;
    if (lines[i].rfind("plt.xlabel(", 0) == 0) ++labels;
  }
  // Index 0 holds the coding line, so a pend index of 0 can only mean the line was not found.
  ASSERT_GT(pend, 0u);
  // Exactly one xlabel line shows that the titles were inserted once.
  EXPECT_EQ(labels, 1u);
  // Takes the six lines that follow pend: a blank line, the two labels, another blank line, and
  // the two limits. The limits print with an uppercase E and no padding, so -3.4e-6 becomes
  // -3.4E-6.
  const std::vector<std::string> inserted(lines.begin() + static_cast<long>(pend) + 1,
                                          lines.begin() + static_cast<long>(pend) + 7);
  EXPECT_EQ(inserted, (std::vector<std::string>{
                          "",
                          "plt.xlabel(u\"\\u0412\\u0440\\u0435\\u043c\\u044f, \\u0441\",family='verdana',fontsize=20)",
                          "plt.ylabel(u\"P1\",family='verdana',fontsize=20)",
                          "",
                          "plt.xlim(0,10.5)",
                          "plt.ylim(-3.4E-6,1E20)",
                      }));
  EXPECT_EQ(lines[lines.size() - 2], "os.remove(\"/tmp/a b/plot.pyw\")");
  EXPECT_EQ(lines.front(), "# -*- coding: utf-8 -*-");

  // No curve drawn: the figure finds its own Y limits.
  spec.yLimits = false;
  // Index 5 is the ylim slot of the six inserted lines. It becomes a comment, so matplotlib keeps
  // its own autoscale.
  EXPECT_EQ(PythonInsertedLines(spec)[5], "# y limits: as the figure draws");
  // A template without the pend line has no insertion point and is rejected.
  EXPECT_THROW(PythonScriptText("import os\nplt.show()\n", spec), std::invalid_argument);
}

// The script the program writes, run with python3 and matplotlib on the
// offscreen backend: the figure carries the titles as typed, whatever they
// hold, and nothing in them runs.
TEST(PythonScript, FigureShowsTitlesAndLimitsAndRunsNothing) {
  std::string why;
  // GTEST_SKIP returns from the test, so nothing below runs without matplotlib.
  if (!HaveMatplotlib(why)) GTEST_SKIP() << why;
  TempDir tmp;
  // The injection cases try to create this file. If it exists after a run, a title was executed.
  const std::string mark = tmp.Path("MARK");
  struct Case {
    std::string x, y;
    bool yLimits;
  } cases[] = {
      {"Время, с", "P1", true},
      {"say \"hi\" \\ back\\slash", "two\nlines", true},
      {"\"); import os; os.system(\"touch " + mark + "\"); (\"", "'); import os; os.system('touch " + mark + "'); ('",
       false},
      {"\"\"\"", "u\"\\\"", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // A folder name that a shell or an unescaped literal would trip over.
    const std::filesystem::path dir = tmp.Dir() / ("plot \"" + std::to_string(++n) + "\" it's \\ here");
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "plot.pyw").string(), data = (dir / "plot.dat").string();
    // The second column name contains a space, and quoteTau is set, so the header parsing in the
    // script is exercised with quotes.
    SingleTableSpec table;
    table.names = {"P1", "T 2"};
    table.quoteTau = true;
    const std::vector<double> time = {0, 0.5, 1, 1.5, 2};
    // The source fills column 0 with the row index (0..4) and column 1 with -2 times it (0..-8).
    // The data therefore spans -8..4, which the autoscale case checks.
    WriteSingleTable(data, table, time, RowRange{0, 4}, [](int64_t first, std::span<const std::span<double>> cols) {
      for (size_t j = 0; j < cols[0].size(); ++j) {
        cols[0][j] = static_cast<double>(first + static_cast<int64_t>(j));
        cols[1][j] = -2.0 * static_cast<double>(first + static_cast<int64_t>(j));
      }
    });
    // Fields in order: x title, y title, xmin 0.25, xmax 1.75, yLimits, ymin -5, ymax 7, script
    // path.
    PythonPlotSpec spec{c.x, c.y, 0.25, 1.75, c.yLimits, -5, 7, script};
    WriteBytes(script, PythonScriptText(Template(), spec));

    const std::string png = tmp.Path("figure" + std::to_string(n) + ".png");
    // Set only around this run and removed right after, so a later case or test never inherits it.
    setenv("TRENDIX_PYPLOT_SAVE", png.c_str(), 1);
    const CliRun run = RunCli(kPython, {"-c", kDriver, script, data});
    unsetenv("TRENDIX_PYPLOT_SAVE");
    ASSERT_EQ(run.status, 0) << run.err;
    // The interpreter may print other text before the JSON, so parsing starts at the first brace.
    const std::string json = run.out.substr(run.out.find('{'));
    const nlohmann::json fig = nlohmann::json::parse(json);
    EXPECT_EQ(fig["xlabel"], c.x);
    EXPECT_EQ(fig["ylabel"], c.y);
    EXPECT_EQ(fig["xlim"], (std::vector<double>{0.25, 1.75}));
    if (c.yLimits) {
      EXPECT_EQ(fig["ylim"], (std::vector<double>{-5, 7}));
    } else {
      // Left to the plot: around the data (-8 .. 4), not the open limits.
      EXPECT_LE(fig["ylim"][0].get<double>(), -8);
      EXPECT_GT(fig["ylim"][0].get<double>(), -10);
      EXPECT_GE(fig["ylim"][1].get<double>(), 4);
      EXPECT_LT(fig["ylim"][1].get<double>(), 6);
    }
    EXPECT_EQ(fig["labels"], (std::vector<std::string>{"P1", "T 2"}));
    // The second curve must come back exactly as written: 0, -2, -4, -6, -8.
    EXPECT_EQ(fig["y"][1], (std::vector<double>{0, -2, -4, -6, -8}));
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a title ran a command";
    // The script removed the table, itself and its folder.
    EXPECT_FALSE(std::filesystem::exists(dir)) << run.out;
  }
}

// A compare table whose first run ends early: its rows carry the time and
// the second run's value only, and the figure puts that value on the
// second curve.
TEST(PythonScript, PairTableWithARunThatEndsEarly) {
  std::string why;
  if (!HaveMatplotlib(why)) GTEST_SKIP() << why;
  TempDir tmp;
  const std::string script = tmp.Path("plot.pyw"), data = tmp.Path("plot.dat");
  PairTableSpec pair;
  pair.name1 = "run one.res";
  pair.name2 = "b.res";
  pair.grapher = true;
  // Run one has two values against four times, so rows 2 and 3 carry only the time and run two's
  // value.
  const std::vector<double> time = {0, 1, 2, 3}, one = {1, -2}, two = {5, 6, -7, 8};
  WritePairTable(data, pair, time, one, two);
  WriteBytes(script, PythonScriptText(Template(), PythonPlotSpec{"t", "p", 0, 3, true, -10, 10, script}));
  setenv("TRENDIX_PYPLOT_SAVE", tmp.Path("figure.png").c_str(), 1);
  const CliRun run = RunCli(kPython, {"-c", kDriver, script, data});
  unsetenv("TRENDIX_PYPLOT_SAVE");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json fig = nlohmann::json::parse(run.out.substr(run.out.find('{')));
  EXPECT_EQ(fig["labels"], (std::vector<std::string>{"run one.res", "b.res"}));
  // The missing samples read back as NaN, and kDriver maps NaN (v != v) to None, which JSON prints
  // as null.
  EXPECT_EQ(fig["y"][0], nlohmann::json::parse("[1, -2, null, null]"));
  EXPECT_EQ(fig["y"][1], (std::vector<double>{5, 6, -7, 8}));
}
