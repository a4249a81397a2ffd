#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace trendix {

// The one checked layer around raw reads of a data file. The file is opened
// read-only for one operation (writers may keep appending meanwhile) and
// closed by the destructor. Every read knows the path and the offset and
// refuses to run past the end: a short read throws FileError naming both.
// What names a file as it was loaded: a later read checks that the name
// still names the same file (device and inode) and that it was not cut
// shorter. A file that only grew, as a running simulation's does, is the
// same file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t size = 0;
  bool known = false;
};

// Throws FileError "... changed while reading ..." naming the path when it
// no longer names the file of `id` (replaced, removed or cut shorter).
void CheckSameFile(const std::string& path, const FileIdentity& id);

class BlockFile {
 public:
  explicit BlockFile(const std::string& path);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  const std::string& Path() const { return path_; }
  // Size at open time; a growing file is re-measured by SizeNow().
  int64_t Size() const { return size_; }
  int64_t SizeNow() const;
  // Device, inode and size at open time.
  FileIdentity Identity() const { return identity_; }

  // Reads exactly n bytes at offset or throws FileError.
  void ReadAt(int64_t offset, void* dst, size_t n) const;
  // Reads up to n bytes at offset; returns the count read (short at the end).
  size_t ReadSome(int64_t offset, void* dst, size_t n) const;
  int32_t ReadInt32(int64_t offset) const;
  double ReadDouble(int64_t offset) const;

  // Hint that the range will be read once, front to back.
  void AdviseSequential(int64_t offset, int64_t len) const;

  // Visits bytes [offset, offset + len) through a read-only mapping, for
  // sparse reads that would otherwise cost one call per value. visit gets
  // the address of byte `offset`; it must not allocate or throw (a page that
  // vanishes because the file was cut meanwhile ends it early and becomes a
  // FileError).
  void VisitMapped(int64_t offset, int64_t len, void (*visit)(const char* base, void* ctx), void* ctx) const;

 private:
  std::string path_;
  int fd_ = -1;
  int64_t size_ = 0;
  FileIdentity identity_;
  friend class FileMapping;
};

// One read-only mapping of bytes [0, length) of an open file, kept for the
// life of a load so that a column read in seek mode costs no map and unmap.
// The mapping stays valid after the BlockFile closes. Reads through it are
// guarded: a page that vanishes because the file was cut meanwhile becomes
// a FileError, not a crash.
class FileMapping {
 public:
  FileMapping(const BlockFile& file, int64_t length);
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  const std::string& Path() const { return path_; }
  int64_t Length() const { return length_; }
  // Visits bytes [offset, offset + len) of the mapping (visit as for
  // BlockFile::VisitMapped). A range outside the mapping throws FileError.
  void Visit(int64_t offset, int64_t len, void (*visit)(const char* base, void* ctx), void* ctx) const;

 private:
  std::string path_;
  const char* base_ = nullptr;
  int64_t length_ = 0;
};

// Examines a file named for reading before anything opens it: a name that
// reaches nothing throws CodedError(kSelvarMissing); one that cannot be
// examined (a symbolic link loop, a name too long, no permission) or is not
// a regular file (a FIFO, a device, a folder) throws CodedError(accessCode)
// with the reason and the name.
void CheckInputFile(const std::string& path, int accessCode);

// The size of a file in bytes (FileError when it cannot be examined).
int64_t FileSizeOf(const std::string& path);

}  // namespace trendix
