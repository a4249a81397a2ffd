/*
 * Turns a file of the old segmented layout, whose header records and data records are cut into
 * length-framed pieces, into the binary layout: the four header integers, index table, key texts
 * with title, and data records written back to back without framing. ByteStream reads the input
 * sequentially in 1 MiB blocks and tracks its file offset. ConvertOldFortran checks the header
 * counts against the file size before sizing any buffer. TempBinaryCopy runs the conversion into a
 * scratch file that it holds for its own lifetime.
 */
#include "core/results/OldFortranConverter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"
#include "core/util/CheckedFile.h"

namespace trendix {

namespace {

// Sequential reader of the input in large blocks.
class ByteStream {
 public:
  explicit ByteStream(const BlockFile& f) : f_(f), buf_(1 << 20) {}
  unsigned char Byte() {
    if (pos_ == len_) Fill();
    return static_cast<unsigned char>(buf_[pos_++]);
  }
  void Read(void* dst, size_t n) {
    char* d = static_cast<char*>(dst);
    while (n > 0) {
      if (pos_ == len_) Fill();
      const size_t k = std::min(n, len_ - pos_);
      std::memcpy(d, buf_.data() + pos_, k);
      pos_ += k;
      d += k;
      n -= k;
    }
  }
  void Skip(size_t n) {
    while (n-- > 0) Byte();
  }
  // File position of the next unread byte: the offset past the buffered block minus the bytes
  // still unread, e.g. 1048576 − (1048576 − 10) = 10.
  int64_t Offset() const { return fileOffset_ - static_cast<int64_t>(len_ - pos_); }

 private:
  void Fill() {
    len_ = f_.ReadSome(fileOffset_, buf_.data(), buf_.size());
    pos_ = 0;
    // A zero-byte read means the input ended before the converter found its end byte, so the
    // conversion fails instead of looping.
    if (len_ == 0) throw FileError(f_.Path(), "Read beyond end of file at offset " + std::to_string(fileOffset_));
    fileOffset_ += static_cast<int64_t>(len_);
  }
  const BlockFile& f_;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  int64_t fileOffset_ = 0;
};


// Header records 2 and 3: full 128-byte blocks, then the rest, each framed
// by a leading and a trailing length byte.
void ReadBlocks(ByteStream& in, char* dst, size_t n) {
  // For n = 300: two framed 128-byte blocks fill bytes 0..255, then one framed 44-byte piece fills
  // 256..299.
  for (size_t b = 0; b < n / 128; ++b) {
    in.Byte();
    in.Read(dst + b * 128, 128);
    in.Byte();
  }
  if (n % 128 > 0) {
    in.Byte();
    in.Read(dst + n - n % 128, n % 128);
    in.Byte();
  }
}

}  // namespace

// code is set to 0 and never changed; failures arrive as exceptions, which also skip Commit, so
// Commit runs only after the whole conversion has returned.
void ConvertOldFortran(const std::string& path, int w, const std::string& outName, int& code) {
  code = 0;
  CheckedFile out(outName);
  ConvertOldFortran(path, w, out);
  out.Commit();
}

void ConvertOldFortran(const std::string& path, int w, CheckedFile& out) {
  BlockFile f(path);
  ByteStream in(f);
  const int64_t size = f.Size();
  // The leading w bytes are skipped and not copied; the byte after the four integers is the first
  // record's trailing length.
  in.Skip(static_cast<size_t>(w));
  int32_t ints[4];
  in.Read(ints, sizeof ints);
  in.Byte();
  const int32_t valueCount = ints[0], keyCount = ints[1], indexLen = ints[2], titleLen = ints[3];
  auto bad = [&](const std::string& what) { throw FileError(path, "Invalid Selvar header: " + what); };
  if (keyCount <= 0) bad("KeyCount = " + std::to_string(keyCount));
  if (valueCount <= 0) bad("ValueCount = " + std::to_string(valueCount));
  // The products are formed in 64 bits, so a huge count cannot wrap before it is compared with the
  // file size.
  if (indexLen < 0 || int64_t{indexLen} * 4 > size) bad("index table larger than the file");
  if (titleLen < 0) bad("TitleLen = " + std::to_string(titleLen));
  // Nine integers per key select 60-byte key texts, e.g. keyCount 10 and indexLen 90; integer
  // division also maps 95 to 9.
  const int64_t textLen = indexLen / keyCount == 9 ? 60 : 40;
  const int64_t rec3 = int64_t{keyCount} * textLen + titleLen;
  if (rec3 > size) bad("key list larger than the file");
  if (int64_t{valueCount} * 8 > size) bad("ValueCount = " + std::to_string(valueCount) + " larger than the file");

  out.Write(ints, sizeof ints);
  // One buffer, sized for the larger of the two header records, serves both reads.
  std::vector<char> buf(static_cast<size_t>(std::max<int64_t>(int64_t{indexLen} * 4, rec3)));
  ReadBlocks(in, buf.data(), static_cast<size_t>(indexLen) * 4);
  out.Write(buf.data(), static_cast<size_t>(indexLen) * 4);
  ReadBlocks(in, buf.data(), static_cast<size_t>(rec3));
  out.Write(buf.data(), static_cast<size_t>(rec3));

  const size_t n = static_cast<size_t>(valueCount) * 8;
  std::vector<char> rec(n);
  std::vector<char> pending;  // records are handed to the output in batches
  pending.reserve(1 << 20);
  in.Byte();  // leading length of the first data block
  for (;;) {
    // Inside a data record each full block is followed by its trailing length byte and the next
    // block's leading byte; e.g. valueCount 20 gives n = 160: one 128-byte block, then 32 bytes.
    for (size_t b = 0; b < n / 128; ++b) {
      in.Read(rec.data() + b * 128, 128);
      in.Byte();
      in.Byte();
    }
    in.Read(rec.data() + n - n % 128, n % 128);
    in.Byte();
    pending.insert(pending.end(), rec.begin(), rec.end());
    if (pending.size() >= (1 << 20)) {
      out.Write(pending.data(), pending.size());
      pending.clear();
    }
    // The byte read here is either the next record's leading length or 0x82, which ends the data.
    if (in.Byte() == 0x82) break;
  }
  // Writes the last batch, which is smaller than 1 MiB.
  out.Write(pending.data(), pending.size());
}

TempBinaryCopy::TempBinaryCopy(const std::string& oldLayoutPath, int w) {
  std::filesystem::path dir = std::filesystem::path(oldLayoutPath).parent_path();
  if (dir.empty()) dir = ".";
  // The copy has no name once it is open: an interrupted or killed load
  // leaves nothing behind. A folder the user cannot write to sends it to
  // the system's temporary folder.
  try {
    // The data file's own folder is tried first; a FileError there retries in the system temporary
    // folder.
    copy_ = std::make_unique<CheckedFile>(CheckedFile::Scratch{}, dir.string(), oldLayoutPath);
  } catch (const FileError&) {
    copy_ = std::make_unique<CheckedFile>(CheckedFile::Scratch{}, std::filesystem::temp_directory_path().string(),
                                          oldLayoutPath);
  }
  ConvertOldFortran(oldLayoutPath, w, *copy_);
  copy_->Finish();
  // The path is taken only after Finish, once the whole converted copy has been written.
  path_ = copy_->ScratchPath();
}

TempBinaryCopy::~TempBinaryCopy() = default;

}  // namespace trendix
