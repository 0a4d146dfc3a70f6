#include "display/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keltar {

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::Fail(int err) {
  DiskError e{name_, std::strerror(err)};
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
  length_ = record_length;
  faults_ = faults;
  Check(FileOp::kOpen);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(errno);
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
  std::string rec(data.substr(0, std::size_t(length_)));
  rec.resize(std::size_t(length_), ' ');
  Check(FileOp::kWrite);
  const off_t offset = off_t(n - 1) * length_;
  std::size_t done = 0;
  while (done < rec.size()) {
    ssize_t w = ::pwrite(fd_, rec.data() + done, rec.size() - done, offset + off_t(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += std::size_t(w);
  }
}

int RecordFile::RecordCount() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail(errno);
  return int(st.st_size / length_);
}

}  // namespace keltar
