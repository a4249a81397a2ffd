#include "core/util/CheckedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/results/ErrorCodes.h"

namespace trendix {

namespace {

constexpr size_t kBufferBytes = 1u << 20;

mode_t DefaultMode() {
  static mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string SystemError() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

CheckedFile::CheckedFile(const std::string& target, Sync sync) : target_(target), real_(target), sync_(sync) {
  DefaultMode();  // read the umask once, before any thread could race on it
  mode_t mode = DefaultMode();
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const auto resolved = std::filesystem::weakly_canonical(target, ec);
    if (ec) throw FileError(target_, "Cannot create file: " + ec.message());
    real_ = resolved.string();
  }
  if (::stat(real_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) throw FileError(target_, "Cannot create file: not a regular file");
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw FileError(target_, "Cannot create file: " + SystemError());
  }
  const std::string folder = FolderOf(real_);
  const std::string name = real_.substr(real_.rfind('/') == std::string::npos ? 0 : real_.rfind('/') + 1);
  std::string pattern = folder + "/." + name + ".tmp-XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) throw FileError(target_, "Cannot create file: " + SystemError());
  temp_ = pattern;
  ::fchmod(fd_, mode);
  buf_.reserve(kBufferBytes);
}

CheckedFile::~CheckedFile() { Discard(); }

void CheckedFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  buf_.clear();
}

void CheckedFile::Fail(const std::string& what) {
  const std::string text = what + SystemError();
  Discard();
  throw FileError(target_, text);
}

void CheckedFile::Write(const void* data, size_t n) {
  if (fd_ < 0) throw FileError(target_, "Write error: the file is closed");
  if (buf_.size() + n > kBufferBytes) Flush();
  if (n >= kBufferBytes) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        Fail("Write error: ");
      }
      p += w;
      n -= static_cast<size_t>(w);
    }
    return;
  }
  buf_.append(static_cast<const char*>(data), n);
}

void CheckedFile::Flush() {
  const char* p = buf_.data();
  size_t n = buf_.size();
  while (n > 0) {
    const ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail("Write error: ");
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  buf_.clear();
}

void CheckedFile::Commit() {
  if (fd_ < 0) throw FileError(target_, "Write error: the file is closed");
  Flush();
  if (sync_ == Sync::Yes && ::fsync(fd_) != 0) Fail("Write error: ");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("Write error: ");
  if (::rename(temp_.c_str(), real_.c_str()) != 0) Fail("Cannot write file: ");
  temp_.clear();
  if (sync_ == Sync::Yes) {
    const int dir = ::open(FolderOf(real_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
}

void WriteFileChecked(const std::string& target, std::string_view bytes, CheckedFile::Sync sync) {
  CheckedFile f(target, sync);
  f.Write(bytes);
  f.Commit();
}

}  // namespace trendix
