// The level files on any bytes. A round's box shows exactly what its record
// says, cell by cell (Ball: "1" a block, anything else empty; Cobra: "1" an
// obstacle, "M" a monster, anything else empty), bytes the file does not hold
// reading as empty cells. Saving a Ball round changes that record only: every
// other byte of the file stays, and a round beyond the end extends the file
// with rounds that read as empty boxes.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ball/board.h"
#include "ball/layout.h"
#include "ball/level_file.h"
#include "ball/probes.h"
#include "ball/submenu.h"
#include "cobra/board.h"
#include "cobra/layout.h"
#include "cobra/probes.h"
#include "fuzz_support.h"
#include "machine/machine.h"
#include "platform/headless_platform.h"

namespace {

using namespace keltar;

constexpr int kBallRecord = 360, kCobraRecord = 225;

// A machine with a game's pieces in the store, made once: decoding the
// picture for every input would cost more than the rest.
struct Bench {
  HeadlessPlatform platform;
  Font font;
  std::unique_ptr<Machine> m;
  explicit Bench(bool cobra_pieces) {
    const auto dir = fuzz::ScratchDir();
    std::filesystem::copy_file(fuzz::SourceDir() / "data" / "KEL1PIC1.PQ", dir / "KEL1PIC1.PQ",
                               std::filesystem::copy_options::overwrite_existing);
    platform.SetTimeLimit(1e12);
    m = std::make_unique<Machine>(platform, font, dir);
    if (cobra_pieces) {
      m->files.OpenDataFile(1, m->display);
      cobra::StoreCobraPieces(m->display);
    } else {
      ball::PrepareBallScreen(*m);
    }
  }
};

// The rounds worth a look for a file of `size` bytes: the first, the last
// whole one, the cut one, the first beyond the end and the last.
std::vector<int> Rounds(std::size_t size, int record) {
  const int whole = int(size / std::size_t(record));
  std::vector<int> r = {1, whole, whole + 1, whole + 2, 99};
  for (int& n : r) n = std::clamp(n, 1, 99);
  return r;
}

char ByteOf(const std::string& file, int round, int record, int k) {
  const std::size_t at = std::size_t(round - 1) * std::size_t(record) + std::size_t(k);
  return at < file.size() ? file[at] : '0';
}

void CheckBall(const std::string& file) {
  static Bench bench(false);
  Machine& m = *bench.m;
  m.files.OpenDataFile(3, m.display);
  for (int round : Rounds(file.size(), kBallRecord)) {
    m.vars.RoundNumber = std::int16_t(round);
    ball::LoadRound(m);
    for (int r = 1; r <= ball::kRows; ++r)
      for (int c = 1; c <= ball::kColumns; ++c) {
        const bool block =
            ByteOf(file, round, kBallRecord, ball::kColumns * (r - 1) + c - 1) == '1';
        FUZZ_CHECK(ball::CellContent(m.display, c, r) == (block ? ball::kBlock : ball::kEmpty));
      }
  }

  // Save round n with a record of the file's own bytes.
  const int round = 1 + int(file.size() % 101) % 99;
  std::string record = file.substr(0, kBallRecord);
  record.resize(kBallRecord, '1');
  ball::WriteLevelRecord(m, round, record);
  const std::string after = fuzz::ReadBytes(fuzz::ScratchDir() / "KELTA1-B.PQ");
  const std::size_t at = std::size_t(round - 1) * kBallRecord;
  FUZZ_CHECK(after.size() == std::max(file.size(), at + kBallRecord));
  FUZZ_CHECK(after.substr(at, kBallRecord) == record);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= at && i < at + kBallRecord) continue;
    if (i < file.size()) {
      FUZZ_CHECK(after[i] == file[i]);
    } else {
      FUZZ_CHECK(after[i] != '1');  // the rounds between are empty boxes
    }
  }
}

void CheckCobra(const std::string& file) {
  static Bench bench(true);
  Machine& m = *bench.m;
  m.files.OpenDataFile(4, m.display);
  for (int round : Rounds(file.size(), kCobraRecord)) {
    int shown = round;
    cobra::DrawRound(m, shown);
    FUZZ_CHECK(shown == round);
    for (int r = 0; r < cobra::kRows; ++r)
      for (int c = 0; c < cobra::kColumns; ++c) {
        const char b = ByteOf(file, round, kCobraRecord, 15 + c + cobra::kColumns * r);
        const int expected = b == '1'   ? cobra::kObstacleColour
                             : b == 'M' ? cobra::kMonsterColour
                                        : cobra::kEmptyColour;
        FUZZ_CHECK(cobra::ColourAt(m.display, cobra::CellAt(c, r), cobra::kIdentityProbe) ==
                   expected);
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(fuzz::ScratchDir() / "KELTA1-B.PQ", file);
  fuzz::WriteBytes(fuzz::ScratchDir() / "KELTA1-C.PQ", file);
  CheckBall(file);
  CheckCobra(file);
  return 0;
}
