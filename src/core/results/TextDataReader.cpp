#include "core/results/TextDataReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "core/results/BlockFile.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/results/SelvarReader.h"
#include "core/util/TextEscape.h"

namespace trendix {

namespace {

constexpr int32_t kTitleLen = 78;
// Columns a Selvar header can list with 9 integers per key in 32 bits;
// checked while the header is split, before its names take the memory.
constexpr size_t kMaxColumns = 100'000'000;

struct Failure {
  int code;
  std::string detail;
};

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

bool BlankLine(std::string_view line) {
  for (char ch : line)
    if (!IsBlank(ch)) return false;
  return true;
}

std::string Line(int64_t n) { return "line " + std::to_string(n); }

// The line of a compare table's criteria: "<pad>   RMS = r %   FFT = f".
bool IsCriteriaLine(std::string_view line) {
  size_t b = 0;
  while (b < line.size() && IsBlank(line[b])) ++b;
  return line.substr(b).starts_with("RMS =");
}

// Header names: blank-separated, a double-quoted name taken without its
// quotes (and may hold blanks); a leading "#" of the compare table dropped.
// The names land in the st40 member of the key list, so that the list of
// keys is built in place; entry 0, the time column, is not a key and stays
// empty. `count` is the number of names, the time column's included.
KeyTextList HeaderNames(std::string_view line, int64_t lineNo, size_t& count) {
  size_t p = 0;
  while (p < line.size() && IsBlank(line[p])) ++p;
  if (p < line.size() && line[p] == '#') ++p;
  KeyTextList names;
  // Each name takes at least a character and a blank.
  names.reserve(line.size() / 2 + 1, line.size());
  names.AppendEmpty(1);
  count = 0;
  // An empty name is reported before a number in the time column's place.
  size_t firstEmpty = 0;  // 1-based column, 0 none
  bool numberFirst = false;
  for (;;) {
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p == line.size()) break;
    if (count >= kMaxColumns)
      throw Failure{kDatReadError, Line(lineNo) + ": more columns than a Selvar header can list"};
    std::string_view name;
    if (line[p] == '"') {
      const size_t close = line.find('"', p + 1);
      if (close == std::string_view::npos)
        throw Failure{kDatReadError, Line(lineNo) + ": a name in the header has no closing quote"};
      name = line.substr(p + 1, close - p - 1);
      p = close + 1;
    } else {
      const size_t b = p;
      while (p < line.size() && !IsBlank(line[p])) ++p;
      name = line.substr(b, p - b);
    }
    if (name.empty() && firstEmpty == 0) firstEmpty = count + 1;
    if (count == 0) {
      double dummy = 0;
      const char* b = name.data() + (name.starts_with('+') ? 1 : 0);
      auto [ptr, ec] = std::from_chars(b, name.data() + name.size(), dummy);
      numberFirst = !name.empty() && ec == std::errc() && ptr == name.data() + name.size();
    } else {
      names.push_back(name);
    }
    ++count;
  }
  if (firstEmpty > 0)
    throw Failure{kDatNilStrings, Line(lineNo) + ": column " + std::to_string(firstEmpty) + " of the header has an empty name"};
  if (numberFirst) throw Failure{kDatReadError, Line(lineNo) + ": a header line with the column names is expected"};
  return names;
}

size_t CountFields(std::string_view line) {
  size_t n = 0, p = 0;
  for (;;) {
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p == line.size()) return n;
    ++n;
    while (p < line.size() && !IsBlank(line[p])) ++p;
  }
}

Failure MissingValues(std::string_view line, int64_t lineNo, size_t expected) {
  return {kDatNilStrings, Line(lineNo) + " has " + std::to_string(CountFields(line)) + " values, the header names " +
                              std::to_string(expected) + " columns"};
}

// A number outside the range of a double: an underflow (1e-400) becomes the
// nearest representable value, 0 or a subnormal, as every numeric reader
// takes it; an overflow stays an error (nullptr).
const char* OutOfRange(const char* p, const char* end, double& v) {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
  const char* e = p;
  while (e < end && !IsBlank(*e)) ++e;
  const std::string text(p, e);
  char* stop = nullptr;
  errno = 0;
  const double x = ::strtod_l(text.c_str(), &stop, c);
  if (std::isinf(x)) return nullptr;
  v = x;
  return p + (stop - text.c_str());
}

// Parses exactly out.size() numbers of one data line.
void ParseDataLine(std::string_view line, int64_t lineNo, std::span<double> out) {
  const char* p = line.data();
  const char* end = line.data() + line.size();
  for (size_t i = 0; i < out.size(); ++i) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) throw MissingValues(line, lineNo, out.size());
    const char* b = p;
    if (*p == '+') ++p;  // from_chars refuses a leading plus
    auto [ptr, ec] = std::from_chars(p, end, out[i]);
    if (ec == std::errc::result_out_of_range) ptr = OutOfRange(p, end, out[i]);
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || ptr == nullptr ||
        (ptr < end && !IsBlank(*ptr))) {
      const char* e = b;
      while (e < end && !IsBlank(*e)) ++e;
      throw Failure{kDatReadError, Line(lineNo) + ", column " + std::to_string(i + 1) + ": \"" +
                                       EscapedText(std::string_view(b, static_cast<size_t>(e - b))) + "\" " +
                                       (ptr == nullptr && ec == std::errc::result_out_of_range
                                            ? "is too large for a real"
                                            : "is not a number")};
    }
    p = ptr;
  }
  while (p < end && IsBlank(*p)) ++p;
  if (p != end)
    throw Failure{kDatReadError, Line(lineNo) + " has more values than the " + std::to_string(out.size()) +
                                     " columns of the header"};
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void CheckPath(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) throw Failure{kDatPathError, "the file name is empty"};
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) throw Failure{kDatPathError, path + " is a directory"};
  // Nothing but a regular file is opened: a FIFO or a device would block
  // the read or never end.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw Failure{kDatAccessError, path + " is not a regular file"};
  const fs::path dir = p.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) throw Failure{kDatPathError, "no directory " + dir.string()};
}

// Lines of a range of the mapped table: CR LF and LF ends, a last line
// without an end included. Line numbers count from `lineNo` + 1.
class MappedLines {
 public:
  MappedLines(const char* b, const char* e, int64_t lineNo) : p_(b), e_(e), lineNo_(lineNo) {}
  bool Next(std::string_view& line) {
    if (p_ == e_) return false;
    const void* nl = std::memchr(p_, '\n', static_cast<size_t>(e_ - p_));
    const char* end = nl ? static_cast<const char*>(nl) : e_;
    size_t n = static_cast<size_t>(end - p_);
    if (n > 0 && p_[n - 1] == '\r') --n;
    line = {p_, n};
    p_ = nl ? end + 1 : e_;
    ++lineNo_;
    return true;
  }
  int64_t LineNo() const { return lineNo_; }
  const char* Pos() const { return p_; }

 private:
  const char* p_;
  const char* e_;
  int64_t lineNo_;
};

// The layout of the table found by the first, single-threaded scan: the
// header, the number of data rows, and where the data are split between
// the two parsing threads (at a line end).
struct TableScan {
  KeyTextList names;  // entry 0 (the time column) empty
  size_t columns = 0;  // named columns, the time column's included
  int64_t headerLine = 0, rows = 0;
  int64_t dataStart = 0;               // offset of the line after the header
  int64_t splitAt = 0, splitLine = 0;  // offset and line number before the second share
  int64_t splitRow = 0;                // data rows in the first share
  std::optional<Failure> failure;
};

// A share of the data lines parsed into rows [firstRow, ...) of the values.
struct ParseShare {
  int64_t offset = 0, end = 0;
  int64_t lineNo = 0;  // line number before the share's first line
  int64_t firstRow = 0;
  int64_t rows = 0;    // rows the share must hold
  double* values = nullptr;
  double* times = nullptr;
  size_t stride = 0;
  std::optional<Failure> failure;
};

constexpr int64_t kSplitBytes = 1 << 20;  // smaller data are parsed on one thread

void ScanTable(const char* base, int64_t size, TableScan& t) {
  try {
    MappedLines lines(base, base + size, 0);
    bool criteriaSeen = false;
    size_t minLen = 0;
    std::string_view line;
    while (lines.Next(line)) {
      // A byte order mark that an editor put before the header.
      if (lines.LineNo() == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
      if (BlankLine(line)) continue;
      if (t.headerLine == 0) {
        if (!criteriaSeen && IsCriteriaLine(line)) {
          criteriaSeen = true;
          continue;
        }
        t.names = HeaderNames(line, lines.LineNo(), t.columns);
        t.headerLine = lines.LineNo();
        if (t.columns < 2) throw Failure{kDatNoData, Line(t.headerLine) + ": the header names no value column"};
        // Each value takes a character and a blank: shorter lines cannot
        // hold a full row, and this bounds the memory taken below.
        minLen = 2 * t.columns - 1;
        t.dataStart = lines.Pos() - base;
        const int64_t data = size - t.dataStart;
        t.splitAt = data >= kSplitBytes ? t.dataStart + data / 2 : size;
        t.splitLine = -1;
        continue;
      }
      if (line.size() < minLen) throw MissingValues(line, lines.LineNo(), t.columns);
      ++t.rows;
      // The second share starts at the first line that begins at or past the middle.
      if (t.splitLine < 0 && lines.Pos() - base >= t.splitAt) {
        t.splitAt = lines.Pos() - base;
        t.splitLine = lines.LineNo();
        t.splitRow = t.rows;
      }
    }
    if (t.headerLine > 0 && t.splitLine < 0) {
      t.splitAt = size;
      t.splitLine = lines.LineNo();
      t.splitRow = t.rows;
    }
  } catch (const Failure& f) {
    t.failure = f;
  } catch (const std::bad_alloc&) {
    t.failure = Failure{kDatReadError, "not enough memory for the table"};
  }
}

void ParseRows(const char* base, ParseShare& s) {
  try {
    MappedLines lines(base, base + (s.end - s.offset), s.lineNo);
    std::string_view line;
    int64_t r = 0;
    const size_t cols = s.stride;
    while (lines.Next(line)) {
      if (BlankLine(line)) continue;
      if (r == s.rows) throw Failure{kDatReadError, "the file changed while it was read"};
      double* rec = s.values + static_cast<size_t>(s.firstRow + r) * cols;
      ParseDataLine(line, lines.LineNo(), {rec, cols});
      s.times[s.firstRow + r] = rec[0];
      ++r;
    }
    if (r != s.rows) throw Failure{kDatReadError, "the file changed while it was read"};
  } catch (const Failure& f) {
    s.failure = f;
  } catch (const std::bad_alloc&) {
    s.failure = Failure{kDatReadError, "not enough memory for the table"};
  }
}

// Fills `file` with the table (the caller's file stays untouched on failure).
// The file is mapped read-only; one scan finds the header, counts the rows
// and splits the data at a line end near the middle, then both halves are
// parsed at once, each straight into its rows.
void ReadTable(const std::string& path, LoadedFile& out) {
  CheckPath(path);
  {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) throw Failure{kDatAccessError, std::string(std::strerror(errno)) + ": " + path};
  }
  std::unique_ptr<BlockFile> handle;
  std::unique_ptr<FileMapping> map;
  try {
    handle = std::make_unique<BlockFile>(path);
    map = std::make_unique<FileMapping>(*handle, handle->Size());
  } catch (const FileError& e) {
    throw Failure{kDatAccessError, e.what()};
  }
  const int64_t size = map->Length();

  TableScan scan;
  struct ScanCtx {
    int64_t size;
    TableScan* t;
  } sc{size, &scan};
  auto guarded = [&](int64_t offset, int64_t len, void (*visit)(const char*, void*), void* ctx) {
    try {
      map->Visit(offset, len, visit, ctx);
    } catch (const FileError&) {
      throw Failure{kDatReadError, "the file changed while it was read: " + path};
    }
  };
  if (size > 0)
    guarded(0, size, [](const char* p, void* c) {
      auto& x = *static_cast<ScanCtx*>(c);
      ScanTable(p, x.size, *x.t);
    }, &sc);
  if (scan.failure) throw *scan.failure;
  if (scan.headerLine == 0) throw Failure{kDatNoData, "the file holds no header line"};
  if (scan.rows == 0) throw Failure{kDatNoData, "the file holds no data lines"};

  // Each row keeps its time in front of the values, as the Selvar reader
  // lays out whole records.
  KeyTextList& names = scan.names;
  const size_t cols = scan.columns - 1;
  LoadedFile file;
  file.Values.Allocate(static_cast<size_t>(scan.rows), cols, cols + 1, 1);
  file.Time.resize(static_cast<size_t>(scan.rows));
  ParseShare shares[2];
  shares[0].offset = scan.dataStart;
  shares[0].end = scan.splitAt;
  shares[0].lineNo = scan.headerLine;
  shares[0].rows = scan.splitRow;
  shares[1].offset = scan.splitAt;
  shares[1].end = size;
  shares[1].lineNo = scan.splitLine;
  shares[1].firstRow = scan.splitRow;
  shares[1].rows = scan.rows - scan.splitRow;
  for (ParseShare& s : shares) {
    s.values = file.Values.Raw();
    s.times = file.Time.data();
    s.stride = cols + 1;
  }
  auto parse = [&](ParseShare& s) {
    try {
      guarded(s.offset, s.end - s.offset, [](const char* p, void* c) {
        ParseRows(p, *static_cast<ParseShare*>(c));
      }, &s);
    } catch (const Failure& f) {
      s.failure = f;
    }
  };
  if (shares[1].end > shares[1].offset) {
    std::thread second([&] { parse(shares[1]); });
    parse(shares[0]);
    second.join();
  } else {
    parse(shares[0]);
  }
  // The first failure in the file is the one reported.
  for (const ParseShare& s : shares)
    if (s.failure) throw *s.failure;

  // One key of one column per table column; the index ranges make the
  // catalogue rebuild each header name as it stands.
  bool wide = false;
  for (size_t c = 1; c < names.size(); ++c) wide = wide || names[c].st40.size() > 40;
  const int32_t m = wide ? 9 : 6;
  const int32_t keys = static_cast<int32_t>(cols);
  file.path = path;
  file.FileKind = FileType::TextTable;
  file.ValueCount = keys + 1;
  file.ParCount = keys;
  file.KeyCount = keys;
  file.IndexLen = keys * m;
  file.TitleLen = kTitleLen;
  file.IndexTable.assign(static_cast<size_t>(file.IndexLen) + 1, 0);
  for (int32_t n = 0; n < keys; ++n) {
    const IndexStruct x = IndexForName(std::string(names[static_cast<size_t>(n) + 1].st40));
    int32_t* g = &file.IndexTable[static_cast<size_t>(n) * m + 1];
    g[0] = n + 1;
    g[1] = x.i1;
    g[2] = x.i2;
    g[3] = x.k1;
    g[4] = x.k2;
  }
  if (wide) names.MoveToSt60();
  file.KeyNames = std::move(names);
  file.MarkerLen = 0;
  file.SeekMode = false;
  file.FirstRec = 0;
  file.LastRec = scan.rows - 1;
  file.RecordCount = scan.rows;
  ColumnRanges(file.Values, file.ParMin, file.ParMax);
  out = std::move(file);
}

}  // namespace

int ReadTextData(const std::string& path, LoadedFile& file, std::string* detail) {
  try {
    ReadTable(path, file);
  } catch (const Failure& e) {
    file = LoadedFile{};
    if (detail) *detail = e.detail;
    return e.code;
  } catch (const std::bad_alloc&) {
    file = LoadedFile{};
    if (detail) *detail = "not enough memory for the table";
    return kDatReadError;
  }
  if (detail) detail->clear();
  return kOk;
}

}  // namespace trendix
