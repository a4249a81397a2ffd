/*
 * Reads Selvar result files: four header counts, a 1-based key index table, fixed-width key texts
 * and a title, followed by fixed-length records in which the time precedes the values.
 * DetectLayout finds whether the counts sit at offset 0 or behind a marker of w bytes. ReadHeader
 * checks the counts against the file size, GeometryOf turns the header into record offsets, and
 * ProbeRecords counts the complete records. Total loads go through ReadAllRecords, which can split
 * the rows across two threads; seek loads use ReadColumns over a BlockFile or a FileMapping.
 * CheckKeyIndex refuses key ranges that need more columns than a record holds.
 */
#include "core/results/SelvarReader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <cstring>
#include <limits>

#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"
#include "core/util/CodePage.h"
#include "core/util/ColumnLimits.h"

namespace trendix {

namespace {

// A candidate header position is accepted only when its fourth integer, TitleLen, equals this
// value.
constexpr int32_t kTitleSignature = 78;
// Records are moved in chunks of about this many bytes: large enough that the
// per-call cost vanishes, small enough that a chunk is still in cache when its
// times and ranges are taken.
constexpr int64_t kChunkBytes = 1 << 20;

[[noreturn]] void BadHeader(const std::string& path, const std::string& what) {
  throw FileError(path, "Invalid Selvar header: " + what);
}

struct HeaderInts {
  int32_t valueCount, keyCount, indexLen, titleLen;
};

HeaderInts ReadHeaderInts(const BlockFile& f, int64_t offset) {
  int32_t v[4];
  f.ReadAt(offset, v, sizeof v);
  return {v[0], v[1], v[2], v[3]};
}

// Always at least one row per chunk, even when a record exceeds kChunkBytes; 800-byte records give
// 1,310 rows per chunk.
int64_t RowsPerChunk(int64_t recLen) { return std::max<int64_t>(1, kChunkBytes / std::max<int64_t>(recLen, 1)); }

}  // namespace

// The number of index integers per key sets the key text width: 9 per key gives 60-byte texts, and
// any other ratio gives 40-byte texts.
int SelvarHeader::KeyTextLen() const { return KeyCount > 0 && IndexLen / KeyCount == 9 ? 60 : 40; }

// The title is cut at the first NUL and trimmed of blanks, then converted from code page 1251 to
// UTF-8; a title that is all blank returns an empty string.
std::string SelvarHeader::Title() const {
  std::string t = TitleBuf;
  const size_t nul = t.find('\0');
  if (nul != std::string::npos) t.resize(nul);
  const size_t b = t.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = t.find_last_not_of(" \t\r\n");
  return Cp1251ToUtf8(t.substr(b, e - b + 1));
}

LayoutInfo DetectLayout(const std::string& path) {
  LayoutInfo info;
  BlockFile f(path);
  // Fewer than 4 bytes is a read error; 4 to 15 bytes cannot hold the four header integers.
  if (f.Size() < 4) {
    info.code = kSelvarReadError;
    return info;
  }
  // Too short for any header at all: no layout can fit.
  if (f.Size() < 16) {
    info.code = kNoValidLayout;
    return info;
  }
  HeaderInts h = ReadHeaderInts(f, 0);
  // The counts at offset 0 carry the signature, and the index length divides evenly among the
  // keys: this is the layout with no marker, returned as info stands.
  if (h.titleLen == kTitleSignature && h.keyCount > 0 && h.indexLen % h.keyCount == 0) return info;
  unsigned char lead[2] = {0, 0};
  // Otherwise markers of 2, 4, 6 and 8 bytes are tried in turn; a file too short for the next
  // width ends the search at the last width tried.
  for (int k = 1; k <= 4; ++k) {
    const int w = 2 * k;
    if (f.Size() < w + 16) break;
    f.ReadAt(0, lead, 2);
    h = ReadHeaderInts(f, w);
    info.w = w;
    if (h.titleLen == kTitleSignature) break;
  }
  if (h.titleLen != kTitleSignature) {
    info.code = kNoValidLayout;
    return info;
  }
  // Only a marker layout is tested for the old segmented form, which is recognised by its first
  // two bytes.
  info.oldSegmented = lead[0] == 0x4B && lead[1] == 0x10;
  return info;
}

SelvarHeader ReadHeader(const std::string& path, int w) {
  BlockFile f(path);
  return ReadHeader(f, w);
}

SelvarHeader ReadHeader(const BlockFile& f, int w) {
  SelvarHeader h;
  h.w = w;
  const int64_t size = f.Size();
  int64_t pos = w;
  const HeaderInts ints = ReadHeaderInts(f, pos);
  // The counts sit behind the opening marker, and a closing and an opening marker follow them,
  // hence 16 + 2w.
  pos += 16 + 2 * w;
  h.ValueCount = ints.valueCount;
  h.KeyCount = ints.keyCount;
  h.IndexLen = ints.indexLen;
  h.TitleLen = ints.titleLen;
  // Header values are outside input: check each against what the file can
  // hold before anything is sized from it.
  if (h.KeyCount <= 0) BadHeader(f.Path(), "KeyCount = " + std::to_string(h.KeyCount));
  if (h.ValueCount <= 0) BadHeader(f.Path(), "ValueCount = " + std::to_string(h.ValueCount));
  if (h.IndexLen < 0) BadHeader(f.Path(), "IndexLen = " + std::to_string(h.IndexLen));
  if (h.TitleLen < 0) BadHeader(f.Path(), "TitleLen = " + std::to_string(h.TitleLen));
  // Index entries are 4 bytes each; the size is checked in 64 bits so that a huge IndexLen cannot
  // wrap past the test.
  if (pos + int64_t{h.IndexLen} * 4 > size)
    BadHeader(f.Path(), "index table of " + std::to_string(h.IndexLen) + " integers is larger than the file");
  // Slot 0 stays 0 and the entries fill slots 1..IndexLen, so key n's entries start at n * m + 1.
  h.IndexTable.assign(static_cast<size_t>(h.IndexLen) + 1, 0);
  if (h.IndexLen > 0) f.ReadAt(pos, h.IndexTable.data() + 1, static_cast<size_t>(h.IndexLen) * 4);
  pos += int64_t{h.IndexLen} * 4 + 2 * w;

  const int len = h.KeyTextLen();
  // The key texts and the title must both fit in the file before either buffer is sized.
  if (pos + int64_t{h.KeyCount} * len + h.TitleLen > size)
    BadHeader(f.Path(), "key list of " + std::to_string(h.KeyCount) + " keys is larger than the file");
  // The fields are read in slices straight into the key list.
  const size_t count = static_cast<size_t>(h.KeyCount);
  h.KeyNames.reserve(count + 1, count * static_cast<size_t>(len), len == 60);
  // Slot 0 of the key list is left empty, so keys are numbered from 1, as in the index table.
  h.KeyNames.AppendEmpty(1);
  std::string slice;
  constexpr size_t kSliceKeys = 4096;
  // Keys are read 4,096 at a time: 10,000 keys of 40 bytes take three reads of at most 163,840
  // bytes.
  for (size_t n = 0; n < count; n += kSliceKeys) {
    const size_t keys = std::min(kSliceKeys, count - n);
    slice.resize(keys * static_cast<size_t>(len));
    f.ReadAt(pos, slice.data(), slice.size());
    pos += static_cast<int64_t>(slice.size());
    for (size_t k = 0; k < keys; ++k) {
      const std::string_view field = std::string_view(slice).substr(k * static_cast<size_t>(len), static_cast<size_t>(len));
      if (len == 60)
        h.KeyNames.push_back({}, field);
      else
        h.KeyNames.push_back(field);
    }
  }
  h.TitleBuf.assign(static_cast<size_t>(h.TitleLen), '\0');
  if (h.TitleLen > 0) f.ReadAt(pos, h.TitleBuf.data(), h.TitleBuf.size());
  pos += h.TitleLen + w;
  // HeaderEnd lies past the title and its closing marker, where the first record starts.
  h.HeaderEnd = pos;
  return h;
}

RecordGeometry GeometryOf(const SelvarHeader& h, bool skipFirst) {
  RecordGeometry g;
  g.w = h.w;
  g.valueCount = h.ValueCount;
  // Skipping the first record moves the data start by one record length, so geometry record 0 is
  // the file's second record.
  g.headerEnd = h.HeaderEnd + (skipFirst ? g.RecordLen() : 0);
  return g;
}

ProbeResult ProbeRecords(const std::string& path, int w, bool skipFirst) {
  BlockFile f(path);
  return ProbeRecords(f, GeometryOf(ReadHeader(f, w), skipFirst));
}

ProbeResult ProbeRecords(const BlockFile& f, const RecordGeometry& g) {
  ProbeResult p;
  const int64_t avail = f.Size() - g.headerEnd;
  // Only whole records count: a trailing partial record is ignored, and a header that reaches past
  // the end of the file gives zero.
  p.count = avail > 0 ? avail / g.RecordLen() : 0;
  if (p.count > 0) {
    p.startTime = f.ReadDouble(g.RecordStart(0) + g.w);
    // The time of the last complete record: a record still being written
    // has no time yet.
    p.finalTime = f.ReadDouble(g.RecordStart(p.count - 1) + g.w);
  }
  return p;
}

void ReadAllRecords(const std::string& path, int w, bool skipFirst, int64_t first, Re2Array& values, ReArray& times) {
  BlockFile f(path);
  ReadAllRecords(f, GeometryOf(ReadHeader(f, w), skipFirst), first, values, times);
}

namespace {

// Reads rows [r0, r1) of a total load: records land in the value block (in
// place when the block has the file's record shape), times are taken out,
// and the running column minimum and maximum follow each chunk while it is
// still in cache.
bool ReadRowRange(const BlockFile& f, const RecordGeometry& g, int64_t first, int64_t r0, int64_t r1,
                  Re2Array& values, ReArray& times, double* lo, double* hi, const std::function<bool(int64_t)>& tick) {
  const int64_t vc = g.valueCount;
  const size_t cols = static_cast<size_t>(vc - 1);
  const int64_t recLen = g.RecordLen();
  // Reading in place needs records without markers and a value block shaped like a record (stride
  // ValueCount, offset 1); the file bytes then become the rows, with the time in slot 0.
  const bool inPlace = g.w == 0 && values.Stride() == static_cast<size_t>(vc) && values.Offset() == 1;
  const int64_t perChunk = RowsPerChunk(recLen);
  std::vector<char> scratch;
  // The scratch buffer holds one chunk, but never more rows than the range itself.
  if (!inPlace) scratch.resize(static_cast<size_t>(std::min(perChunk, std::max<int64_t>(r1 - r0, 1)) * recLen));
  for (int64_t c0 = r0; c0 < r1; c0 += perChunk) {
    const int64_t n = std::min(perChunk, r1 - c0);
    const int64_t offset = g.RecordStart(first + c0);
    if (inPlace) {
      f.ReadAt(offset, values.Raw() + c0 * vc, static_cast<size_t>(n * recLen));
      for (int64_t i = 0; i < n; ++i) times[c0 + i] = values.Raw()[(c0 + i) * vc];
    } else {
      f.ReadAt(offset, scratch.data(), static_cast<size_t>(n * recLen));
      for (int64_t i = 0; i < n; ++i) {
        // Each record skips its w-byte marker; the time is its first 8 bytes and the values
        // follow.
        const char* rec = scratch.data() + i * recLen + g.w;
        std::memcpy(&times[c0 + i], rec, 8);
        std::memcpy(values.Row(c0 + i).data(), rec + 8, cols * 8);
      }
    }
    if (lo) {
      for (int64_t i = 0; i < n; ++i) {
        const double* v = values.Row(c0 + i).data();
        for (size_t c = 0; c < cols; ++c) {
          lo[c] = v[c] < lo[c] ? v[c] : lo[c];
          hi[c] = v[c] > hi[c] ? v[c] : hi[c];
        }
      }
    }
    // tick receives the number of rows done in this range; a false answer stops the loop and
    // reports the range incomplete.
    if (tick && !tick(c0 + n - r0)) return false;
  }
  return true;
}

}  // namespace

void ReadAllRecords(const BlockFile& f, const RecordGeometry& g, int64_t first, Re2Array& values, ReArray& times,
                    ReArray* mins, ReArray* tops, const ProgressFn& progress) {
  if (first < 0) first = 0;
  const int64_t rows = static_cast<int64_t>(values.Rows());
  const size_t cols = static_cast<size_t>(g.valueCount - 1);
  times.resize(static_cast<size_t>(rows));
  const bool ranges = mins && tops;
  f.AdviseSequential(g.RecordStart(first), rows * g.RecordLen());

  // Filling fresh memory is bound by page faults and copying, work that
  // splits cleanly: a large load reads its second half on another core.
  const bool split = rows >= 2 && rows * g.RecordLen() >= (int64_t{32} << 20);
  // For example, 100,000 rows of 400 bytes (40,000,000 bytes) split at row 50,000; the helper
  // keeps its limits in mn2 and mx2, so the threads never share running limits.
  const int64_t mid = split ? rows / 2 : rows;
  std::vector<double> mn(ranges ? cols : 0, kLimitMinSeed), mx(ranges ? cols : 0, kLimitMaxSeed);
  std::vector<double> mn2(split && ranges ? cols : 0, kLimitMinSeed), mx2(split && ranges ? cols : 0, kLimitMaxSeed);
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::thread helper;
  if (split) {
    // The helper only watches stop; its own failure is stored and also raises stop, so the main
    // half ends early.
    helper = std::thread([&] {
      try {
        ReadRowRange(f, g, first, mid, rows, values, times, ranges ? mn2.data() : nullptr,
                     ranges ? mx2.data() : nullptr, [&](int64_t) { return !stop.load(std::memory_order_relaxed); });
      } catch (...) {
        failure = std::current_exception();
        stop = true;
      }
    });
  }
  bool completed = false;
  try {
    completed = ReadRowRange(f, g, first, 0, mid, values, times, ranges ? mn.data() : nullptr,
                             ranges ? mx.data() : nullptr, [&](int64_t done) {
                               if (stop.load(std::memory_order_relaxed)) return false;
                               // The percent counts only the main thread's half: done out of mid
                               // rows.
                               if (progress && !progress(static_cast<int>(done * 100 / std::max<int64_t>(mid, 1)))) {
                                 stop = true;
                                 return false;
                               }
                               return true;
                             });
  } catch (...) {
    // The helper is stopped and joined before the exception leaves this frame, because it refers
    // to locals of this frame.
    stop = true;
    if (helper.joinable()) helper.join();
    throw;
  }
  if (helper.joinable()) helper.join();
  // A helper failure is rethrown only after the join, on the caller's thread.
  if (failure) std::rethrow_exception(failure);
  // A cancelled or failed read returns without touching mins and tops.
  if (!completed || stop) return;
  if (ranges) {
    mins->resize(cols);
    tops->resize(cols);
    for (size_t c = 0; c < cols; ++c) {
      // The two halves' limits are merged, and the top is padded by PaddedMax from the maximum and
      // the minimum.
      const double lo = split ? std::min(mn[c], mn2[c]) : mn[c];
      const double hi = split ? std::max(mx[c], mx2[c]) : mx[c];
      (*mins)[c] = lo;
      (*tops)[c] = PaddedMax(hi, lo);
    }
  }
}

void ReadTimes(const std::string& path, int w, bool skipFirst, int64_t first, ReArray& times) {
  BlockFile f(path);
  ReadTimes(f, GeometryOf(ReadHeader(f, w), skipFirst), first, times);
}

void ReadTimes(const BlockFile& f, const RecordGeometry& g, int64_t first, std::span<double> times) {
  // The time is column -1 of the record.
  ReadColumn(f, g, first, -1, times);
}

void ReadColumn(const std::string& path, int w, bool skipFirst, int64_t first, int column, std::span<double> out) {
  BlockFile f(path);
  ReadColumn(f, GeometryOf(ReadHeader(f, w), skipFirst), first, column, out);
}

void ReadColumn(const BlockFile& f, const RecordGeometry& g, int64_t first, int column, std::span<double> out) {
  const int cols[1] = {column};
  const std::span<double> outs[1] = {out};
  ReadColumns(f, g, first, cols, outs);
}

void ReadColumns(const BlockFile& f, const RecordGeometry& g, int64_t first, std::span<const int> columns,
                 std::span<const std::span<double>> outs) {
  if (first < 0) first = 0;
  size_t rows = 0;
  // The row count follows the longest output; shorter outputs are filled only up to their own
  // length.
  for (const auto& o : outs) rows = std::max(rows, o.size());
  const int64_t recLen = g.RecordLen();
  // Column -1 is the time; the value columns run from 0 to ValueCount - 2.
  for (int c : columns)
    if (c < -1 || c >= g.valueCount - 1)
      throw FileError(f.Path(), "Column " + std::to_string(c) + " is outside the record");
  if (rows == 0 || columns.empty()) return;
  // Wide records with the wanted values close together: visit just that
  // span of each record instead of streaming every byte past.
  const auto [lo, hi] = std::minmax_element(columns.begin(), columns.end());
  const int64_t span = (int64_t{*hi} - *lo + 1) * 8;
  // The mapped path is used only for records of at least 4,096 bytes whose wanted span is at most
  // an eighth of the record: with 8,000-byte records, columns 10..99 span 720 bytes, and 5,760 ≤
  // 8,000.
  if (recLen >= 4096 && span * 8 <= recLen) {
    // Touch just those bytes through a mapping: no copy of the records in
    // between and no call per value.
    struct Visit {
      const RecordGeometry* g;
      std::span<const int> columns;
      std::span<const std::span<double>> outs;
      size_t rows;
      int lo;
    } v{&g, columns, outs, rows, *lo};
    // The window runs from the lowest wanted column of the first record to the highest of the
    // last, so len = (rows - 1) * recLen + span.
    const int64_t base = g.RecordStart(first) + g.w + 8 + 8 * int64_t{*lo};
    const int64_t len = (static_cast<int64_t>(rows) - 1) * recLen + span;
    f.VisitMapped(base, len, [](const char* p, void* ctx) {
      const Visit& v = *static_cast<const Visit*>(ctx);
      const int64_t step = v.g->RecordLen();
      for (size_t i = 0; i < v.columns.size(); ++i) {
        const std::span<double> out = v.outs[i];
        const char* q = p + 8 * int64_t{v.columns[i] - v.lo};
        const size_t m = std::min(v.rows, out.size());
        for (size_t r = 0; r < m; ++r) std::memcpy(&out[r], q + static_cast<int64_t>(r) * step, 8);
      }
    }, &v);
    return;
  }
  const int64_t perChunk = RowsPerChunk(recLen);
  // Otherwise whole records stream through one buffer the size of a chunk.
  std::vector<char> scratch(static_cast<size_t>(std::min<int64_t>(perChunk, static_cast<int64_t>(rows)) * recLen));
  f.AdviseSequential(g.RecordStart(first), static_cast<int64_t>(rows) * recLen);
  for (size_t r0 = 0; r0 < rows; r0 += static_cast<size_t>(perChunk)) {
    const size_t n = std::min(static_cast<size_t>(perChunk), rows - r0);
    f.ReadAt(g.RecordStart(first + static_cast<int64_t>(r0)), scratch.data(), n * static_cast<size_t>(recLen));
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::span<double> out = outs[i];
      // An output shorter than the rows read so far takes nothing from this chunk.
      const size_t m = out.size() > r0 ? std::min(n, out.size() - r0) : 0;
      const char* p = scratch.data() + g.w + 8 + 8 * static_cast<int64_t>(columns[i]);
      for (size_t k = 0; k < m; ++k) std::memcpy(&out[r0 + k], p + k * static_cast<size_t>(recLen), 8);
    }
  }
}

// Reads the same columns over a FileMapping, always through the mapped window and without the
// record-width test.
void ReadColumns(const FileMapping& map, const RecordGeometry& g, int64_t first, std::span<const int> columns,
                 std::span<const std::span<double>> outs) {
  if (first < 0) first = 0;
  size_t rows = 0;
  for (const auto& o : outs) rows = std::max(rows, o.size());
  for (int c : columns)
    if (c < -1 || c >= g.valueCount - 1)
      throw FileError(map.Path(), "Column " + std::to_string(c) + " is outside the record");
  if (rows == 0 || columns.empty()) return;
  const int64_t recLen = g.RecordLen();
  const auto [lo, hi] = std::minmax_element(columns.begin(), columns.end());
  struct Visit {
    int64_t step;
    std::span<const int> columns;
    std::span<const std::span<double>> outs;
    size_t rows;
    int lo;
  } v{recLen, columns, outs, rows, *lo};
  const int64_t base = g.RecordStart(first) + g.w + 8 + 8 * int64_t{*lo};
  const int64_t len = (static_cast<int64_t>(rows) - 1) * recLen + (int64_t{*hi} - *lo + 1) * 8;
  map.Visit(base, len, [](const char* p, void* ctx) {
    const Visit& v = *static_cast<const Visit*>(ctx);
    const size_t n = v.columns.size();
    // Record by record: each record's wanted values share a few cache
    // lines; a few records ahead are fetched while this one is copied.
    constexpr size_t kAhead = 8;
    for (size_t r = 0; r < v.rows; ++r) {
      const char* row = p + static_cast<int64_t>(r) * v.step;
      if (r + kAhead < v.rows) {
        const char* ahead = row + static_cast<int64_t>(kAhead) * v.step;
        // Only the first and last listed columns of the record kAhead rows ahead are prefetched.
        __builtin_prefetch(ahead + 8 * int64_t{v.columns[0] - v.lo});
        __builtin_prefetch(ahead + 8 * int64_t{v.columns[n - 1] - v.lo});
      }
      for (size_t i = 0; i < n; ++i)
        if (r < v.outs[i].size()) std::memcpy(&v.outs[i][r], row + 8 * int64_t{v.columns[i] - v.lo}, 8);
    }
  }, &v);
}

double ReadRecordTime(const std::string& path, int w, int64_t r, double& step) {
  BlockFile f(path);
  const RecordGeometry g = GeometryOf(ReadHeader(f, w), false);
  // The geometry here ignores skipFirst, and record 0 has no predecessor: r is raised to 1, so
  // step becomes the gap between records 0 and 1.
  if (r < 1) r = 1;
  const double prev = f.ReadDouble(g.RecordStart(r - 1) + g.w);
  const double t = f.ReadDouble(g.RecordStart(r) + g.w);
  step = t - prev;
  return t;
}

void ColumnRanges(const Re2Array& values, ReArray& mins, ReArray& tops) {
  // The running limits live in the results themselves: no second pair of
  // arrays per column.
  const size_t cols = values.Cols();
  // Both arrays start at the seeds, so a block with no rows leaves each column at the seeds before
  // padding.
  mins.assign(cols, kLimitMinSeed);
  tops.assign(cols, kLimitMaxSeed);
  double* mn = mins.data();
  double* mx = tops.data();
  for (size_t r = 0; r < values.Rows(); ++r) {
    const double* v = values.Row(r).data();
    for (size_t c = 0; c < cols; ++c) {
      mn[c] = v[c] < mn[c] ? v[c] : mn[c];
      mx[c] = v[c] > mx[c] ? v[c] : mx[c];
    }
  }
  for (size_t c = 0; c < cols; ++c) tops[c] = PaddedMax(mx[c], mn[c]);
}

int64_t KeyColumnTotal(const IntArray& indexTable, int32_t keyCount, int32_t indexLen) {
  if (keyCount <= 0) return 0;
  // m is the number of integers per key; fewer than 5 give -1. Entries 2..5 of each key are two
  // inclusive ranges whose product is the columns the key claims, so ranges 1..3 and 1..4 claim
  // 12.
  const int32_t m = indexLen / keyCount;
  if (m < 5) return -1;
  constexpr int64_t kMaxTotal = std::numeric_limits<int64_t>::max();
  int64_t total = 0;
  for (int32_t n = 0; n < keyCount; ++n) {
    const size_t b = static_cast<size_t>(n) * m;
    const int64_t di = int64_t{indexTable[b + 3]} - indexTable[b + 2] + 1;
    const int64_t dk = int64_t{indexTable[b + 5]} - indexTable[b + 4] + 1;
    // An empty or reversed range adds nothing.
    if (di <= 0 || dk <= 0) continue;
    // Ranges of a crafted header can exceed any record: saturate instead of
    // overflowing, so that the caller's size check still refuses them.
    if (di > kMaxTotal / dk || di * dk > kMaxTotal - total) return kMaxTotal;
    total += di * dk;
  }
  return total;
}

void CheckKeyIndex(const std::string& path, const IntArray& indexTable, int32_t keyCount, int32_t indexLen,
                   int32_t valueCount) {
  if (keyCount <= 0) return;
  const int32_t m = indexLen / keyCount;
  // The table must hold keyCount * m entries past slot 0 before KeyColumnTotal indexes into it.
  if (static_cast<int64_t>(indexTable.size()) < int64_t{keyCount} * m + 1)
    throw FileError(path, "Invalid Selvar header: the key index table is shorter than its length");
  const int64_t total = KeyColumnTotal(indexTable, keyCount, indexLen);
  if (total < 0)
    throw FileError(path, "Invalid Selvar header: the key index table has " + std::to_string(m) +
                              " integers per key and so no index ranges");
  // The room leaves out the time column: a ValueCount of 51 admits keys that total at most 50
  // columns.
  const int64_t room = int64_t{valueCount} - 1;
  if (total > room)
    throw FileError(path, "Invalid Selvar header: the keys describe " + std::to_string(total) +
                              " columns but a record holds " + std::to_string(room));
}

}  // namespace trendix
