/*
 * Loading runs in two stages. The file is opened and its 128-byte header checked in full, and only
 * then does decoding write to the display, so a refusal never leaves a half-drawn picture. The
 * decoder pulls coded bytes through a small block buffer and expands runs into one stream of plane
 * bytes.
 */
#include "display/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace keltar {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Low byte first: bytes 88, 2 give 88 + 2 * 256 = 600. The result lies in 0..65535, so a caller
// need not test for negatives.
int Word(const std::array<std::uint8_t, 128>& h, int offset) {
  return h[offset] | (h[offset + 1] << 8);
}

// Reads the file through one 512-byte block buffer.
class BlockReader {
 public:
  explicit BlockReader(std::FILE* f) : f_(f) {}
  bool Next(std::uint8_t& b) {
    // Both start at 0, so the first call fills the buffer. False means end of file or a read error
    // alike.
    if (pos_ == len_) {
      len_ = std::fread(buf_.data(), 1, buf_.size(), f_);
      pos_ = 0;
      if (len_ == 0) return false;
    }
    b = buf_[pos_++];
    return true;
  }

 private:
  std::FILE* f_;
  std::array<std::uint8_t, 512> buf_{};
  std::size_t pos_ = 0, len_ = 0;
};

// Opens the file for reading without waiting for a writer (a FIFO would
// hold the program in open) and only when it is a regular file.
File OpenRegularFile(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    ::close(fd);
    return nullptr;
  }
  // From here the stream owns fd and closes it; only a failed fdopen leaves it to be closed by
  // hand.
  File file(::fdopen(fd, "rb"));
  if (!file) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

}  // namespace

bool LoadPicture(Display& display, const std::string& path, std::string* why) {
  std::string reason;
  const auto refuse = [&](std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
  };
  if (path.empty()) return refuse(std::strerror(ENOENT));
  File file = OpenRegularFile(path, reason);
  if (!file) return refuse(reason);
  std::array<std::uint8_t, 128> header{};
  if (std::fread(header.data(), 1, header.size(), file.get()) != header.size())
    return refuse(std::ferror(file.get()) ? std::strerror(errno) : "header cut short");
  if (header[2] != 1) return refuse("coding " + std::to_string(header[2]) + " is not run-length");
  const int y_max = Word(header, 10);
  const int planes = header[65];
  const int bytes_per_row = Word(header, 66);
  if (y_max > Display::kHeight - 1)
    return refuse("last row " + std::to_string(y_max) + " beyond display memory");
  if (bytes_per_row > 80 || bytes_per_row < 1)
    return refuse(std::to_string(bytes_per_row) + " bytes per plane row");
  if (planes < 1 || planes > 4) return refuse(std::to_string(planes) + " colour planes");

  BlockReader in(file.get());
  int row = 0, plane = 0, column = 0;
  // The stream holds all planes of a row before the next row. With 4 planes of 80 bytes, byte 80
  // (from 0) starts plane 1 and byte 320 starts row 1.
  auto put = [&](std::uint8_t value) {
    display.WritePlaneByte(row, column, plane, value);
    if (++column == bytes_per_row) {
      column = 0;
      if (++plane == planes) {
        plane = 0;
        ++row;
      }
    }
  };
  while (row <= y_max) {
    std::uint8_t code;
    if (!in.Next(code)) break;
    if (code >= 193) {
      std::uint8_t value;
      if (!in.Next(value)) break;
      // Code 195 repeats the next byte three times. A run may cross planes and rows; the row test
      // cuts it off after y_max.
      for (int n = code - 192; n > 0 && row <= y_max; --n) put(value);
    } else {
      put(code);  // 192 and below are literal bytes, 192 included
    }
  }
  return true;
}

}  // namespace keltar
