/*
 * Reads and writes one round's record on file channel 1, asking for missing bytes as empty cells.
 */
#include "ball/level_file.h"

namespace keltar::ball {

std::string ReadLevelRecord(Machine& m, int round) {
  return m.files.Channel(1).Read(round, kEmptyByte).bytes;
}

void WriteLevelRecord(Machine& m, int round, const std::string& record) {
  m.files.Channel(1).Write(round, record);
}

}  // namespace keltar::ball
