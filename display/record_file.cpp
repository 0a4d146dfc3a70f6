#include "display/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "display/new_file.h"

namespace keltar {

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::Fail(int err) {
  Fail(std::string(std::strerror(err)));
}

void RecordFile::Fail(std::string reason) {
  DiskError e{name_, std::move(reason)};
  throw e;
}

void RecordFile::Check(FileOp op) {
  if (faults_ != nullptr && *faults_) {
    if (int err = (*faults_)(op, name_); err != 0) Fail(err);
  }
}

void RecordFile::Open(const std::string& path, const std::string& name, int record_length,
                      const FaultInjector* faults) {
  Close();
  name_ = name;
  path_ = path;
  length_ = record_length;
  faults_ = faults;
  Check(FileOp::kOpen);
  // Without blocking, so that a FIFO of that name cannot hold the program.
  write_refused_ = 0;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A file the player may only read can still be played; saving fails.
    write_refused_ = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that is missing where none may be created: the refusal is the
    // reason to give.
    if (fd < 0 && errno == ENOENT) errno = write_refused_;
  }
  if (fd < 0) Fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  }
  // A save replaces the file a symbolic link points to, not the link.
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* target = ::realpath(path.c_str(), nullptr)) {
      path_ = target;
      std::free(target);
    }
  }
  fd_ = fd;
}

void RecordFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (faults_ != nullptr && *faults_) {
    if (int err = (*faults_)(FileOp::kClose, name_); err != 0) {
      ::close(fd);
      Fail(err);
    }
  }
  if (::close(fd) != 0) Fail(errno);
}

RecordFile::Record RecordFile::Read(int n, char fill) {
  Record rec{std::string(std::size_t(length_), fill), 0};
  Check(FileOp::kRead);
  const off_t offset = off_t(n - 1) * length_;
  std::size_t got = 0;
  while (got < std::size_t(length_)) {
    ssize_t r =
        ::pread(fd_, rec.bytes.data() + got, std::size_t(length_) - got, offset + off_t(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (r == 0) break;  // end of the file
    got += std::size_t(r);
  }
  rec.present = int(got);
  return rec;
}

void RecordFile::Write(int n, std::string_view data) {
  Update(n, 1, ' ', [data](std::span<Record> records) {
    records[0].bytes = std::string(data);
    return true;
  });
}

namespace {

constexpr char kSavingTag[] = "saving";
constexpr std::size_t kCopyBuffer = 1 << 14;
constexpr std::size_t kBlock = 4096;  // the unit of holes in a sparse file

// Closes a descriptor when it goes out of scope.
struct FdHolder {
  int fd = -1;
  ~FdHolder() {
    if (fd >= 0) ::close(fd);
  }
};

bool AllZero(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

std::string TooLarge(off_t size) {
  return "too large for a data file (" + std::to_string(size) + " bytes, at most " +
         std::to_string(RecordFile::kMaxFileBytes) + ")";
}

}  // namespace

// Opens the file now at the path and takes its lock. A file that was
// replaced while the lock was waited for is opened again: the lock that
// counts is the one of the file the path names.
int RecordFile::OpenLocked() {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(lock_wait_);
  for (;;) {
    FdHolder f{::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644)};
    if (f.fd < 0) Fail(errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(errno);
    if (!S_ISREG(st.st_mode))
      Fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    holds_lock_ = false;
    for (;;) {
      if (::flock(f.fd, LOCK_EX | LOCK_NB) == 0) {
        holds_lock_ = true;
        break;
      }
      if (errno == EINTR) continue;
      // A file system without locks: saved as a single player would.
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) break;
      if (errno != EWOULDBLOCK) Fail(errno);
      if (Clock::now() >= deadline) {
        char waited[32];
        std::snprintf(waited, sizeof waited, "%g", lock_wait_);
        Fail(std::string("locked by another program for ") + waited + " s");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    struct stat named {};
    if (::stat(path_.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
        named.st_ino == st.st_ino) {
      const int fd = f.fd;
      f.fd = -1;
      return fd;
    }
  }
}

void RecordFile::Update(int first, int count, char fill, const Change& change) {
  Check(FileOp::kWrite);
  if (write_refused_ != 0) Fail(write_refused_);
  // A file removed while it was open is still the one the player has: the
  // save brings it back whole.
  struct stat named {};
  const bool removed = ::stat(path_.c_str(), &named) != 0 && errno == ENOENT;
  FdHolder locked{OpenLocked()};
  const int source = removed && fd_ >= 0 ? fd_ : locked.fd;
  struct stat st {};
  if (::fstat(source, &st) != 0) Fail(errno);
  // A file far beyond its format is not the player's data: it stays as it is.
  if (st.st_size > kMaxFileBytes) Fail(TooLarge(st.st_size));

  const off_t length = length_;
  const off_t offset = off_t(first - 1) * length;
  if (offset + off_t(count) * length > kMaxFileBytes) Fail(TooLarge(offset + count * length));
  std::vector<Record> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Record& rec = records[std::size_t(i)];
    rec.bytes.assign(std::size_t(length), fill);
    std::size_t got = 0;
    while (got < std::size_t(length)) {
      const ssize_t r = ::pread(source, rec.bytes.data() + got, std::size_t(length) - got,
                                offset + i * length + off_t(got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) Fail(errno);
      if (r == 0) break;
      got += std::size_t(r);
    }
    rec.present = int(got);
  }
  if (!change(records)) return;
  for (Record& rec : records) rec.bytes.resize(std::size_t(length), ' ');
  Replace(source, st.st_size, st.st_mode, st.st_uid, st.st_gid, offset, records);
}

void RecordFile::Replace(int from, off_t old_size, mode_t mode, uid_t owner, gid_t group,
                         off_t first, std::span<const Record> records) {
  // Only a save holds the lock, so a temporary file beside this one now is
  // left over from a save that was killed. Without a lock (a file system
  // that has none) it may be another program's save in progress: left alone.
  if (holds_lock_) NewFile::RemoveStale(path_, kSavingTag);
  Check(FileOp::kWrite);
  NewFile out;
  if (int err = out.Create(path_, kSavingTag, 0600); err != 0) Fail(err);
  const int fd = out.fd();
  // Until the rename the old file is untouched; a failure drops the new one.
  const auto step = [&] { Check(FileOp::kWrite); };
  const auto put = [&](const char* data, std::size_t n, off_t at) {
    while (n > 0) {
      step();
      const ssize_t w = ::pwrite(fd, data, n, at);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) Fail(errno);
      data += w;
      n -= std::size_t(w);
      at += w;
    }
  };
  // Owner and group first: a change of owner clears the set-id bits.
  if (::fchown(fd, owner, group) != 0) (void)::fchown(fd, uid_t(-1), group);
  if (::fchmod(fd, mode & 07777) != 0) Fail(errno);

  // The old contents block by block; blocks of zeros are left as holes.
  std::vector<char> buffer(kCopyBuffer);
  off_t size = 0;
  while (size < old_size) {
    const ssize_t r = ::pread(from, buffer.data(), buffer.size(), size);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail(errno);
    if (r == 0) break;
    for (std::size_t b = 0; b < std::size_t(r); b += kBlock) {
      const std::size_t n = std::min(kBlock, std::size_t(r) - b);
      if (!AllZero(buffer.data() + b, n)) put(buffer.data() + b, n, size + off_t(b));
    }
    size += r;
  }
  // The records in place; a gap before them reads as zero bytes, as a hole
  // in a random-access file does.
  const off_t length = length_;
  for (std::size_t i = 0; i < records.size(); ++i)
    put(records[i].bytes.data(), std::size_t(length), first + off_t(i) * length);
  size = std::max(size, first + off_t(records.size()) * length);
  step();
  if (::ftruncate(fd, size) != 0) Fail(errno);
  step();
  if (::fsync(fd) != 0) Fail(errno);
  step();
  if (int err = out.LinkTemporary(); err != 0) Fail(err);
  step();
  if (int err = out.Replace(); err != 0) Fail(err);
  // The new file is the open one from here on.
  ::close(fd_);
  fd_ = out.Release();
  // The rename itself reaches the disk with its directory. A file system
  // that cannot flush a directory says EINVAL; the file is saved all the same.
  Check(FileOp::kWrite);
  if (int d = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    const int synced = ::fsync(d);
    const int err = errno;
    ::close(d);
    if (synced != 0 && err != EINVAL) Fail(err);
  }
}

int RecordFile::RecordCount() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(errno);
  return int(st.st_size / length_);
}

}  // namespace keltar
