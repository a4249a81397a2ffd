#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace trendix {

// "Export to Python": the plotting script is the program's template with
// the axis titles and limits of the chart put in after its line holding
// "pend=pmax+", and a last line that removes the script once the figure is
// closed (the template removes the data table itself).

// A Python string literal, in double quotes, that reads back as `utf8`
// whatever it holds: backslashes, quotes, line breaks and every other
// control or non-ASCII character are escaped, so the literal is plain ASCII
// and ends where it seems to. Bytes that are not UTF-8 become U+FFFD.
std::string PythonStringLiteral(std::string_view utf8);

struct PythonPlotSpec {
  std::string xTitle, yTitle;  // the chart's axis titles (UTF-8), blanks trimmed here
  double xmin = 0, xmax = 1;
  // With no curve drawn the value axis has no range of its own: the figure
  // takes its Y limits from what it draws.
  bool yLimits = false;
  double ymin = 0, ymax = 1;
  std::string scriptPath;  // removed by the script's last lines, with its folder when empty
};

// The six lines put in after the "pend=pmax+" line: an empty line, the two
// labels, an empty line, the X and the Y limits (a comment instead of a
// limit the figure is to choose).
std::vector<std::string> PythonInsertedLines(const PythonPlotSpec& spec);

// The whole script: every template line (CR LF or LF), the inserted lines,
// and the closing removal, each ended by CR LF. std::invalid_argument when
// the template has no "pend=pmax+" line.
std::string PythonScriptText(std::string_view templ, const PythonPlotSpec& spec);

}  // namespace trendix
