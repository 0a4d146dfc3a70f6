#include "printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace catalog {

FilePrinter::FilePrinter(std::string path, std::function<bool()> interrupted)
    : path_(std::move(path)), interrupted_(std::move(interrupted)) {}

std::string FilePrinter::PathFromEnvironment() {
  const char* path = std::getenv("CATALOG_PRINTER");
  return path != nullptr && *path != '\0' ? path : "/dev/lp0";
}

// Opens the path for writing without creating it. The open does not wait (a
// pipe without a reader is simply not ready); the writes do.
int FilePrinter::Open() {
  const int fd = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

bool FilePrinter::WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR && !(interrupted_ && interrupted_())) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool FilePrinter::Fail(std::string_view what, int error_number) {
  error_ = std::string(what) + " " + path_ + ": " + std::strerror(error_number);
  return false;
}

bool FilePrinter::Ready() {
  const int fd = Open();
  if (fd < 0) return Fail("cannot open printer", errno);
  const bool written = WriteAll(fd, "\a");
  const int saved = errno;
  const bool closed = close(fd) == 0;
  if (!written) return Fail("printer test failed on", saved);
  if (!closed) return Fail("printer test failed on", errno);
  error_.clear();
  return true;
}

bool FilePrinter::Print(const std::vector<std::string>& lines) {
  const int fd = Open();
  if (fd < 0) return Fail("cannot open printer", errno);

  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
    const int saved = errno;
    close(fd);
    return Fail("cannot rewrite", saved);
  }

  std::string printout;
  for (const std::string& line : lines) {
    printout += line;
    printout += "\r\n";
  }
  const bool written = WriteAll(fd, printout);
  const int saved = errno;
  const bool closed = close(fd) == 0;
  if (!written) return Fail("printing failed on", saved);
  if (!closed) return Fail("printing failed on", errno);
  error_.clear();
  return true;
}

}  // namespace catalog
