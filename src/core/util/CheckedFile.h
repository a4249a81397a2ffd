#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace trendix {

// The one way the program writes a file. Until Commit() the target is
// untouched, and a write that fails or is abandoned (an exception, Cancel,
// the object going out of scope) leaves nothing behind.
//
// Where the file system allows it the bytes go to an unnamed file in the
// target's folder (O_TMPFILE) that Commit() links into place, so that not
// even a killed process leaves a file behind. Elsewhere they go to a hidden
// temporary file beside the target whose name is registered with a SIGINT
// and SIGTERM handler that removes it before the process ends. Commit()
// renames the finished file over the target in one step.
//
// A target that is a symbolic link is written through to the file it points
// at; the link stays. A target that exists but is not a regular file (a
// FIFO, a device, a folder) is refused. Every failure throws FileError with
// the system's reason, naming the target (never the temporary file).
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

  // A scratch file that never gets a name in the file system once it is
  // open: created unnamed in `folder` (or, where that is impossible, named
  // and unlinked at once; without /proc it keeps a registered name).
  // Failures name `label`, the user's file the scratch copy is made of.
  // Finish() writes what is buffered; ScratchPath() opens it again for
  // reading; the data goes when the object does.
  struct Scratch {};
  CheckedFile(Scratch, const std::string& folder, const std::string& label);

  void Write(const void* data, size_t n);
  void Write(std::string_view s) { Write(s.data(), s.size()); }
  // Writes what is buffered, then replaces the target.
  void Commit();
  // Drops what was written; the target stays as it was.
  void Discard();
  // Scratch files: writes what is buffered; the file stays open.
  void Finish();
  std::string ScratchPath() const;

  const std::string& Target() const { return target_; }

 private:
  void Flush();
  [[noreturn]] void Fail(const std::string& what);
  void LinkIntoPlace();
  void CopyToNamedFile();

  std::string target_;    // the name the user gave
  std::string real_;      // the file that is replaced (a link's target)
  std::string temp_;      // a named temporary file, registered for signals
  int fd_ = -1;
  int slot_ = -1;         // temp_'s place in the signal handler's registry
  bool unnamed_ = false;  // fd_ is an O_TMPFILE file, linked on Commit()
  bool scratch_ = false;
  Sync sync_;
  std::string buf_;
};

// Both names reach one existing file (same device and inode): the same path
// spelled differently, a symbolic link or a hard link.
bool SameFile(const std::string& a, const std::string& b);

// Writes a whole file through CheckedFile.
void WriteFileChecked(const std::string& target, std::string_view bytes,
                      CheckedFile::Sync sync = CheckedFile::Sync::No);

// The path under which an open descriptor can be opened again by name
// ("/proc/self/fd/N"), for readers that take a path.
std::string DescriptorPath(int fd);

// Tests turn unnamed files off to exercise the named fallback.
void UseUnnamedFiles(bool on);
// Tests make every link of an unnamed file fail, as some file systems do.
void RefuseLinksForTesting(bool on);

// Names of temporary files currently registered for removal on SIGINT and
// SIGTERM (for tests).
int RegisteredTemporaryFiles();

}  // namespace trendix
