/*
 * Writes a file so that its target is replaced only by a complete copy. The bytes go to an unnamed
 * O_TMPFILE file when /proc/self/fd is usable, otherwise to a hidden ".name.tmp-XXXXXX" file
 * beside the target. Writes are buffered up to 1 MiB. Commit flushes, optionally fsyncs, gives an
 * unnamed file a name by link or copy, and renames it over the target. Discard or the destructor
 * drops an uncommitted file. Temporary names are kept in a fixed slot table, and a SIGINT, SIGTERM
 * or SIGHUP handler unlinks them before passing the signal on. The Scratch constructor uses the
 * same path but can never be committed.
 */
#include "core/util/CheckedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

#include "core/results/ErrorCodes.h"

namespace trendix {

namespace {

// Writes of at least this size bypass the buffer.
constexpr size_t kBufferBytes = 1u << 20;

mode_t DefaultMode() {
  static mode_t mode = [] {
    // umask can only be read by setting it, so it is put back at once. The value is computed once,
    // and later umask changes are not seen.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // For example, umask 022 gives 0644.
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string SystemError() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  // "a/b" gives "a", "/b" gives "/", and "b" gives ".".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::atomic<bool> gUnnamedAllowed{true};
std::atomic<bool> gLinksRefused{false};

// An unnamed file can only be linked by its /proc name.
bool ProcFdUsable() {
  // Checked once per process. The runtime switch is read on every call.
  static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
  return usable && gUnnamedAllowed.load();
}

// ------------------------------------------------------------------------
// Names of temporary files that exist right now. A handler for SIGINT,
// SIGTERM and SIGHUP removes them and then lets the signal do what it did
// before. Slots are fixed so that the handler touches no allocator.

constexpr int kSlots = 64;
// Longer paths are not registered.
constexpr size_t kPathBytes = 4096;
// kBusy marks a slot being filled or released, so the handler skips it. The handler unlinks only
// kArmed slots.
enum SlotState : int { kFree = 0, kBusy = 1, kArmed = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kPathBytes];
};
Slot gSlots[kSlots];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[3];

void RemoveRegistered(int sig) {
  // unlink and atomic loads are usable inside a signal handler, and no memory is allocated here.
  for (Slot& s : gSlots)
    if (s.state.load(std::memory_order_acquire) == kArmed) ::unlink(s.path);
  int i = 0;
  while (kSignals[i] != sig) ++i;
  const struct sigaction& prev = gPrevious[i];
  // A plain custom handler is called directly.
  if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
    prev.sa_handler(sig);
    return;
  }
  // The default action (ends the process) or a handler that wants the
  // signal's details: hand the signal on with the old disposition.
  ::sigaction(sig, &prev, nullptr);
  ::raise(sig);
}

void InstallHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < 3; ++i) {
      struct sigaction now {};
      ::sigaction(kSignals[i], nullptr, &now);
      gPrevious[i] = now;
      // A signal that was ignored keeps being ignored.
      if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;  // stays ignored
      struct sigaction sa {};
      sa.sa_handler = RemoveRegistered;
      sigemptyset(&sa.sa_mask);
      ::sigaction(kSignals[i], &sa, nullptr);
    }
  });
}

int Register(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  InstallHandlers();
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    // The compare-exchange claims a free slot without a lock.
    if (!gSlots[i].state.compare_exchange_strong(expected, kBusy)) continue;
    // The path, with its terminating NUL, is complete before the release store arms the slot.
    std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
    gSlots[i].state.store(kArmed, std::memory_order_release);
    return i;
  }
  return -1;  // all slots taken: the file is still removed on every ordinary path
}

void Unregister(int& slot) {
  // A negative slot is a no-op. Setting it to -1 makes repeated calls harmless.
  if (slot < 0) return;
  gSlots[slot].state.store(kBusy, std::memory_order_release);
  gSlots[slot].state.store(kFree, std::memory_order_release);
  slot = -1;
}

std::string RandomSuffix() {
  static std::mutex m;
  // One generator shared by all threads, guarded by the mutex.
  static std::mt19937_64 gen{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::lock_guard lock(m);
  std::string s(8, 'x');
  // Eight characters from 62.
  for (char& c : s) c = kChars[gen() % (sizeof kChars - 1)];
  return s;
}

}  // namespace

void UseUnnamedFiles(bool on) { gUnnamedAllowed = on; }
void RefuseLinksForTesting(bool on) { gLinksRefused = on; }

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int RegisteredTemporaryFiles() {
  int n = 0;
  for (const Slot& s : gSlots) n += s.state.load() == kArmed;
  return n;
}

CheckedFile::CheckedFile(const std::string& target, Sync sync) : target_(target), real_(target), sync_(sync) {
  mode_t mode = DefaultMode();
  struct stat st {};
  // A symbolic link is resolved so the rename replaces the file it points to and the link itself
  // stays.
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const auto resolved = std::filesystem::weakly_canonical(target, ec);
    if (ec) throw FileError(target_, "Cannot create file: " + ec.message());
    real_ = resolved.string();
  }
  if (::stat(real_.c_str(), &st) == 0) {
    // An existing target must be a regular file, and its permission bits carry over. A missing one
    // gets the default mode.
    if (!S_ISREG(st.st_mode)) throw FileError(target_, "Cannot create file: not a regular file");
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw FileError(target_, "Cannot create file: " + SystemError());
  }
  const std::string folder = FolderOf(real_);
  // Read and write: should the link fail, the bytes are copied out.
  if (ProcFdUsable()) fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd_ >= 0) {
    unnamed_ = true;
  } else {
    std::string pattern = folder + "/." + NameOf(real_) + ".tmp-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw FileError(target_, "Cannot create file: " + SystemError());
    temp_ = pattern;
    slot_ = Register(temp_);
  }
  ::fchmod(fd_, mode);
  buf_.reserve(kBufferBytes);
}

CheckedFile::CheckedFile(Scratch, const std::string& folder, const std::string& label)
    : target_(label), sync_(Sync::No), scratch_(true) {
  if (ProcFdUsable()) fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    std::string pattern = folder + "/.trendix-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw FileError(label, "Cannot create a scratch file in " + folder + ": " + SystemError());
    // The open descriptor can still be reached through its /proc path, so the name is removed at
    // once.
    if (ProcFdUsable()) {
      ::unlink(pattern.c_str());  // open, it needs no name
    } else {
      temp_ = pattern;
      slot_ = Register(temp_);
    }
  }
  buf_.reserve(kBufferBytes);
}

// After Commit fd_ is -1 and temp_ is empty, so this removes nothing.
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
  Unregister(slot_);
  buf_.clear();
}

void CheckedFile::Fail(const std::string& what) {
  // errno is read before Discard, whose close and unlink could change it.
  const std::string text = what + SystemError();
  Discard();
  throw FileError(target_, text);
}

void CheckedFile::Write(const void* data, size_t n) {
  if (fd_ < 0) throw FileError(target_, "Write error: the file is closed");
  // Flushes first, so a direct large write stays after the buffered bytes.
  if (buf_.size() + n > kBufferBytes) Flush();
  if (n >= kBufferBytes) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        // A write interrupted by a signal is retried.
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
  // write may take only part of the buffer, so the loop continues until all is written.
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

// Gives the unnamed file a hidden name beside the target (registered like
// any temporary name), so that one rename can replace the target.
void CheckedFile::LinkIntoPlace() {
  const std::string from = DescriptorPath(fd_);
  const std::string stem = FolderOf(real_) + "/." + NameOf(real_) + ".tmp-";
  // Up to 100 random names, retried only when the name exists. Any other error, or the test
  // switch, falls back to copying.
  for (int attempt = 0; attempt < 100 && !gLinksRefused; ++attempt) {
    const std::string name = stem + RandomSuffix();
    // Registered before linkat, so a signal right after the link still removes the name.
    slot_ = Register(name);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = name;
      return;
    }
    const int err = errno;
    Unregister(slot_);
    if (err != EEXIST) break;
  }
  CopyToNamedFile();
}

// A file system that made the unnamed file but will not link it: the bytes
// move to a registered temporary name beside the target instead.
void CheckedFile::CopyToNamedFile() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("Cannot write file: ");
  std::string pattern = FolderOf(real_) + "/." + NameOf(real_) + ".tmp-XXXXXX";
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named < 0) Fail("Cannot write file: ");
  temp_ = pattern;
  slot_ = Register(temp_);
  ::fchmod(named, st.st_mode & 07777);
  std::vector<char> buf(kBufferBytes);
  off_t at = 0;
  for (;;) {
    // pread from offset 0 reads everything written, whatever the descriptor's position.
    const ssize_t n = ::pread(fd_, buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(named);
      Fail("Write error: ");
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(named, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        ::close(named);
        Fail("Write error: ");
      }
      done += w;
    }
    at += n;
  }
  if (sync_ == Sync::Yes && ::fsync(named) != 0) {
    ::close(named);
    Fail("Write error: ");
  }
  ::close(fd_);
  fd_ = named;
}

void CheckedFile::Commit() {
  // A scratch file has no target to replace.
  if (fd_ < 0 || scratch_) throw FileError(target_, "Write error: the file is closed");
  Flush();
  if (sync_ == Sync::Yes && ::fsync(fd_) != 0) Fail("Write error: ");
  if (unnamed_) LinkIntoPlace();
  const int fd = fd_;
  // Cleared before close, so the Discard inside Fail cannot close it twice.
  fd_ = -1;
  if (::close(fd) != 0) Fail("Write error: ");
  // On failure the temporary file is unlinked and the target is left as it was.
  if (::rename(temp_.c_str(), real_.c_str()) != 0) Fail("Cannot write file: ");
  temp_.clear();
  Unregister(slot_);
  if (sync_ == Sync::Yes) {
    // Syncing the folder makes the rename durable. Errors here are ignored.
    const int dir = ::open(FolderOf(real_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
}

void CheckedFile::Finish() {
  if (fd_ < 0) throw FileError(target_, "Write error: the file is closed");
  // Flushes without committing, so the bytes can be read through ScratchPath.
  Flush();
}

// An unnamed file is reached through its /proc descriptor path.
std::string CheckedFile::ScratchPath() const { return temp_.empty() ? DescriptorPath(fd_) : temp_; }

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // Device and inode must match. A path that cannot be stat-ed gives false.
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void WriteFileChecked(const std::string& target, std::string_view bytes, CheckedFile::Sync sync) {
  CheckedFile f(target, sync);
  f.Write(bytes);
  // If Write or Commit throws, the destructor discards the temporary file and the target stays
  // unchanged.
  f.Commit();
}

}  // namespace trendix
