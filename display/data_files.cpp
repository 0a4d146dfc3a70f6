/*
 * Turns a data file's number into its name, directory and way of opening. A picture is loaded into
 * the display at once, while a level or highscore file is opened on one of two shared channels,
 * which closes the file that channel held before.
 */
#include "display/data_files.h"

#include "display/picture.h"

namespace keltar {

const DataFileInfo& DataFile(int number) {
  static const std::array<DataFileInfo, 8> table = {{{"", 0, 0},
                                                     {"KEL1PIC1.PQ", 0, 0},
                                                     {"KEL1PIC2.PQ", 0, 0},
                                                     {"KELTA1-B.PQ", 1, 360},
                                                     {"KELTA1-C.PQ", 1, 225},
                                                     {"BALLSCR.PQ", 2, 27},
                                                     {"COBRASCR.PQ", 2, 27},
                                                     {"DIASCR.PQ", 2, 27}}};
  return table[std::size_t(number)];
}

// Channel 0 alone selects the picture directory: file 2 comes from pictures, file 3 from files.
std::filesystem::path DataDirs::PathOf(int n) const {
  return (DataFile(n).channel == 0 ? pictures : files) / DataFile(n).name;
}

void DataFiles::OpenDataFile(int n, Display& display) {
  if (n < 1 || n > 7) return;
  const DataFileInfo& info = DataFile(n);
  if (info.channel == 0) {
    if (std::string why; !LoadPicture(display, PathOf(n).string(), &why))
      throw PictureMissing{n, info.name, why};
    return;
  }
  RecordFile& channel = Channel(info.channel);
  try {
    channel.Close();  // a reopened file has everything written before on disk
    last_name_ = info.name;
    channel.Open(PathOf(n).string(), info.name, info.record_length, &faults_);
  } catch (const DiskError& e) {
    // If closing the channel fails, the file at fault is the earlier one, not info.name.
    last_name_ = e.file;  // the DISK ERROR box names the file that failed
    throw;
  }
}

}  // namespace keltar
