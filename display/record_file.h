#pragma once
// A random-access file of fixed-length records, opened for reading and
// writing and created empty when missing. Every failure of the operating
// system (open, read, write, close) is thrown as DiskError, so no caller can
// overlook one; reading past the end of the file is no failure.
//
// Records are saved by replacing the whole file: the new contents go to a
// temporary file in the same directory, which is flushed to the disk and
// then renamed over the old one. A failure or a kill at any moment leaves
// either the old file or the new one, never a mixture, and a file that can
// only be read is never changed (writing to it fails); a symbolic link
// keeps pointing to the saved file. Only regular files
// are opened: a FIFO, a device or a directory of that name is refused at
// once instead of being waited on.
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace keltar {

enum class FileOp { kOpen, kRead, kWrite, kClose };

struct DiskError {
  std::string file;    // the file's name as the program knows it
  std::string reason;  // the system's explanation, for logs
};

// Lets tests make chosen operations fail as a broken disk would: returns an
// errno value to fail the operation with, or 0 to let it run. A save asks
// for kWrite before each of its steps: creating the temporary file, every
// write into it, flushing it, the rename and flushing the directory.
using FaultInjector = std::function<int(FileOp, std::string_view name)>;

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  void Open(const std::string& path, const std::string& name, int record_length,
            const FaultInjector* faults);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  int record_length() const { return length_; }

  struct Record {
    std::string bytes;  // always record_length bytes
    int present = 0;    // how many of them came from the file
    bool Complete() const { return present == int(bytes.size()); }
  };
  // Reads record n (from 1). Bytes beyond the end of the file read as fill.
  Record Read(int n, char fill = ' ');
  // Writes record n whole; data shorter than a record is padded with blanks.
  void Write(int n, std::string_view data);
  // Writes records first, first + 1, ... in one replacement of the file.
  void WriteRecords(int first, std::span<const std::string> records);
  // Number of whole records in the file.
  int RecordCount();

 private:
  void Check(FileOp op);
  [[noreturn]] void Fail(int err);
  [[noreturn]] void Fail(std::string reason);

  int fd_ = -1;
  int write_refused_ = 0;  // why the file could only be opened for reading
  int length_ = 0;
  std::string path_;
  std::string name_;
  const FaultInjector* faults_ = nullptr;
};

}  // namespace keltar
