#include "display/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
  const std::string rec(data);
  WriteRecords(n, std::span<const std::string>(&rec, 1));
}

namespace {
// Reads the whole file behind fd.
bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buf[1 << 14];
  for (off_t at = 0;;) {
    ssize_t r = ::pread(fd, buf, sizeof buf, at);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    out.append(buf, std::size_t(r));
    at += r;
  }
}

// Writes data whole; `step` runs before every write call and may fail it.
template <typename Step>
bool WriteAll(int fd, const std::string& data, Step step) {
  std::size_t done = 0;
  while (done < data.size()) {
    step();
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(w);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}
}  // namespace

void RecordFile::WriteRecords(int first, std::span<const std::string> records) {
  if (write_refused_ != 0) {
    Check(FileOp::kWrite);
    Fail(write_refused_);
  }
  std::string contents;
  if (!ReadAll(fd_, contents)) Fail(errno);
  // The records in place; a gap before them reads as zero bytes, as a hole
  // in a random-access file does.
  const std::size_t length = std::size_t(length_);
  const std::size_t offset = std::size_t(first - 1) * length;
  if (contents.size() < offset + records.size() * length)
    contents.resize(offset + records.size() * length, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string rec = records[i].substr(0, length);
    rec.resize(length, ' ');
    contents.replace(offset + i * length, length, rec);
  }

  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(errno);
  Check(FileOp::kWrite);
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail(errno);
  // Until the rename the old file is untouched; a failure removes the
  // temporary file again.
  const auto give_up = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(err);
  };
  const auto step = [&] {
    if (faults_ != nullptr && *faults_) {
      if (int err = (*faults_)(FileOp::kWrite, name_); err != 0) give_up(err);
    }
  };
  if (::fchmod(fd, st.st_mode & 07777) != 0) give_up(errno);
  if (!WriteAll(fd, contents, step)) give_up(errno);
  step();
  if (::fsync(fd) != 0) give_up(errno);
  step();
  if (::rename(temp.c_str(), path_.c_str()) != 0) give_up(errno);
  // The new file is the open one from here on.
  ::close(fd_);
  fd_ = fd;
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
