#include "core/output/TableWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <thread>

#include "core/output/TextFileOut.h"
#include "core/util/CodePage.h"
#include "core/util/NumberFormat.h"
#include "core/util/TimeIndex.h"

namespace trendix {

namespace {

constexpr const char* kEol = "\r\n";
// Values fetched per block of the single-file table: a few MB whatever the
// number of columns.
constexpr size_t kBlockValues = 1u << 19;
// Blocks smaller than this are formatted on one thread.
constexpr size_t kMinSplitValues = 1u << 14;

const char* TauHead(bool grapher, bool narrow) {
  if (narrow) return grapher ? "    \"Tau\"     " : "    Tau       ";
  return grapher ? "    \"Tau\"      " : "    Tau        ";
}

// A name as the header writes it: code page 1251, blanks and control
// characters trimmed at both ends, quoted for Grapher. Ordinary names stand
// as they are; the rest is written so that the table reads back with one
// name per column: a control byte inside a name becomes "_", a double quote
// "'", a name holding a blank is quoted, and an empty name is called by its
// column ("Column_3").
std::string HeaderName(const std::string& utf8, bool grapher, size_t column) {
  const std::string raw = Utf8ToCp1251(utf8);
  size_t b = 0, e = raw.size();
  while (b < e && static_cast<unsigned char>(raw[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(raw[e - 1]) <= ' ') --e;
  std::string n = raw.substr(b, e - b);
  bool blank = false;
  for (char& ch : n) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u < ' ' || u == 0x7F) ch = '_';
    if (ch == '"') ch = '\'';
    blank = blank || ch == ' ';
  }
  if (n.empty()) n = "Column_" + std::to_string(column);
  return grapher || blank ? "\"" + n + "\"" : n;
}

// One column head of a table: the name, blanks up to 15 characters, and
// three blanks.
void AppendHead(std::string& out, const std::string& utf8, bool grapher, size_t column) {
  const std::string n = HeaderName(utf8, grapher, column);
  out += n;
  if (n.size() < 15) out.append(15 - n.size(), ' ');
  out += "   ";
}

}  // namespace

void AppendE(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += FormatE(v);
    return;
  }
  if (v == 0) v = 0.0;  // no "-0"
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 9);
  for (char* p = buf; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buf, r.ptr);
}

void AppendFixed(std::string& out, double v, int width, int decimals) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    out += FormatFixed(v, width, decimals);
    return;
  }
  const int len = static_cast<int>(r.ptr - buf);
  if (len < width) out.append(static_cast<size_t>(width - len), ' ');
  out.append(buf, r.ptr);
}

RowRange ClipRows(std::span<const double> time, double lo, double hi) {
  RowRange r;
  if (time.empty()) return r;
  const int64_t lastIndex = static_cast<int64_t>(time.size()) - 1;
  const double t0 = time.front(), t1 = time.back();
  // An axis entirely after the data clips everything away: the table keeps
  // its header and has no rows (as an integral there is empty).
  if (lo > t1) return r;
  r.first = (t0 < lo && lo <= t1) ? TimeIndex(time, lo) : 0;
  if (hi >= t0)
    r.last = hi >= t1 ? lastIndex : TimeIndex(time, hi);
  else
    r.last = 0;
  return r;
}

bool WriteSingleTable(const std::string& path, const SingleTableSpec& spec, std::span<const double> time,
                      RowRange rows, const ColumnBlockSource& values, const ProgressFn& progress) {
  TextFileOut file(path);
  std::string& out = file.Buffer();
  out += TauHead(spec.grapher || spec.quoteTau, false);
  for (size_t c = 0; c < spec.names.size(); ++c) AppendHead(out, spec.names[c], spec.grapher, c + 1);
  out += kEol;

  const size_t cols = spec.names.size();
  const double shift = spec.tauShiftOn ? spec.tauShift : 0.0;
  rows.first = std::max<int64_t>(rows.first, 0);
  rows.last = std::min<int64_t>(rows.last, static_cast<int64_t>(time.size()) - 1);
  const int64_t total = rows.last - rows.first + 1;
  const int64_t blockRows = std::max<int64_t>(1, static_cast<int64_t>(kBlockValues / std::max<size_t>(cols, 1)));
  std::vector<double> block(cols * static_cast<size_t>(std::min(blockRows, std::max<int64_t>(total, 1))));
  std::vector<std::span<double>> spans(cols);
  std::vector<ScaleStruct> scales = spec.scales;
  scales.resize(cols);
  // Formatting is most of the work: with two cores the second half of each
  // block is formatted on a helper thread, and the halves joined in order.
  const bool split = std::thread::hardware_concurrency() > 1;
  std::string secondHalf;
  auto format = [&](int64_t r0, int64_t j0, int64_t j1, std::string& dst) {
    for (int64_t j = j0; j < j1; ++j) {
      const double t = time[static_cast<size_t>(r0 + j)];
      AppendFixed(dst, spec.tauShiftOn ? t + shift : t, 12, 6);
      for (size_t c = 0; c < cols; ++c) {
        const double v = scales[c].amp * spans[c][static_cast<size_t>(j)] + scales[c].base;
        dst += v >= 0 ? "   " : "  ";
        AppendE(dst, v);
      }
      dst += kEol;
    }
  };
  for (int64_t r0 = rows.first; r0 <= rows.last; r0 += blockRows) {
    const int64_t n = std::min(blockRows, rows.last - r0 + 1);
    for (size_t c = 0; c < cols; ++c) spans[c] = {block.data() + c * static_cast<size_t>(n), static_cast<size_t>(n)};
    if (cols > 0) values(r0, spans);
    if (split && n >= 2 && static_cast<size_t>(n) * (cols + 1) >= kMinSplitValues) {
      const int64_t half = n / 2;
      secondHalf.clear();
      auto helper = std::async(std::launch::async, [&] { format(r0, half, n, secondHalf); });
      format(r0, 0, half, out);
      helper.get();
      out += secondHalf;
    } else {
      format(r0, 0, n, out);
    }
    file.MaybeFlush();
    // A Cancel leaves no partial table: the old file stays as it was.
    if (progress && !progress(static_cast<int>((r0 + n - rows.first) * 100 / std::max<int64_t>(total, 1))))
      return false;
  }
  file.Close();
  return true;
}

void WritePairTable(const std::string& path, const PairTableSpec& spec, std::span<const double> otherTime,
                    std::span<const double> curve1, std::span<const double> curve2) {
  TextFileOut file(path);
  std::string& out = file.Buffer();
  const std::string name1 = HeaderName(spec.name1, spec.grapher, 1);
  const std::string name2 = HeaderName(spec.name2, spec.grapher, 2);
  const std::string p(name1.size() < 15 ? 15 - name1.size() : 0, ' ');
  std::string head = TauHead(spec.grapher, spec.perParameter);
  if (spec.criteriaReady) {
    out += p + "   RMS = " + FormatValueRound(spec.rms) + " %   FFT = " + FormatValueRound(spec.fft) + kEol;
    head[0] = '#';
  }
  out += head + name1 + p + "   " + name2 + kEol;
  const int width = spec.perParameter ? 11 : 12;
  const int decimals = spec.perParameter ? 5 : 6;
  const size_t filler = spec.perParameter ? 15 : 18;
  for (size_t s = 0; s < otherTime.size(); ++s) {
    AppendFixed(out, otherTime[s], width, decimals);
    out += "  ";
    if (s < curve1.size()) {
      if (curve1[s] >= 0) out += ' ';
      AppendE(out, curve1[s]);
      out += "  ";
    } else {
      out.append(filler, ' ');
    }
    if (s < curve2.size()) {
      if (curve2[s] >= 0) out += ' ';
      AppendE(out, curve2[s]);
    }
    out += kEol;
    file.MaybeFlush();
  }
  file.Close();
}

void WriteParameterTable(const std::string& path, const ParameterTableSpec& spec, std::span<const double> time,
                         std::span<const double> values) {
  TextFileOut file(path);
  std::string& out = file.Buffer();
  out += TauHead(spec.grapher, true);
  AppendHead(out, spec.name, spec.grapher, 1);
  out += kEol;
  const size_t rows = std::min(time.size(), values.size());
  for (size_t s = 0; s < rows; ++s) {
    AppendFixed(out, time[s], 11, 5);
    out += "  ";
    AppendE(out, values[s]);
    out += kEol;
    file.MaybeFlush();
  }
  file.Close();
}

std::string ColumnClipboardText(std::span<const double> values) {
  std::string text;
  for (double v : values) {
    text += FormatValueRound(v);
    text += kEol;
  }
  return text;
}

}  // namespace trendix
