#pragma once
// The seven data files of the game, reached by number: 1 and 2 are the
// pictures (decoded at once), 3 and 4 the level files on file channel 1,
// 5, 6 and 7 the highscore files on file channel 2.
#include <array>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "display/record_file.h"

namespace keltar {

// A picture that could not be loaded; the program ends with a text message.
struct PictureMissing {
  int number;  // 1 or 2
  std::string file;
  std::string reason;  // why it was refused, for logs
};

struct DataFileInfo {
  const char* name;
  int channel;        // 0 for the pictures
  int record_length;  // 0 for the pictures
};

// Index 1..7; entry 0 is unused.
const DataFileInfo& DataFile(int number);

// Where the data files lie. Usually one directory holds all seven; a
// player's own directory holds only the level and highscore files and reads
// the pictures where they are installed. A directory converts to the first.
struct DataDirs {
  DataDirs(std::filesystem::path dir = ".") : files(dir), pictures(std::move(dir)) {}
  DataDirs(const char* dir) : DataDirs(std::filesystem::path(dir)) {}
  DataDirs(std::filesystem::path files_dir, std::filesystem::path pictures_dir)
      : files(std::move(files_dir)), pictures(std::move(pictures_dir)) {}
  // Where data file n (1..7) lies.
  std::filesystem::path PathOf(int n) const;

  std::filesystem::path files;     // the level and highscore files, read and written
  std::filesystem::path pictures;  // the two pictures, only read
};

class DataFiles {
 public:
  explicit DataFiles(DataDirs dirs = {}) : dirs_(std::move(dirs)) {}

  // Opens data file n the way that file is used; numbers outside 1..7 do
  // nothing. Throws PictureMissing or DiskError.
  void OpenDataFile(int n, Display& display);

  RecordFile& Channel(int channel) { return channels_[channel - 1]; }
  // The name of the level or highscore file opened last ("" before any).
  const std::string& LastName() const { return last_name_; }

  std::filesystem::path PathOf(int n) const { return dirs_.PathOf(n); }

  void SetFaultInjector(FaultInjector f) { faults_ = std::move(f); }
  // How long a save waits for another program's lock (tests shorten it).
  void SetLockWait(double seconds) {
    for (RecordFile& c : channels_) c.SetLockWait(seconds);
  }

 private:
  DataDirs dirs_;
  std::array<RecordFile, 2> channels_;
  std::string last_name_;
  FaultInjector faults_;
};

}  // namespace keltar
