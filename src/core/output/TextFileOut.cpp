/*
 * Batches appended text into large writes on the checked file.
 */
#include "core/output/TextFileOut.h"

namespace trendix {

TextFileOut::TextFileOut(const std::string& path, CheckedFile::Sync sync) : file_(path, sync) {
  buf_.reserve(kFlushBytes + 65536);
}

void TextFileOut::Flush() {
  if (buf_.empty()) return;
  file_.Write(buf_);
  buf_.clear();
}

void TextFileOut::Close() {
  // Buffered bytes must be written before the commit.
  Flush();
  file_.Commit();
}

}  // namespace trendix
