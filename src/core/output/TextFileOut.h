#pragma once
#include <string>

#include "core/util/CheckedFile.h"

namespace trendix {

// A file written through one large buffer on the checked writer: callers
// append to Buffer() and call MaybeFlush() now and then; Close() writes the
// rest and puts the file in place. Destroyed without Close() (an exception,
// Cancel), it leaves the target as it was. Every failure throws FileError
// with the system's message and the path.
class TextFileOut {
 public:
  explicit TextFileOut(const std::string& path, CheckedFile::Sync sync = CheckedFile::Sync::No);
  TextFileOut(const TextFileOut&) = delete;
  TextFileOut& operator=(const TextFileOut&) = delete;

  std::string& Buffer() { return buf_; }
  // Writes the buffer when it has grown past the flush size.
  void MaybeFlush() {
    if (buf_.size() >= kFlushBytes) Flush();
  }
  void Flush();
  void Close();

 private:
  static constexpr size_t kFlushBytes = 4u << 20;
  CheckedFile file_;
  std::string buf_;
};

}  // namespace trendix
