#include "dia_lines.h"

#include "dia/layout.h"
#include "dia/probes.h"
#include "screen.h"
#include "wave_model.h"

namespace keltar::soak {

namespace {
// The first frame of the appearing, from the store, in the spawn cell and the
// two cells under it.
bool ColumnBeginsToAppear(const Display& d) {
  bool frame_drawn = false;  // the frame is more than empty cells
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < dia::kCell; ++y) {
      for (int x = 0; x < dia::kCell; ++x) {
        const int frame = d.ReadPixel(x, dia::kFrameStoreY + y);
        if (d.ReadPixel(dia::kSpawnX + x, dia::kSpawnY + dia::kCell * k + y) != frame) return false;
        frame_drawn = frame_drawn || frame != 0;
      }
    }
  }
  return frame_drawn;
}

// The well as the plain model reads it: each ball by its centre colour; the
// two cells the appearing column covers count as empty.
testing::diamodel::Grid ReadWell(const Display& d) {
  testing::diamodel::Grid grid{};
  for (int r = 0; r < dia::kRows; ++r) {
    for (int c = 0; c < dia::kColumns; ++c) {
      if (dia::CellX(c) == dia::kSpawnX && r < 2) continue;
      const int centre = dia::CellColour(d, c, r);
      for (int k = 1; k <= dia::kColours; ++k)
        if (dia::kBallCentreColour[std::size_t(k)] == centre)
          grid[std::size_t(r)][std::size_t(c)] = k;
    }
  }
  return grid;
}
}  // namespace

std::string DiaLineWatch::Look(const Machine& m, bool& checked) {
  checked = false;
  const bool appearing = ColumnBeginsToAppear(m.display);
  const bool new_column = appearing && !appearing_;
  appearing_ = appearing;
  if (!new_column || LookAt(m, 3).screen != Screen::kGame) return {};
  checked = true;
  const testing::diamodel::Grid well = ReadWell(m.display);
  const auto line = testing::diamodel::LineOfThree(well);
  if (!line) return {};
  return "a Dia line of three left in the well from column " + std::to_string(line->column) +
         ", row " + std::to_string(line->row) + ":\n" + testing::diamodel::Show(well);
}

}  // namespace keltar::soak
