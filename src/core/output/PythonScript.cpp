/*
 * Builds the "Export to Python" script. PythonScriptText copies the template line by line, ending
 * each line in CR LF. After the first line holding "pend=pmax+" it puts in the lines from
 * PythonInsertedLines, and at the end it adds the lines that remove the script. Every string taken
 * from the chart or the path goes through PythonStringLiteral, which decodes UTF-8 with
 * NextCodePoint and escapes the result to ASCII.
 */
#include "core/output/PythonScript.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

constexpr const char* kEol = "\r\n";

// The next code point of `s` at `i` (advanced); U+FFFD for a byte that does
// not start a well-formed sequence.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
  // 11110xxx gives 4. A continuation byte or a byte from F8 upward gives 0.
  const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text consumes a single byte, so decoding resumes with the
  // next byte.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded again as a
    // start of its own.
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms are rejected, as are surrogates and values above U+10FFFF. For example C0 80
  // encodes 0 in two bytes and becomes U+FFFD, with both bytes consumed.
  const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  i += len;
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Only spaces are trimmed; tabs and other blanks stay.
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// A limit as a Python number: the general number format reads back in
// Python as it stands (1.5, 1E20, 3.4E-6).
std::string Number(double x) { return FormatGeneral(x); }

}  // namespace

std::string PythonStringLiteral(std::string_view utf8) {
  std::string out = "\"";
  char buf[16];
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    switch (cp) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (cp >= 0x20 && cp < 0x7F) {
      out += static_cast<char>(cp);
    } else if (cp < 0x100) {
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
      out += buf;
    } else if (cp < 0x10000) {
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
      out += buf;
    } else {
      std::snprintf(buf, sizeof buf, "\\U%08x", static_cast<unsigned>(cp));
      out += buf;
    }
  }
  out += '"';
  return out;
}

std::vector<std::string> PythonInsertedLines(const PythonPlotSpec& spec) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back("plt.xlabel(u" + PythonStringLiteral(Trimmed(spec.xTitle)) + ",family='verdana',fontsize=20)");
  lines.push_back("plt.ylabel(u" + PythonStringLiteral(Trimmed(spec.yTitle)) + ",family='verdana',fontsize=20)");
  lines.emplace_back();
  auto limits = [&](const char* axis, bool on, double lo, double hi) {
    // Limits are written only when both ends are finite. X always asks for its limits, while Y
    // asks only when yLimits is set.
    if (on && std::isfinite(lo) && std::isfinite(hi))
      lines.push_back(std::string("plt.") + axis + "lim(" + Number(lo) + "," + Number(hi) + ")");
    else
      lines.push_back(std::string("# ") + axis + " limits: as the figure draws");
  };
  limits("x", true, spec.xmin, spec.xmax);
  limits("y", spec.yLimits, spec.ymin, spec.ymax);
  return lines;
}

std::string PythonScriptText(std::string_view templ, const PythonPlotSpec& spec) {
  std::string out;
  out.reserve(templ.size() + 1024);
  bool inserted = false;
  size_t pos = 0;
  while (pos < templ.size()) {
    // Lines are split on LF and a trailing CR is dropped, so CR LF and LF templates give the same
    // result. A final line without LF still gets CR LF, and a template ending in LF adds no empty
    // line.
    size_t end = templ.find('\n', pos);
    if (end == std::string_view::npos) end = templ.size();
    std::string_view line = templ.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.append(line);
    out += kEol;
    // Only the first "pend=pmax+" line triggers the insertion; later matches are copied unchanged.
    if (!inserted && line.find("pend=pmax+") != std::string_view::npos) {
      for (const std::string& l : PythonInsertedLines(spec)) out += l + kEol;
      inserted = true;
    }
    pos = end + 1;
  }
  if (!inserted) throw std::invalid_argument("The Python template has no \"pend=pmax+\" line");
  // The script goes once the figure is closed, and its folder with it when
  // nothing else is left there.
  const std::string script = PythonStringLiteral(spec.scriptPath);
  out += "os.remove(" + script + ")" + kEol;
  // The folder is removed only if it still exists and is empty; Python's `and` stops at the first
  // false test.
  out += "os.path.isdir(os.path.dirname(" + script + ")) and not os.listdir(os.path.dirname(" + script +
         ")) and os.rmdir(os.path.dirname(" + script + "))" + kEol;
  return out;
}

}  // namespace trendix
