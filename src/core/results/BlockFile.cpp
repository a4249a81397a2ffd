/*
 * Wraps a read-only descriptor of a data file for positioned reads that report the path and offset
 * through FileError, and for reads through read-only mappings. A mapped visit runs in
 * GuardedVisit. There a SIGBUS handler, installed once per process, jumps back to the visiting
 * thread when a page of a cut file vanishes, so the visit ends in a FileError instead of a crash.
 * Name-based checks compare a file with the identity recorded at open, and vet input names before
 * anything opens them.
 */
#include "core/results/BlockFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/results/ErrorCodes.h"

namespace trendix {

namespace {

std::string OsMessage(int err) { return std::strerror(err); }

const char* NotRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

// A mapped page whose file was cut raises SIGBUS; while a thread visits a
// mapping, the handler jumps back to it instead of ending the program.
thread_local sigjmp_buf* tActiveMapping = nullptr;
// Filled when the handler is installed, so a SIGBUS outside any guarded visit goes to whatever
// handled it before.
struct sigaction gPreviousBusAction {};

// The thread-local jump target is set only while this thread runs a guarded visit, so the jump
// lands in that thread's own GuardedVisit frame.
void OnBusError(int sig, siginfo_t* info, void* uctx) {
  if (tActiveMapping) siglongjmp(*tActiveMapping, 1);
  // Not ours: behave as before the handler was installed.
  if (gPreviousBusAction.sa_flags & SA_SIGINFO) {
    if (gPreviousBusAction.sa_sigaction) gPreviousBusAction.sa_sigaction(sig, info, uctx);
    return;
  }
  if (gPreviousBusAction.sa_handler != SIG_DFL && gPreviousBusAction.sa_handler != SIG_IGN) {
    gPreviousBusAction.sa_handler(sig);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void InstallBusHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = OnBusError;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gPreviousBusAction);
  });
}

constexpr const char* kCutWhileRead = "Read beyond end of file: the file was cut while it was read";

// Runs visit(p, ctx) with the bus error of a vanished page turned into a
// false return.
bool GuardedVisit(const char* p, void (*visit)(const char*, void*), void* ctx) {
  InstallBusHandler();
  sigjmp_buf jump;
  bool cut = false;
  // sigsetjmp returns 0 on the call and 1 when the handler jumps back, restoring this point's
  // signal mask.
  if (sigsetjmp(jump, 1) == 0) {
    tActiveMapping = &jump;
    // The jump leaves visit without unwinding, so anything visit would free or release on return
    // is abandoned.
    visit(p, ctx);
  } else {
    cut = true;
  }
  // Cleared on both paths so a later SIGBUS outside a visit does not jump into this finished
  // frame.
  tActiveMapping = nullptr;
  return !cut;
}

}  // namespace

BlockFile::BlockFile(const std::string& path) : path_(path) {
  // O_NONBLOCK: a FIFO named as the file must not block the open; it is
  // refused below with everything else that is not a regular file.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) throw FileError(path, "Cannot open file (" + OsMessage(errno) + ")");
  struct stat st{};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    ::close(fd_);
    throw FileError(path, "Cannot examine file (" + OsMessage(err) + ")");
  }
  // A constructor that throws runs no destructor, so each failure path closes the descriptor
  // itself.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw FileError(path, "Cannot open file (" + std::string(NotRegularReason(st.st_mode)) + ")");
  }
  // Taken from the opened descriptor, so they describe the file opened even if the name is
  // replaced later.
  size_ = st.st_size;
  identity_ = {st.st_dev, st.st_ino, static_cast<int64_t>(st.st_size), true};
}

BlockFile::~BlockFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t BlockFile::SizeNow() const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) throw FileError(path_, "Cannot examine file (" + OsMessage(errno) + ")");
  return st.st_size;
}

// pread may return less than asked, so it loops; EINTR retries and 0 ends the loop. A 100-byte
// file read at offset 96 for 8 bytes returns 4.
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

void BlockFile::VisitMapped(int64_t offset, int64_t len, void (*visit)(const char*, void*), void* ctx) const {
  if (len <= 0) return;
  // Checked against the current size, so bytes a writer appended after open can be visited.
  if (offset < 0 || offset + len > SizeNow())
    throw FileError(path_, "Read beyond end of file at offset " + std::to_string(offset));
  static const int64_t page = ::sysconf(_SC_PAGESIZE);
  // mmap needs a page-aligned offset: with 4096-byte pages, offset 10000 and len 100 give start
  // 8192 and mapLen 1908, and visit gets map + 1808.
  const int64_t start = offset / page * page;
  const size_t mapLen = static_cast<size_t>(offset + len - start);
  void* map = ::mmap(nullptr, mapLen, PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(start));
  if (map == MAP_FAILED) throw FileError(path_, "Cannot map file (" + OsMessage(errno) + ")");
  const bool cut = !GuardedVisit(static_cast<const char*>(map) + (offset - start), visit, ctx);
  ::munmap(map, mapLen);
  if (cut) throw FileError(path_, kCutWhileRead);
}

// Looks the name up again with stat; an unknown identity skips the check and growth passes, while
// a file loaded at 1000 bytes that is now 800 throws "800 of 1000 bytes".
void CheckSameFile(const std::string& path, const FileIdentity& id) {
  if (!id.known) return;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0)
    throw FileError(path, "The file changed while reading: it is gone (" + OsMessage(errno) + ")");
  if (st.st_dev != id.device || st.st_ino != id.inode)
    throw FileError(path, "The file changed while reading: another file has replaced it since it was loaded");
  if (static_cast<int64_t>(st.st_size) < id.size)
    throw FileError(path, "The file changed while reading: it is shorter than when it was loaded (" +
                              std::to_string(st.st_size) + " of " + std::to_string(id.size) + " bytes)");
}

// Mapping from offset 0 needs no page rounding; a length of 0 or less leaves base_ null, so Visit
// of any non-empty range throws.
FileMapping::FileMapping(const BlockFile& file, int64_t length) : path_(file.Path()), length_(length) {
  if (length_ <= 0) return;
  if (length_ > file.SizeNow()) throw FileError(path_, "Read beyond end of file at offset " + std::to_string(length_));
  void* map = ::mmap(nullptr, static_cast<size_t>(length_), PROT_READ, MAP_SHARED, file.fd_, 0);
  if (map == MAP_FAILED) throw FileError(path_, "Cannot map file (" + OsMessage(errno) + ")");
  base_ = static_cast<const char*>(map);
}

FileMapping::~FileMapping() {
  if (base_) ::munmap(const_cast<char*>(base_), static_cast<size_t>(length_));
}

void FileMapping::Visit(int64_t offset, int64_t len, void (*visit)(const char*, void*), void* ctx) const {
  if (len <= 0) return;
  // Bounds are checked against the mapped length only; a file cut since then is caught by the
  // guarded visit.
  if (offset < 0 || offset + len > length_ || !base_)
    throw FileError(path_, "Read beyond end of file at offset " + std::to_string(offset));
  if (!GuardedVisit(base_ + offset, visit, ctx)) throw FileError(path_, kCutWhileRead);
}

int64_t FileSizeOf(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) throw FileError(path, "Cannot examine file (" + OsMessage(errno) + ")");
  return st.st_size;
}

// stat follows symbolic links, so a link to a regular file passes; a missing name throws the
// missing-file code without the path.
void CheckInputFile(const std::string& path, int accessCode) {
  struct stat st{};
  if (path.empty()) throw CodedError(accessCode, "the file name is empty");
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT) throw CodedError(kSelvarMissing);
    throw CodedError(accessCode, OsMessage(err) + ": " + path);
  }
  if (!S_ISREG(st.st_mode)) throw CodedError(accessCode, path + " " + NotRegularReason(st.st_mode));
}

}  // namespace trendix
