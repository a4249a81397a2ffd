#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace trendix {

// The one way the program writes a file. Bytes go to a temporary file beside
// the target; Commit() renames it over the target. Until then the target is
// untouched, and a write that fails or is abandoned (an exception, Cancel,
// the object going out of scope) removes the temporary file. A target that is
// a symbolic link is written through to the file it points at; the link
// stays. A target that exists but is not a regular file (a FIFO, a device, a
// folder) is refused. Every failure throws FileError naming the target.
class CheckedFile {
 public:
  // Sync::Yes also flushes the data and the folder to the disk before and
  // after the rename: for settings and projects, where a power cut must not
  // leave an empty file. Tables leave that to the system.
  enum class Sync { No, Yes };

  explicit CheckedFile(const std::string& target, Sync sync = Sync::No);
  ~CheckedFile();
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  void Write(const void* data, size_t n);
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  // Writes what is buffered, then replaces the target.
  void Commit();
  // Drops what was written; the target stays as it was.
  void Discard();

  const std::string& Target() const { return target_; }

 private:
  void Flush();
  [[noreturn]] void Fail(const std::string& what);

  std::string target_;    // the name the user gave
  std::string real_;      // the file that is replaced (a link's target)
  std::string temp_;
  int fd_ = -1;
  Sync sync_;
  std::string buf_;
};

// Writes a whole file through CheckedFile.
void WriteFileChecked(const std::string& target, std::string_view bytes,
                      CheckedFile::Sync sync = CheckedFile::Sync::No);

}  // namespace trendix
