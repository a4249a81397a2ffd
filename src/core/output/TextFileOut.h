#pragma once
#include <cstdio>
#include <string>

namespace trendix {

// A text file written through one large buffer: callers append to Buffer()
// and call Flush() now and then; Close() writes the rest. Every failure
// throws FileError with the system's message and the path.
class TextFileOut {
 public:
  explicit TextFileOut(const std::string& path);
  ~TextFileOut();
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
  std::string path_;
  std::FILE* f_ = nullptr;
  std::string buf_;
};

}  // namespace trendix
