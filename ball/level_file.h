#pragma once
// The Ball level file "KELTA1-B.PQ" on file channel 1: 99 records of 360
// bytes, one per round, no header. Byte k = 20 (r - 1) + c (from 1) of a
// record is cell (c, r): "1" is a block, any other byte an empty cell.
#include <string>

#include "machine/machine.h"

namespace keltar::ball {

inline constexpr int kRecordLength = 360;
inline constexpr int kFirstRound = 1, kLastRound = 99;
inline constexpr char kBlockByte = '1', kEmptyByte = '0';

// Record `round` of the open level file. Bytes the file does not hold (a
// short file, a round beyond its end) read as empty cells. A failing read
// throws DiskError.
std::string ReadLevelRecord(Machine& m, int round);

// Puts record `round` into the level file. The file is replaced as a whole
// (see display/record_file.h), so a failure or a kill leaves the old file or
// the new one; a record beyond the end extends the file, the records between
// reading as empty boxes. A failure (a read-only file or directory, a full
// disk) throws DiskError and leaves the file as it was.
void WriteLevelRecord(Machine& m, int round, const std::string& record);

}  // namespace keltar::ball
