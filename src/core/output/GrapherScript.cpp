/*
 * Writes the Grapher script and the per-curve data files in code page 1251 with CR LF line ends.
 * GrapherRefusal must run before GrapherScriptBytes, because GrapherScriptBytes encodes each text
 * without checking it. Data files come from a block source that fills all curves in one pass, or
 * from in-memory arrays for a single curve.
 */
#include "core/output/GrapherScript.h"

#include <algorithm>
#include <memory>

#include "core/util/CheckedFile.h"
#include "core/util/CodePage.h"
#include "core/util/TextEscape.h"

namespace trendix {

namespace {

constexpr const char* kEol = "\r\n";
// Values fetched per block: a few MB whatever the number of curves.
constexpr size_t kBlockValues = 1u << 19;

bool BreaksLine(const std::string& s) { return s.find_first_of("\r\n\"") != std::string::npos; }

// Ignores the success flag of EncodeCp1251; GrapherRefusal reports texts that cannot be encoded.
std::string Cp1251(const std::string& utf8) {
  std::string out;
  EncodeCp1251(utf8, out);
  return out;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string GrapherRefusal(const GrapherScript& script) {
  // Scratch output reused by every encoding test, since only the success flag matters.
  std::string bytes;
  // What a text is, for the message: its line and, for a curve, which one.
  auto check = [&](const std::string& text, const std::string& what) -> std::string {
    if (BreaksLine(text))
      return what + " holds a line break or a double quote, which the Grapher script cannot carry (one item per "
                    "line, paths in double quotes): \"" +
             EscapedText(text) + "\".";
    if (!EncodeCp1251(text, bytes))
      return what + " has characters that code page 1251 cannot write: \"" + EscapedText(text) + "\".";
    return {};
  };
  std::string msg = check(script.file1Path, "The path of file 1");
  if (msg.empty()) msg = check(script.yTitle, "The Y axis title");
  // Checks stop at the first message, in this order: file 1 path, Y title, then each curve's
  // legend, data path and name.
  for (size_t i = 0; msg.empty() && i < script.curves.size(); ++i) {
    const GrapherCurve& c = script.curves[i];
    const std::string curve = "Curve " + std::to_string(i + 1) + " (" + EscapedText(c.name) + ")";
    msg = check(c.legend, curve + ": its legend text");
    if (msg.empty()) msg = check(c.dataPath, curve + ": the path of its data file");
    if (msg.empty()) msg = check(c.name, curve + ": its name");
  }
  return msg;
}

std::string GrapherScriptBytes(const GrapherScript& script) {
  std::string out;
  auto line = [&](const std::string& utf8) {
    out += Cp1251(utf8);
    out += kEol;
  };
  line("QZX");
  line("BEGIN");
  line(script.file1Path);
  line("LINE");
  line(kGrapherTimeTitle);
  line(script.yTitle);
  for (const GrapherCurve& c : script.curves) {
    line(c.legend);
    // The data path sits inside double quotes, which is why a quote in the path is refused.
    line("\"" + c.dataPath + "\"");
  }
  line("END");
  line("EOF");
  return out;
}

// Only spaces are trimmed from the name, not tabs.
std::string GrapherDataHeader(const std::string& name) { return "    Tau       " + Cp1251(Trimmed(name)) + kEol; }

void AppendGrapherDataLine(std::string& out, double time, double value) {
  AppendFixed(out, time, 11, 5);
  // Non-negative values get one more space than negative ones, so a minus sign takes that space's
  // place.
  out += value >= 0 ? "   " : "  ";
  AppendE(out, value);
  out += kEol;
}

bool WriteGrapherDataFiles(const std::vector<GrapherCurve>& curves, std::span<const double> time,
                           const ColumnBlockSource& values, const std::vector<ScaleStruct>& scales,
                           const ProgressFn& progress) {
  const size_t cols = curves.size();
  if (cols == 0) return true;
  std::vector<std::unique_ptr<CheckedFile>> files;
  std::vector<std::string> text(cols);
  for (size_t c = 0; c < cols; ++c) {
    files.push_back(std::make_unique<CheckedFile>(curves[c].dataPath));
    files.back()->Write(GrapherDataHeader(curves[c].name));
  }
  std::vector<ScaleStruct> scale = scales;
  scale.resize(cols);
  const int64_t total = static_cast<int64_t>(time.size());
  // Rows per block share the value budget among curves: 4 curves give 131072 rows. There is at
  // least one row even when curves exceed the budget.
  const int64_t blockRows = std::max<int64_t>(1, static_cast<int64_t>(kBlockValues / cols));
  // The buffer holds min(blockRows, total) rows per curve, at least one, so a short file does not
  // allocate the full block.
  std::vector<double> block(cols * static_cast<size_t>(std::min(blockRows, std::max<int64_t>(total, 1))));
  std::vector<std::span<double>> spans(cols);
  for (int64_t r0 = 0; r0 < total; r0 += blockRows) {
    const int64_t n = std::min(blockRows, total - r0);
    // Each block lays the columns end to end with stride n, so the last, shorter block packs them
    // more tightly.
    for (size_t c = 0; c < cols; ++c) spans[c] = {block.data() + c * static_cast<size_t>(n), static_cast<size_t>(n)};
    values(r0, spans);
    for (size_t c = 0; c < cols; ++c) {
      std::string& out = text[c];
      out.clear();
      for (int64_t j = 0; j < n; ++j)
        AppendGrapherDataLine(out, time[static_cast<size_t>(r0 + j)],
                              scale[c].amp * spans[c][static_cast<size_t>(j)] + scale[c].base);
      files[c]->Write(out);
    }
    // Percent done is rows so far × 100 / total: 131072 of 262144 gives 50. Stopping here returns
    // before Commit.
    if (progress && !progress(static_cast<int>((r0 + n) * 100 / total))) return false;
  }
  // Commit comes only after every row of every file is written.
  for (auto& f : files) f->Commit();
  return true;
}

void WriteGrapherDataFile(const GrapherCurve& curve, std::span<const double> time, std::span<const double> values) {
  std::string out = GrapherDataHeader(curve.name);
  // Writes as many lines as the shorter of the two spans holds.
  const size_t n = std::min(time.size(), values.size());
  out.reserve(out.size() + n * 30);
  for (size_t r = 0; r < n; ++r) AppendGrapherDataLine(out, time[r], values[r]);
  WriteFileChecked(curve.dataPath, out);
}

}  // namespace trendix
