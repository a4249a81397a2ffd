/*
 * Builds a Selvar file from a SelvarContent. The header (four counts, the key index groups, the
 * padded key texts and the title) is first assembled as byte strings. Those strings are then
 * framed for the chosen layout: raw binary, unformatted records wrapped in length markers of width
 * w, or the old segmented blocks of 128 bytes. Records come one at a time from the content's fill
 * callback into one reused buffer, so the whole file is never held in memory. Out decides whether
 * bytes go through a CheckedFile committed in Close or are appended to an existing file.
 */
#include "core/results/SelvarWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

#include "core/results/ErrorCodes.h"
#include "core/util/CheckedFile.h"

namespace trendix {

namespace {

constexpr int kTitleLen = 78;

// Appends the four bytes of v in host byte order, with no conversion.
void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

// Cuts text to len bytes or pads it with blanks; "abc" with len 5 gives "abc  ".
std::string Padded(const std::string& text, size_t len) {
  std::string s = text.substr(0, len);
  s.resize(len, ' ');
  return s;
}

// Writes a new file through the checked writer; appending records to a file
// that a reader may be following (a growing run) writes in place.
class Out {
 public:
  // A new file goes through CheckedFile and is finished by Commit in Close; append opens with
  // ios::app, so every write lands at the file's current end.
  Out(const std::string& path, bool append) : path_(path) {
    if (!append) {
      checked_.emplace(path);
      return;
    }
    f_.open(path, std::ios::binary | std::ios::app);
    if (!f_) throw FileError(path, "Cannot create file");
  }
  void Write(const std::string& s) { Write(s.data(), s.size()); }
  void Write(const void* p, size_t n) {
    if (checked_) return checked_->Write(p, n);
    f_.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
    if (!f_) throw FileError(path_, "Write error");
  }
  void Byte(unsigned char b) { Write(&b, 1); }
  void Close() {
    if (checked_) return checked_->Commit();
    f_.close();
    if (!f_) throw FileError(path_, "Write error");
  }

 private:
  std::string path_;
  std::optional<CheckedFile> checked_;
  std::ofstream f_;
};

void Marker(Out& out, int w, int64_t length) {
  // Marker contents are never interpreted by readers; write the record length
  // the way a sequential unformatted writer does, cut to the marker width.
  unsigned char m[8] = {};
  // Copies the first min(8, w) bytes of the 8-byte length; the rest of m stays zero.
  std::memcpy(m, &length, std::min<size_t>(8, static_cast<size_t>(w)));
  out.Write(m, static_cast<size_t>(w));
}

void UnformattedRecord(Out& out, int w, const std::string& payload) {
  Marker(out, w, static_cast<int64_t>(payload.size()));
  out.Write(payload);
  Marker(out, w, static_cast<int64_t>(payload.size()));
}

// Header records 2 and 3 of the old segmented layout: full blocks of 128
// bytes framed by 0x81, then the rest framed by its length.
void SegmentedHeaderRecord(Out& out, const std::string& payload) {
  size_t pos = 0;
  // A 300-byte payload gives two framed 128-byte blocks, then the remaining 44 bytes framed by the
  // byte 44; the rest is always under 128, so it fits in one byte.
  while (payload.size() - pos >= 128) {
    out.Byte(0x81);
    out.Write(payload.data() + pos, 128);
    out.Byte(0x81);
    pos += 128;
  }
  const size_t rest = payload.size() - pos;
  // Unlike a data record, a header payload that is a multiple of 128 gets no empty closing block.
  if (rest > 0) {
    out.Byte(static_cast<unsigned char>(rest));
    out.Write(payload.data() + pos, rest);
    out.Byte(static_cast<unsigned char>(rest));
  }
}

// A data record of the old segmented layout, its leading length byte
// included; an exact multiple of 128 bytes ends in an empty closing block.
void SegmentedDataRecord(Out& out, const char* data, size_t n) {
  size_t pos = 0;
  while (n - pos >= 128) {
    out.Byte(0x81);
    out.Write(data + pos, 128);
    out.Byte(0x81);
    pos += 128;
  }
  const size_t rest = n - pos;
  // Written even when rest is 0, which produces the empty closing block.
  out.Byte(static_cast<unsigned char>(rest));
  out.Write(data + pos, rest);
  out.Byte(static_cast<unsigned char>(rest));
}

}  // namespace

int32_t SelvarContent::ValueCount() const {
  // By default this is one time slot plus each key's size; keys of sizes 3 and 4 give 8.
  if (valueCount > 0) return valueCount;
  int64_t n = 1;
  for (const auto& k : keys) n += k.Size();
  return static_cast<int32_t>(n);
}

std::string BinaryHeaderBytes(int32_t valueCount, int32_t keyCount, const IntArray& indexTable1Based,
                              const std::string& keyTextBytes, const std::string& titleBytes) {
  std::string s;
  // Element 0 of the 1-based table is not written, so IndexLen is the size minus one.
  const int32_t indexLen = static_cast<int32_t>(indexTable1Based.size()) - 1;
  PutInt(s, valueCount);
  PutInt(s, keyCount);
  PutInt(s, indexLen);
  PutInt(s, static_cast<int32_t>(titleBytes.size()));
  for (int32_t i = 1; i <= indexLen; ++i) PutInt(s, indexTable1Based[static_cast<size_t>(i)]);
  s += keyTextBytes;
  s += titleBytes;
  return s;
}

void WriteSelvar(const std::string& path, const SelvarContent& c, const WriteOptions& o) {
  const int32_t vc = c.ValueCount();
  const int32_t keyCount = static_cast<int32_t>(c.keys.size());
  const int m = c.intsPerKey;
  // Since IndexLen is keyCount * m, a reader dividing IndexLen by KeyCount gets m back and picks
  // the same text length.
  const size_t textLen = m == 9 ? 60 : 40;
  std::string ints, index, texts;
  PutInt(ints, vc);
  PutInt(ints, keyCount);
  PutInt(ints, keyCount * m);
  PutInt(ints, kTitleLen);
  for (size_t n = 0; n < c.keys.size(); ++n) {
    const KeySpec& k = c.keys[n];
    // The first m entries are written: the 1-based key number, the four index bounds, then zeros.
    const int32_t group[9] = {static_cast<int32_t>(n + 1), k.i1, k.i2, k.k1, k.k2, 0, 0, 0, 0};
    for (int j = 0; j < m; ++j) PutInt(index, group[j]);
    texts += Padded(k.text, textLen);
  }
  const std::string title = Padded(c.title, kTitleLen);
  const int w = o.layout == SelvarLayout::Unformatted ? o.markerWidth : 0;

  Out out(path, o.append);
  // With append the header is not written again; only records are added.
  if (!o.append) {
    switch (o.layout) {
      case SelvarLayout::Binary:
        out.Write(ints + index + texts + title);
        break;
      case SelvarLayout::Unformatted:
        UnformattedRecord(out, w, ints);
        UnformattedRecord(out, w, index);
        UnformattedRecord(out, w, texts + title);
        break;
      case SelvarLayout::OldSegmented:
        // The first header record is framed by 0x10 because the four counts take 16 bytes.
        out.Byte(0x4B);
        out.Byte(0x10);
        out.Write(ints);
        out.Byte(0x10);
        SegmentedHeaderRecord(out, index);
        SegmentedHeaderRecord(out, texts + title);
        break;
    }
  }
  std::vector<double> rec(static_cast<size_t>(vc), 0.0);
  for (int64_t r = 0; r < c.records; ++r) {
    // Zeroing the buffer means columns that fill leaves untouched are written as 0; without fill
    // every record is all zeros.
    std::fill(rec.begin(), rec.end(), 0.0);
    if (c.fill) c.fill(r, rec.data());
    const size_t bytes = rec.size() * 8;
    if (o.layout == SelvarLayout::OldSegmented) {
      SegmentedDataRecord(out, reinterpret_cast<const char*>(rec.data()), bytes);
    } else {
      if (w) Marker(out, w, static_cast<int64_t>(bytes));
      out.Write(rec.data(), bytes);
      if (w) Marker(out, w, static_cast<int64_t>(bytes));
    }
  }
  // The closing 0x82 follows the last record, on append as well.
  if (o.layout == SelvarLayout::OldSegmented) out.Byte(0x82);
  out.Close();
}

}  // namespace trendix
