/*
 * Turns graded run pairs into three report forms and merges report shards by pair index. The forms
 * are a JSON document that ReadReportJson reads back, a JUnit XML file, and a self-contained HTML
 * page with SVG plots of the failing parameters. All writers build text by concatenation: JSON
 * values go through JsonString and JsonNumber, XML and HTML text through Xml. Writer and reader
 * must agree on key names, because every key ReportJson writes is required on reading except
 * "plot", which is written only for parameters with plot points. The HTML lists parameters worst
 * first and links each failing row to its figure through the pair and list indices.
 */
#include "core/output/CompareReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>

#include "core/util/CheckedFile.h"
#include "core/util/JsonText.h"
#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

// ---- text helpers ---------------------------------------------------------

// Plot points: the shortest text that reads back as the same double. The
// values are rounded to seven digits already, so this keeps them short.
std::string JPlot(double v) { return std::isfinite(v) ? FormatShortest(v) : "null"; }

// Empty means absent in the report structures, so it is written as null. Reading with a nullable
// Str turns null back into "", which keeps the round trip exact.
std::string JOptStr(const std::string& s) { return s.empty() ? "null" : JsonString(s); }

// Six significant digits for people.
std::string Short(double v) {
  // NaN is spelled out instead of leaving it to printf. Examples of %.6g: 0.000123456789 gives
  // "0.000123457" and 1234567 gives "1.23457e+06".
  if (std::isnan(v)) return "NaN";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Serves element text and attribute values alike. Both quote kinds are escaped, so the result fits
// inside either kind of quote. Newline and tab become character references, so an attribute keeps
// them instead of having them normalised to spaces. Bytes from 0x80 up pass unchanged, which keeps
// UTF-8 text intact.
std::string Xml(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      default:
        // Control characters are not allowed in XML 1.0 at all.
        out += c < 0x20 && c != '\r' ? '?' : static_cast<char>(c);
    }
  }
  return out;
}

// Any mode other than FftOrRms is written as "and"; ReadReportJson maps anything but "or" back to
// FftAndRms.
std::string ModeName(const CriteriaConfig& c) { return c.Mode == CriteriaMode::FftOrRms ? "or" : "and"; }

// With FFT off, the mode caption is replaced by "no FFT".
std::string CriteriaText(const CriteriaConfig& c) {
  return "FFT " + Short(c.FftLimit) + ", RMS " + Short(c.RmsLimit) + " %, peak " + Short(c.PeakLimit) +
         " %, cut-off " + Short(c.CutOff) + ", " +
         (!c.DoFft ? "no FFT" : CriteriaModeCaption(c.Mode));
}

std::string SizeText(int64_t bytes) {
  if (bytes < 0) return "unknown size";
  return std::to_string(bytes) + " bytes";
}

// ---- JSON reading -------------------------------------------------------

using nlohmann::json;

// A missing key throws, but a present null gives NaN. Callers treat NaN as "no value", as
// first_divergence does.
double Num(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key)) throw std::runtime_error(where + ": missing \"" + key + "\"");
  const json& v = j.at(key);
  if (v.is_null()) return std::numeric_limits<double>::quiet_NaN();
  if (!v.is_number()) throw std::runtime_error(where + ": \"" + key + "\" is not a number");
  return v.get<double>();
}

// Only JSON integers pass; 3.0 is rejected even though it is whole.
int64_t Int(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j.at(key).is_number_integer())
    throw std::runtime_error(where + ": \"" + key + "\" is missing or not an integer");
  return j.at(key).get<int64_t>();
}

// nullable decides whether null reads as an empty string or is an error.
std::string Str(const json& j, const char* key, const std::string& where, bool nullable) {
  if (!j.contains(key)) throw std::runtime_error(where + ": missing \"" + key + "\"");
  const json& v = j.at(key);
  if (nullable && v.is_null()) return {};
  if (!v.is_string()) throw std::runtime_error(where + ": \"" + key + "\" is not a string");
  return v.get<std::string>();
}

const json& Obj(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j.at(key).is_object()) throw std::runtime_error(where + ": \"" + key + "\" is not an object");
  return j.at(key);
}

const json& Arr(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j.at(key).is_array()) throw std::runtime_error(where + ": \"" + key + "\" is not a list");
  return j.at(key);
}

// Each null becomes NaN so positions stay aligned with the other plot lists.
std::vector<double> NumList(const json& j, const char* key, const std::string& where) {
  std::vector<double> out;
  for (const json& v : Arr(j, key, where)) {
    if (v.is_null()) out.push_back(std::numeric_limits<double>::quiet_NaN());
    else if (v.is_number()) out.push_back(v.get<double>());
    else throw std::runtime_error(where + ": \"" + key + "\" holds a value that is not a number");
  }
  return out;
}

// ---- SVG ----------------------------------------------------------------

struct Range {
  // Starts inverted (lo = +inf, hi = -inf), so the first finite Add sets both ends.
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // !(lo <= hi) catches a range that never saw a finite value. A range of a single value is
  // widened by 5 % of its size, at least 1e-12, so the scaling never divides by zero. Examples:
  // all values 20 give 19..21, all values 0 give -1e-12..1e-12.
  void Fix() {
    if (!(lo <= hi)) lo = 0, hi = 1;
    if (lo == hi) {
      const double d = std::max(1e-12, std::fabs(lo) * 0.05);
      lo -= d;
      hi += d;
    }
  }
};

std::string Coord(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A series as polylines, broken where a value is not finite.
std::string Polylines(const std::vector<double>& t, const std::vector<double>& y, const Range& tr, const Range& yr,
                      double x0, double y0, double w, double h, const char* cls) {
  std::string out, pts;
  // Writes the points gathered so far as one polyline and starts a new one. It runs at each
  // non-finite point and once at the end, so a gap in the data shows as a break instead of a line
  // drawn across it.
  auto flush = [&] {
    if (pts.empty()) return;
    // Colours on the element itself: the plot looks the same cut out of the page.
    const std::string c = cls;
    // The class picks the colour: "ref" blue, "run" red, anything else green.
    const char* stroke = c == "ref" ? "#1f5fbf" : c == "run" ? "#d02020" : "#207020";
    out += "<polyline class=\"" + c + "\" fill=\"none\" stroke=\"" + stroke + "\" stroke-width=\"" +
           (c == "ref" ? "1.2" : "1") + "\" points=\"" + pts + "\"/>\n";
    pts.clear();
  };
  for (size_t k = 0; k < t.size() && k < y.size(); ++k) {
    if (!std::isfinite(y[k]) || !std::isfinite(t[k])) {
      flush();
      continue;
    }
    // x grows with time, while y is flipped because SVG y grows downward: yr.lo lands on the
    // bottom edge y0 + h and yr.hi on the top y0. Example: w = 100 and tr 0..10 put t = 2.5 at x0
    // + 25.
    const double x = x0 + (t[k] - tr.lo) / (tr.hi - tr.lo) * w;
    const double yy = y0 + h - (y[k] - yr.lo) / (yr.hi - yr.lo) * h;
    char buf[64];
    // A leading space separates each pair after the first; max(n, 0) keeps an snprintf error from
    // turning into a huge length.
    const int n = std::snprintf(buf, sizeof buf, pts.empty() ? "%.2f,%.2f" : " %.2f,%.2f", x, yy);
    pts.append(buf, static_cast<size_t>(std::max(n, 0)));
  }
  flush();
  return out;
}

std::string Panel(const std::string& title, const std::vector<double>& t, const Range& tr,
                  const std::vector<std::pair<const std::vector<double>*, const char*>>& series, double x0, double y0,
                  double w, double h) {
  // One y range over all series of the panel, so the reference and the run share a scale and can
  // be compared.
  Range yr;
  for (const auto& s : series)
    for (double v : *s.first) yr.Add(v);
  yr.Fix();
  std::string out = "<rect class=\"frame\" fill=\"none\" stroke=\"#999\" x=\"" + Coord(x0) + "\" y=\"" + Coord(y0) + "\" width=\"" + Coord(w) +
                    "\" height=\"" + Coord(h) + "\"/>\n";
  // The range's top and bottom values label the left edge; the title sits above the frame.
  out += "<text x=\"" + Coord(x0 - 4) + "\" y=\"" + Coord(y0 + 10) + "\" text-anchor=\"end\">" + Xml(Short(yr.hi)) +
         "</text>\n";
  out += "<text x=\"" + Coord(x0 - 4) + "\" y=\"" + Coord(y0 + h) + "\" text-anchor=\"end\">" + Xml(Short(yr.lo)) +
         "</text>\n";
  out += "<text x=\"" + Coord(x0) + "\" y=\"" + Coord(y0 - 5) + "\">" + Xml(title) + "</text>\n";
  for (const auto& s : series) out += Polylines(t, *s.first, tr, yr, x0, y0, w, h, s.second);
  return out;
}

}  // namespace

// Used for section headings, JUnit suite names and the duplicate message of MergeShards.
std::string PairLabel(const ReportPair& p) { return p.reference.path + " vs " + p.run.path; }

// The peak is checked whatever the flag, while RMS and FFT only when flag is 1. RMS is compared by
// its magnitude, and FFT only when FFT is on. A NaN fails every comparison, so such a parameter
// shows only "values that are not finite". Example: peak 3.2 with limit 2 gives "peak difference
// 3.2 % > 2 %". With no part and no divergence the text is just "failed".
std::string FailureSummary(const ReportParameter& p, const CriteriaConfig& config) {
  std::vector<std::string> parts;
  if (std::isnan(p.rms) || std::isnan(p.fft) || std::isnan(p.peak)) parts.push_back("values that are not finite");
  if (p.peak > p.peakLimit) parts.push_back("peak difference " + Short(p.peak) + " % > " + Short(p.peakLimit) + " %");
  if (p.flag == 1) {
    if (std::fabs(p.rms) > p.rmsLimit) parts.push_back("RMS " + Short(p.rms) + " % > " + Short(p.rmsLimit) + " %");
    if (config.DoFft && p.fft > p.fftLimit) parts.push_back("FFT " + Short(p.fft) + " > " + Short(p.fftLimit));
  }
  std::string out;
  for (const std::string& s : parts) out += (out.empty() ? "" : "; ") + s;
  if (p.firstDivergence) out += (out.empty() ? "" : "; ") + std::string("first divergence at ") + Short(*p.firstDivergence) + " s";
  return out.empty() ? "failed" : out;
}

// Fixed key order, one pair per group of lines, parameters in their list order; points is not
// written.
std::string ReportJson(const std::vector<ReportPair>& pairs) {
  std::string o = "{\"pairs\": [";
  for (size_t i = 0; i < pairs.size(); ++i) {
    const ReportPair& p = pairs[i];
    const CriteriaConfig& c = p.config;
    // The separator puts each pair on its own line, with a comma before all but the first.
    o += i ? ",\n " : "\n ";
    o += "{\"index\": " + std::to_string(p.index) + ", \"reference\": " + JsonString(p.reference.path) +
         ", \"run\": " + JsonString(p.run.path) + ", \"common\": " + std::to_string(p.common) +
         ", \"failed\": " + std::to_string(p.failed) + ", \"error\": " + JOptStr(p.error) +
         ",\n  \"files\": {\"reference\": {\"size\": " + std::to_string(p.reference.size) +
         ", \"modified\": " + JOptStr(p.reference.modified) + "}, \"run\": {\"size\": " + std::to_string(p.run.size) +
         ", \"modified\": " + JOptStr(p.run.modified) + "}}" + ",\n  \"criteria\": {\"fft\": " + JsonNumber(c.FftLimit) +
         ", \"rms\": " + JsonNumber(c.RmsLimit) + ", \"peak\": " + JsonNumber(c.PeakLimit) + ", \"cutoff\": " + JsonNumber(c.CutOff) +
         ", \"mode\": " + JsonString(ModeName(c)) + ", \"fft_on\": " + (c.DoFft ? "true" : "false") + "}" +
         ",\n  \"thresholds_file\": " + JOptStr(p.thresholdsFile) + ", \"rules\": [";
    for (size_t r = 0; r < p.rules.size(); ++r)
      o += (r ? ", " : "") + std::string("{\"pattern\": ") + JsonString(p.rules[r].Pattern) + ", \"fft\": " +
           JsonNumber(p.rules[r].FftLimit) + ", \"rms\": " + JsonNumber(p.rules[r].RmsLimit) + ", \"peak\": " +
           JsonNumber(p.rules[r].PeakLimit) + "}";
    o += "], \"first_divergence_checked\": " + std::string(p.firstDivergence ? "true" : "false") +
         ", \"resampled\": " + JOptStr(p.resampled) + ",\n  \"parameters\": [";
    for (size_t k = 0; k < p.parameters.size(); ++k) {
      const ReportParameter& q = p.parameters[k];
      o += k ? ",\n   " : "\n   ";
      o += "{\"name\": " + JsonString(q.name) + ", \"rms\": " + JsonNumber(q.rms) + ", \"fft\": " + JsonNumber(q.fft) +
           ", \"peak\": " + JsonNumber(q.peak) + ", \"flag\": " + std::to_string(q.flag) +
           ", \"first_divergence\": " + (q.firstDivergence ? JsonNumber(*q.firstDivergence) : "null") +
           ", \"limits\": {\"fft\": " + JsonNumber(q.fftLimit) + ", \"rms\": " + JsonNumber(q.rmsLimit) +
           ", \"peak\": " + JsonNumber(q.peakLimit) + "}, \"rule\": " + JOptStr(q.rule);
      // The plot is written only when it has points; ReadReportJson treats it as optional.
      if (!q.plot.t.empty()) {
        for (const auto& [key, v] : {std::pair<const char*, const std::vector<double>*>{"t", &q.plot.t},
                                     {"a", &q.plot.a},
                                     {"b", &q.plot.b}}) {
          // The "t" series opens the plot object, and the others follow after a comma; the closing
          // brace comes after the loop.
          o += std::string(key[0] == 't' ? ",\n    \"plot\": {" : ", ") + "\"" + key + "\": [";
          for (size_t m = 0; m < v->size(); ++m) o += (m ? "," : "") + JPlot((*v)[m]);
          o += "]";
        }
        o += "}";
      }
      o += "}";
    }
    o += "]}";
  }
  o += "\n]}\n";
  return o;
}

// Every error names the source, and from here on also the 1-based pair. A parse failure is
// rethrown as runtime_error with the parser's message.
std::vector<ReportPair> ReadReportJson(const std::string& text, const std::string& source) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(source + ": not a JSON report (" + e.what() + ")");
  }
  // A root that is not an object, such as a bare list, is rejected before the lookup of "pairs".
  if (!root.is_object()) throw std::runtime_error(source + ": not a report (no \"pairs\")");
  std::vector<ReportPair> out;
  const json& pairs = Arr(root, "pairs", source);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const json& j = pairs[i];
    const std::string where = source + ": pair " + std::to_string(i + 1);
    if (!j.is_object()) throw std::runtime_error(where + " is not an object");
    ReportPair p;
    p.index = Int(j, "index", where);
    p.reference.path = Str(j, "reference", where, false);
    p.run.path = Str(j, "run", where, false);
    p.common = static_cast<int32_t>(Int(j, "common", where));
    p.failed = static_cast<int32_t>(Int(j, "failed", where));
    p.error = Str(j, "error", where, true);
    const json& files = Obj(j, "files", where);
    for (auto [key, info] : {std::pair<const char*, ReportFileInfo*>{"reference", &p.reference}, {"run", &p.run}}) {
      const json& f = Obj(files, key, where);
      info->size = Int(f, "size", where);
      info->modified = Str(f, "modified", where, true);
    }
    const json& c = Obj(j, "criteria", where);
    p.config.FftLimit = Num(c, "fft", where);
    p.config.RmsLimit = Num(c, "rms", where);
    p.config.PeakLimit = Num(c, "peak", where);
    p.config.CutOff = Num(c, "cutoff", where);
    // Any mode text other than "or" reads as FftAndRms.
    p.config.Mode = Str(c, "mode", where, false) == "or" ? CriteriaMode::FftOrRms : CriteriaMode::FftAndRms;
    if (!c.contains("fft_on") || !c.at("fft_on").is_boolean()) throw std::runtime_error(where + ": \"fft_on\" is not true or false");
    p.config.DoFft = c.at("fft_on").get<bool>();
    p.thresholdsFile = Str(j, "thresholds_file", where, true);
    for (const json& r : Arr(j, "rules", where)) {
      ThresholdRule rule;
      rule.Pattern = Str(r, "pattern", where, false);
      rule.FftLimit = Num(r, "fft", where);
      rule.RmsLimit = Num(r, "rms", where);
      rule.PeakLimit = Num(r, "peak", where);
      p.rules.push_back(rule);
    }
    if (!j.contains("first_divergence_checked") || !j.at("first_divergence_checked").is_boolean())
      throw std::runtime_error(where + ": \"first_divergence_checked\" is not true or false");
    p.firstDivergence = j.at("first_divergence_checked").get<bool>();
    p.resampled = Str(j, "resampled", where, true);
    for (const json& q : Arr(j, "parameters", where)) {
      ReportParameter r;
      r.name = Str(q, "name", where, false);
      r.rms = Num(q, "rms", where);
      r.fft = Num(q, "fft", where);
      r.peak = Num(q, "peak", where);
      r.flag = static_cast<int32_t>(Int(q, "flag", where));
      const double fd = Num(q, "first_divergence", where);
      // A null divergence was read as NaN and leaves the optional empty.
      if (!std::isnan(fd)) r.firstDivergence = fd;
      const json& l = Obj(q, "limits", where);
      r.fftLimit = Num(l, "fft", where);
      r.rmsLimit = Num(l, "rms", where);
      r.peakLimit = Num(l, "peak", where);
      r.rule = Str(q, "rule", where, true);
      // When a plot is present its three lists must be equally long; SvgPlot indexes a and b by
      // t's positions.
      if (q.contains("plot")) {
        const json& pl = Obj(q, "plot", where);
        r.plot.t = NumList(pl, "t", where);
        r.plot.a = NumList(pl, "a", where);
        r.plot.b = NumList(pl, "b", where);
        if (r.plot.a.size() != r.plot.t.size() || r.plot.b.size() != r.plot.t.size())
          throw std::runtime_error(where + ": plot series of different lengths");
      }
      p.parameters.push_back(std::move(r));
    }
    out.push_back(std::move(p));
  }
  return out;
}

// A pair with an error counts as one test with one error; otherwise each parameter is a test and
// the pair's failed count gives its failures. Example: a pair of 40 parameters with 3 failing plus
// one pair in error gives tests 41, failures 3, errors 1. The totals go on the root element, hence
// this first pass.
std::string ReportJUnit(const std::vector<ReportPair>& pairs) {
  int64_t tests = 0, failures = 0, errors = 0;
  for (const ReportPair& p : pairs) {
    if (!p.error.empty()) {
      ++tests;
      ++errors;
    } else {
      tests += static_cast<int64_t>(p.parameters.size());
      failures += p.failed;
    }
  }
  std::string o = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  o += "<testsuites name=\"trendix compare\" tests=\"" + std::to_string(tests) + "\" failures=\"" +
       std::to_string(failures) + "\" errors=\"" + std::to_string(errors) + "\" time=\"0\">\n";
  for (size_t i = 0; i < pairs.size(); ++i) {
    const ReportPair& p = pairs[i];
    const std::string label = Xml(PairLabel(p));
    const bool err = !p.error.empty();
    // id is the position in the list, not p.index.
    o += "  <testsuite name=\"" + label + "\" id=\"" + std::to_string(i) + "\" tests=\"" +
         std::to_string(err ? 1 : p.parameters.size()) + "\" failures=\"" + std::to_string(err ? 0 : p.failed) +
         "\" errors=\"" + (err ? "1" : "0") + "\" skipped=\"0\" time=\"0\">\n";
    o += "    <properties>\n";
    o += "      <property name=\"reference\" value=\"" + Xml(p.reference.path) + "\"/>\n";
    o += "      <property name=\"run\" value=\"" + Xml(p.run.path) + "\"/>\n";
    o += "      <property name=\"criteria\" value=\"" + Xml(CriteriaText(p.config)) + "\"/>\n";
    if (!p.thresholdsFile.empty())
      o += "      <property name=\"thresholds\" value=\"" + Xml(p.thresholdsFile) + "\"/>\n";
    if (!p.resampled.empty()) o += "      <property name=\"resampled\" value=\"" + Xml(p.resampled) + "\"/>\n";
    o += "    </properties>\n";
    // A pair in error gets a single testcase "(pair)" carrying the error text.
    if (err) {
      o += "    <testcase classname=\"" + label + "\" name=\"(pair)\" time=\"0\">\n      <error message=\"" +
           Xml(p.error) + "\" type=\"error\">" + Xml(p.error) + "</error>\n    </testcase>\n";
    }
    for (const ReportParameter& q : p.parameters) {
      o += "    <testcase classname=\"" + label + "\" name=\"" + Xml(q.name) + "\" time=\"0\"";
      // A passing parameter is a self-closed testcase.
      if (!q.Failed()) {
        o += "/>\n";
        continue;
      }
      std::string body = "RMS " + Short(q.rms) + " % (limit " + Short(q.rmsLimit) + " %)\nFFT " + Short(q.fft) +
                         " (limit " + Short(q.fftLimit) + ")\npeak difference " + Short(q.peak) + " % (limit " +
                         Short(q.peakLimit) + " %)\nfirst divergence: " +
                         (q.firstDivergence ? Short(*q.firstDivergence) + " s"
                                            : std::string(p.firstDivergence ? "none" : "not checked"));
      if (!q.rule.empty()) body += "\nthresholds of rule " + q.rule;
      // The failure type comes from the flag: 0 means peak difference, any other failing flag
      // means RMS/FFT.
      o += ">\n      <failure message=\"" + Xml(FailureSummary(q, p.config)) + "\" type=\"" +
           (q.flag == 0 ? "peak difference" : "RMS/FFT") + "\">" + Xml(body) + "</failure>\n    </testcase>\n";
    }
    o += "  </testsuite>\n";
  }
  o += "</testsuites>\n";
  return o;
}

// Draws two stacked panels on one time range: the upper 62 % of the plotting height shows both
// runs and the rest shows b - a. Example: 600x300 gives w = 508 and a plotting height of 300 - 18
// - 26 - 22 = 234, so h1 = 145.08 and h2 = 88.92.
std::string SvgPlot(const ReportParameter& p, int width, int height) {
  const double W = width, H = height;
  const double left = 80, right = 12, top = 18, gap = 26, bottom = 22;
  const double w = W - left - right;
  const double h1 = (H - top - gap - bottom) * 0.62, h2 = (H - top - gap - bottom) - h1;
  Range tr;
  for (double t : p.plot.t) tr.Add(t);
  tr.Fix();
  // Sized by t and filled from a and b at the same positions, so all three must have t's length.
  std::vector<double> d(p.plot.t.size());
  for (size_t k = 0; k < d.size(); ++k) d[k] = p.plot.b[k] - p.plot.a[k];
  std::string o = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" font-family=\"sans-serif\" font-size=\"11\" width=\"" + std::to_string(width) +
                  "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                  std::to_string(height) + "\" role=\"img\" aria-label=\"" + Xml(p.name) + "\">\n";
  o += Panel("reference (blue), run (red)", p.plot.t, tr, {{&p.plot.a, "ref"}, {&p.plot.b, "run"}}, left, top, w, h1);
  o += Panel("run - reference", p.plot.t, tr, {{&d, "diff"}}, left, top + h1 + gap, w, h2);
  // The dashed divergence line spans both panels and is drawn only when its time lies inside the
  // plotted range.
  if (p.firstDivergence && *p.firstDivergence >= tr.lo && *p.firstDivergence <= tr.hi) {
    const double x = left + (*p.firstDivergence - tr.lo) / (tr.hi - tr.lo) * w;
    o += "<line class=\"div\" stroke=\"#e08000\" stroke-dasharray=\"4,3\" x1=\"" + Coord(x) + "\" y1=\"" + Coord(top) + "\" x2=\"" + Coord(x) + "\" y2=\"" +
         Coord(top + h1 + gap + h2) + "\"/>\n";
  }
  // The time range's ends label the bottom left and right.
  const double yAxis = H - 6;
  o += "<text x=\"" + Coord(left) + "\" y=\"" + Coord(yAxis) + "\">" + Xml(Short(tr.lo)) + " s</text>\n";
  o += "<text x=\"" + Coord(left + w) + "\" y=\"" + Coord(yAxis) + "\" text-anchor=\"end\">" + Xml(Short(tr.hi)) +
       " s</text>\n";
  o += "</svg>\n";
  return o;
}

// Counts first for the summary line; the pair table appears only for more than one pair. Each pair
// then gets a section with its files, its grades table in WorstFirst order and a figure for each
// failing parameter.
std::string ReportHtml(const std::vector<ReportPair>& pairs) {
  int64_t failedParams = 0, failedPairs = 0, errors = 0;
  for (const ReportPair& p : pairs) {
    failedParams += p.failed;
    // A pair in error is counted under "not graded" and under failed pairs only if its failed
    // count is above zero.
    if (p.failed > 0) ++failedPairs;
    if (!p.error.empty()) ++errors;
  }
  std::string o =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Trendix compare report</title>\n"
      "<style>\n"
      "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
      "table{border-collapse:collapse;margin:.5em 0}\n"
      "th,td{border:1px solid #bbb;padding:2px 8px;text-align:left}\n"
      "td.num{text-align:right;font-family:monospace}\n"
      "tr.fail td{background:#fde2e2}\n"
      ".error{color:#a00;font-weight:bold}\n"
      "svg.plot{border:1px solid #ddd;background:#fff}\n"
      "svg text{fill:#333}\n"
      "</style>\n</head>\n<body>\n<h1>Trendix compare report</h1>\n";
  o += "<p class=\"overview\">" + std::to_string(pairs.size()) + " pair" + (pairs.size() == 1 ? "" : "s") + ", " +
       std::to_string(failedPairs) + " with failing parameters, " + std::to_string(failedParams) +
       " failing parameter" + (failedParams == 1 ? "" : "s") +
       (errors ? ", " + std::to_string(errors) + " not graded" : std::string()) + "</p>\n";
  if (pairs.size() > 1) {
    o += "<table class=\"pairs\">\n<tr><th>Pair</th><th>Common</th><th>Failed</th></tr>\n";
    for (size_t i = 0; i < pairs.size(); ++i) {
      const ReportPair& p = pairs[i];
      // A row is marked failing when the pair has failing parameters or an error; its link targets
      // the section's "pair-i" id.
      o += std::string("<tr") + (p.failed || !p.error.empty() ? " class=\"fail\"" : "") + "><td><a href=\"#pair-" +
           std::to_string(i) + "\">" + Xml(PairLabel(p)) + "</a></td><td class=\"num\">" + std::to_string(p.common) +
           "</td><td class=\"num\">" + (p.error.empty() ? std::to_string(p.failed) : std::string("error")) +
           "</td></tr>\n";
    }
    o += "</table>\n";
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    const ReportPair& p = pairs[i];
    o += "<section class=\"pair\" id=\"pair-" + std::to_string(i) + "\">\n<h2>" + Xml(PairLabel(p)) + "</h2>\n";
    o += "<table class=\"summary\">\n";
    for (const auto& [what, f] :
         {std::pair<const char*, const ReportFileInfo*>{"Reference", &p.reference}, {"Run", &p.run}})
      o += std::string("<tr><th>") + what + "</th><td>" + Xml(f->path) + ", " + SizeText(f->size) +
           (f->modified.empty() ? std::string() : ", modified " + Xml(f->modified)) + "</td></tr>\n";
    // A pair in error shows its file rows and the error, then closes the table and section early.
    if (!p.error.empty()) {
      o += "<tr><th>Error</th><td class=\"error\">" + Xml(p.error) + "</td></tr>\n</table>\n</section>\n";
      continue;
    }
    o += "<tr><th>Common parameters</th><td>" + std::to_string(p.common) + "</td></tr>\n";
    o += "<tr><th>Failed</th><td>" + std::to_string(p.failed) + "</td></tr>\n";
    o += "<tr><th>Thresholds</th><td>" + Xml(CriteriaText(p.config)) + "</td></tr>\n";
    // Shown when a file was named or rules exist: the file name, then the rules in parentheses.
    if (!p.thresholdsFile.empty() || !p.rules.empty()) {
      std::string rules;
      for (const ThresholdRule& r : p.rules)
        rules += (rules.empty() ? "" : "; ") + r.Pattern + ": FFT " + Short(r.FftLimit) + ", RMS " +
                 Short(r.RmsLimit) + " %, peak " + Short(r.PeakLimit) + " %";
      o += "<tr><th>Per-parameter thresholds</th><td>" + Xml(p.thresholdsFile) + (rules.empty() ? "" : " (") +
           Xml(rules) + (rules.empty() ? "" : ")") + "</td></tr>\n";
    }
    if (!p.resampled.empty()) o += "<tr><th>Resampled</th><td>" + Xml(p.resampled) + "</td></tr>\n";
    o += "</table>\n";
    o += "<table class=\"grades\">\n<tr><th>Parameter</th><th>Verdict</th><th>RMS %</th><th>FFT</th>"
         "<th>Peak %</th><th>Limits (FFT, RMS %, peak %)</th>";
    // This column exists only when a divergence search ran, matching the cells added for each row.
    if (p.firstDivergence) o += "<th>First divergence (s)</th>";
    o += "</tr>\n";
    for (size_t k : WorstFirst(p.parameters)) {
      const ReportParameter& q = p.parameters[k];
      // The anchor uses the list index k, not the sorted row position, so it matches the figure id
      // below.
      o += std::string("<tr") + (q.Failed() ? " class=\"fail\"" : "") + "><td>" +
           (q.Failed() ? "<a href=\"#plot-" + std::to_string(i) + "-" + std::to_string(k) + "\">" + Xml(q.name) + "</a>"
                       : Xml(q.name)) +
           "</td><td>" + (q.flag < 0 ? "pass" : q.flag == 0 ? "FAIL (peak difference)" : "FAIL (RMS/FFT)") +
           "</td><td class=\"num\">" + Short(q.rms) + "</td><td class=\"num\">" + Short(q.fft) +
           "</td><td class=\"num\">" + Short(q.peak) + "</td><td>" + Short(q.fftLimit) + ", " + Short(q.rmsLimit) +
           ", " + Short(q.peakLimit) + (q.rule.empty() ? "" : " (" + Xml(q.rule) + ")") + "</td>";
      if (p.firstDivergence)
        o += "<td class=\"num\">" + (q.firstDivergence ? Short(*q.firstDivergence) : std::string("-")) + "</td>";
      o += "</tr>\n";
    }
    o += "</table>\n";
    // Figures follow the order of the rows; passing parameters get none.
    for (size_t k : WorstFirst(p.parameters)) {
      const ReportParameter& q = p.parameters[k];
      if (!q.Failed()) continue;
      o += "<figure id=\"plot-" + std::to_string(i) + "-" + std::to_string(k) + "\">\n<figcaption>" + Xml(q.name) +
           ": " + Xml(FailureSummary(q, p.config)) + "</figcaption>\n";
      // A failing parameter without plot points gets "No plot." instead of an SVG.
      o += q.plot.t.empty() ? std::string("<p>No plot.</p>\n") : SvgPlot(q);
      o += "</figure>\n";
    }
    o += "</section>\n";
  }
  o += "</body>\n</html>\n";
  return o;
}

void WriteReport(const std::string& path, const std::string& text) { WriteFileChecked(path, text); }

// Gathers all shards and sorts them by campaign index. The stable sort keeps the input order among
// equal indices before the duplicate check rejects them. Example: shards {0, 2} and {1} give 0, 1,
// 2.
std::vector<ReportPair> MergeShards(std::vector<std::vector<ReportPair>> shards) {
  std::vector<ReportPair> all;
  for (auto& s : shards)
    for (ReportPair& p : s) all.push_back(std::move(p));
  std::stable_sort(all.begin(), all.end(), [](const ReportPair& a, const ReportPair& b) { return a.index < b.index; });
  // After sorting, duplicates are neighbours, so one pass over adjacent pairs finds them; the
  // message shows the index as 1-based.
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i].index == all[i - 1].index)
      throw std::runtime_error("pair " + std::to_string(all[i].index + 1) + " (" + PairLabel(all[i]) +
                               ") appears in more than one shard");
  return all;
}

}  // namespace trendix
