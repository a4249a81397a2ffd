#include "results/BlockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "results/ErrorCodes.h"

namespace trendix {

namespace {
std::string OsMessage(int err) { return std::strerror(err); }
}  // namespace

BlockFile::BlockFile(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FileError(path, "Cannot open file (" + OsMessage(errno) + ")");
  struct stat st{};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    ::close(fd_);
    throw FileError(path, "Cannot examine file (" + OsMessage(err) + ")");
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd_);
    throw FileError(path, "Cannot open file (is a directory)");
  }
  size_ = st.st_size;
}

BlockFile::~BlockFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t BlockFile::SizeNow() const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) throw FileError(path_, "Cannot examine file (" + OsMessage(errno) + ")");
  return st.st_size;
}

size_t BlockFile::ReadSome(int64_t offset, void* dst, size_t n) const {
  char* p = static_cast<char*>(dst);
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(path_, "Read error at offset " + std::to_string(offset + static_cast<int64_t>(done)) + " (" +
                                 OsMessage(errno) + ")");
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void BlockFile::ReadAt(int64_t offset, void* dst, size_t n) const {
  if (offset < 0) throw FileError(path_, "Read beyond end of file at offset " + std::to_string(offset));
  if (ReadSome(offset, dst, n) != n)
    throw FileError(path_, "Read beyond end of file at offset " + std::to_string(offset));
}

int32_t BlockFile::ReadInt32(int64_t offset) const {
  int32_t v;
  ReadAt(offset, &v, sizeof v);
  return v;
}

double BlockFile::ReadDouble(int64_t offset) const {
  double v;
  ReadAt(offset, &v, sizeof v);
  return v;
}

void BlockFile::AdviseSequential(int64_t offset, int64_t len) const {
  ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(len), POSIX_FADV_SEQUENTIAL);
}

int64_t FileSizeOf(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) throw FileError(path, "Cannot examine file (" + OsMessage(errno) + ")");
  return st.st_size;
}

}  // namespace trendix
