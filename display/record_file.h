#pragma once
// A random-access file of fixed-length records, opened for reading and
// writing and created empty when missing. Every failure of the operating
// system (open, read, write, close) is thrown as DiskError, so no caller can
// overlook one; reading past the end of the file is no failure.
//
// Records are saved by replacing the whole file: the new contents go to a
// new file in the same directory (without a name while it is written, where
// the file system allows), which is flushed to the disk and then renamed
// over the old one. A failure or a kill at any moment leaves either the old
// file or the new one, never a mixture, and a file that can only be read is
// never changed (writing to it fails); a symbolic link keeps pointing to the
// saved file, the new file keeps the old one's mode bits and, where the
// program may set them, its owner and group. A hard link to the old file
// keeps the old contents.
//
// A save is a read-modify-write of the file as it is on disk at that moment,
// under an exclusive lock (flock on the file) held from the reading to the
// rename: another keltar saving to the same file waits for it, and its own
// records stay as it saved them. A file replaced meanwhile (by another save
// or by hand) is read anew. A lock held longer than the lock wait fails the
// save. The memory of a save is of the order of a record; a file larger
// than kMaxFileBytes is refused and left as it is, and holes in a sparse
// file stay holes.
//
// Only regular files are opened: a FIFO, a device or a directory of that
// name is refused at once instead of being waited on.
#include <sys/types.h>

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
// for kWrite before each of its steps: taking the lock, creating the new
// file, every write into it, flushing it, giving it its temporary name, the
// rename and flushing the directory.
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
  // The largest file a save takes: far beyond the formats' largest (99
  // records of 360 bytes), far below what could strain the machine.
  static constexpr off_t kMaxFileBytes = 1 << 20;
  // How long a save waits for a lock held by another program.
  static constexpr double kLockWaitSeconds = 5;

  // Reads record n (from 1). Bytes beyond the end of the file read as fill.
  Record Read(int n, char fill = ' ');
  // Writes record n whole; data shorter than a record is padded with blanks.
  void Write(int n, std::string_view data);
  // A save under the lock: reads records first..first + count - 1 as the
  // file holds them now (bytes beyond its end read as fill), lets `change`
  // edit them in place, and writes them in one replacement of the file,
  // the rest of the file as it is. Nothing is written when `change` returns
  // false. A change must only edit the records: it runs while other keltar
  // programs wait.
  using Change = std::function<bool(std::span<Record> records)>;
  void Update(int first, int count, char fill, const Change& change);
  // Number of whole records in the file.
  int RecordCount();

  void SetLockWait(double seconds) { lock_wait_ = seconds; }

 private:
  void Check(FileOp op);
  [[noreturn]] void Fail(int err);
  [[noreturn]] void Fail(std::string reason);
  int OpenLocked();
  void Replace(int from, off_t old_size, mode_t mode, uid_t owner, gid_t group, off_t first,
               std::span<const Record> records);

  int fd_ = -1;
  int write_refused_ = 0;  // why the file could only be opened for reading
  int length_ = 0;
  std::string path_;
  std::string name_;
  const FaultInjector* faults_ = nullptr;
  double lock_wait_ = kLockWaitSeconds;
  bool holds_lock_ = false;  // the save under way holds the file's lock
};

}  // namespace keltar
