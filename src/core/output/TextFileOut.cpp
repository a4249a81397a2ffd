#include "core/output/TextFileOut.h"

#include <cerrno>
#include <cstring>

#include "core/results/ErrorCodes.h"

namespace trendix {

TextFileOut::TextFileOut(const std::string& path) : path_(path) {
  f_ = std::fopen(path.c_str(), "wb");
  if (!f_) throw FileError(path, std::string("Cannot create file: ") + std::strerror(errno));
  buf_.reserve(kFlushBytes + 65536);
}

TextFileOut::~TextFileOut() {
  if (f_) std::fclose(f_);
}

void TextFileOut::Flush() {
  if (buf_.empty()) return;
  if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
    throw FileError(path_, std::string("Write error: ") + std::strerror(errno));
  buf_.clear();
}

void TextFileOut::Close() {
  Flush();
  std::FILE* f = f_;
  f_ = nullptr;
  if (std::fclose(f) != 0) throw FileError(path_, std::string("Write error: ") + std::strerror(errno));
}

}  // namespace trendix
