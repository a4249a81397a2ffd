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
#include <string_view>
#include <vector>

#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/results/SelvarReader.h"
#include "core/util/TextEscape.h"

namespace trendix {

namespace {

constexpr size_t kChunk = 8u << 20;
// A longer line is not one of our tables (a 100 000-column header is 2 MB).
constexpr size_t kMaxLine = 1u << 30;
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

// Lines of a file read in large chunks; CR LF and LF ends, a last line
// without an end included.
class LineScanner {
 public:
  // The buffer starts at the file's size when that is smaller than a chunk.
  LineScanner(std::FILE* f, const std::string& path, size_t fileSize)
      : f_(f), path_(path), buf_(std::clamp<size_t>(fileSize + 1, 64, kChunk)) {}

  bool Next(std::string_view& line) {
    for (;;) {
      const char* b = buf_.data() + pos_;
      const void* nl = std::memchr(b, '\n', len_ - pos_);
      if (nl) {
        const size_t n = static_cast<size_t>(static_cast<const char*>(nl) - b);
        line = Trimmed(b, n);
        pos_ += n + 1;
        ++lineNo_;
        return true;
      }
      if (eof_) {
        if (pos_ == len_) return false;
        line = Trimmed(b, len_ - pos_);
        pos_ = len_;
        ++lineNo_;
        return true;
      }
      const size_t rest = len_ - pos_;
      std::memmove(buf_.data(), b, rest);
      pos_ = 0;
      len_ = rest;
      if (len_ == buf_.size()) {
        if (buf_.size() >= kMaxLine) throw Failure{kDatReadError, Line(lineNo_ + 1) + " is longer than 1 GB"};
        buf_.resize(buf_.size() * 2);
      }
      const size_t got = std::fread(buf_.data() + len_, 1, buf_.size() - len_, f_);
      if (got == 0) {
        if (std::ferror(f_)) throw Failure{kDatReadError, "the file cannot be read: " + path_};
        eof_ = true;
      }
      len_ += got;
    }
  }

  int64_t LineNo() const { return lineNo_; }

 private:
  static std::string_view Trimmed(const char* b, size_t n) {
    if (n > 0 && b[n - 1] == '\r') --n;
    return {b, n};
  }
  std::FILE* f_;
  const std::string& path_;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
  int64_t lineNo_ = 0;
};

// The line of a compare table's criteria: "<pad>   RMS = r %   FFT = f".
bool IsCriteriaLine(std::string_view line) {
  size_t b = 0;
  while (b < line.size() && IsBlank(line[b])) ++b;
  return line.substr(b).starts_with("RMS =");
}

// Header names: blank-separated, a double-quoted name taken without its
// quotes (and may hold blanks); a leading "#" of the compare table dropped.
// The names land in the st40 member of key texts, so that the list of keys
// is built in place (entry 0, the time column, is not a key).
std::vector<StrType> HeaderNames(std::string_view line, int64_t lineNo) {
  size_t p = 0;
  while (p < line.size() && IsBlank(line[p])) ++p;
  if (p < line.size() && line[p] == '#') ++p;
  std::vector<StrType> names;
  for (;;) {
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p == line.size()) break;
    if (names.size() >= kMaxColumns)
      throw Failure{kDatReadError, Line(lineNo) + ": more columns than a Selvar header can list"};
    if (line[p] == '"') {
      const size_t close = line.find('"', p + 1);
      if (close == std::string_view::npos)
        throw Failure{kDatReadError, Line(lineNo) + ": a name in the header has no closing quote"};
      names.emplace_back().st40 = line.substr(p + 1, close - p - 1);
      p = close + 1;
    } else {
      const size_t b = p;
      while (p < line.size() && !IsBlank(line[p])) ++p;
      names.emplace_back().st40 = line.substr(b, p - b);
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].st40.empty())
      throw Failure{kDatNilStrings, Line(lineNo) + ": column " + std::to_string(i + 1) + " of the header has an empty name"};
  double dummy = 0;
  if (!names.empty()) {
    const std::string& t = names.front().st40;
    const char* b = t.data() + (t.starts_with('+') ? 1 : 0);
    auto [ptr, ec] = std::from_chars(b, t.data() + t.size(), dummy);
    if (ec == std::errc() && ptr == t.data() + t.size())
      throw Failure{kDatReadError, Line(lineNo) + ": a header line with the column names is expected"};
  }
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

// Fills `file` with the table (the caller's file stays untouched on failure).
void ReadTable(const std::string& path, LoadedFile& out) {
  CheckPath(path);
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) throw Failure{kDatAccessError, std::string(std::strerror(errno)) + ": " + path};
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  const size_t fileSize = ec ? kChunk : static_cast<size_t>(std::min<std::uintmax_t>(size, kChunk));

  // Pass 1: the header and the number of data lines.
  std::vector<StrType> names;
  int64_t headerLine = 0, rows = 0;
  size_t minLen = 0;
  {
    LineScanner scan(f.get(), path, fileSize);
    bool criteriaSeen = false;
    std::string_view line;
    while (scan.Next(line)) {
      // A byte order mark that an editor put before the header.
      if (scan.LineNo() == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
      if (BlankLine(line)) continue;
      if (headerLine == 0) {
        if (!criteriaSeen && IsCriteriaLine(line)) {
          criteriaSeen = true;
          continue;
        }
        names = HeaderNames(line, scan.LineNo());
        headerLine = scan.LineNo();
        if (names.size() < 2) throw Failure{kDatNoData, Line(headerLine) + ": the header names no value column"};
        // Each value takes a character and a blank: shorter lines cannot
        // hold a full row, and this bounds the memory taken below.
        minLen = 2 * names.size() - 1;
        continue;
      }
      if (line.size() < minLen) throw MissingValues(line, scan.LineNo(), names.size());
      ++rows;
    }
  }
  if (headerLine == 0) throw Failure{kDatNoData, "the file holds no header line"};
  if (rows == 0) throw Failure{kDatNoData, "the file holds no data lines"};

  // Pass 2: the values. Each row keeps its time in front of the values, as
  // the Selvar reader lays out whole records.
  const size_t cols = names.size() - 1;
  LoadedFile file;
  file.Values.Allocate(static_cast<size_t>(rows), cols, cols + 1, 1);
  file.Time.resize(static_cast<size_t>(rows));
  std::rewind(f.get());
  {
    LineScanner scan(f.get(), path, fileSize);
    std::string_view line;
    int64_t r = 0;
    while (scan.Next(line)) {
      if (scan.LineNo() <= headerLine || BlankLine(line)) continue;
      if (r == rows) throw Failure{kDatReadError, "the file grew while it was read"};
      double* rec = file.Values.Raw() + static_cast<size_t>(r) * (cols + 1);
      ParseDataLine(line, scan.LineNo(), {rec, cols + 1});
      file.Time[static_cast<size_t>(r)] = rec[0];
      ++r;
    }
    if (r != rows) throw Failure{kDatReadError, "the file shrank while it was read"};
  }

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
    const std::string& name = names[static_cast<size_t>(n) + 1].st40;
    const IndexStruct x = IndexForName(name);
    int32_t* g = &file.IndexTable[static_cast<size_t>(n) * m + 1];
    g[0] = n + 1;
    g[1] = x.i1;
    g[2] = x.i2;
    g[3] = x.k1;
    g[4] = x.k2;
  }
  names.front() = StrType{};
  if (wide)
    for (StrType& k : names) k.st60 = std::move(k.st40), k.st40.clear();
  file.KeyNames = std::move(names);
  file.MarkerLen = 0;
  file.SeekMode = false;
  file.FirstRec = 0;
  file.LastRec = rows - 1;
  file.RecordCount = rows;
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
