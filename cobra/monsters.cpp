/*
 * Finds the monsters in the drawn board and animates them where they stand. CountMonsters fills
 * the position entries from 1 up to the number it returns, and StepMonsterAnimation draws the
 * first monsters_left entries, so it relies on a count made for the board now shown.
 */
#include "cobra/monsters.h"

#include "cobra/cobra_game.h"
#include "cobra/layout.h"
#include "cobra/probes.h"
#include "machine/machine.h"

namespace keltar::cobra {

namespace {
constexpr int kStartPhases = 6;
constexpr int kLastPhase = 11;
constexpr int kDivider = 5;
}  // namespace

void InitMonsterPhases(Machine& m) {
  m.SeedRandom();
  WorkingTables& t = m.tables;
  for (int i = 1; i <= t.monster_bound; ++i)
    t.monster_phase.at(std::size_t(i)) = std::int16_t(m.rnd.Whole(kStartPhases));
}

int CountMonsters(Machine& m) {
  m.SeedRandom();
  WorkingTables& t = m.tables;
  int count = 0;
  for (int r = kRows - 1; r >= 0; --r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell cell = CellAt(c, r);
      if (ColourAt(m.display, cell, kCountProbe) != kMonsterColour) continue;
      // Entry 0 stays unused; a full board gives 15 x 14 = 210 entries, within the table's 300.
      ++count;
      t.monster_x.at(std::size_t(count)) = std::int16_t(cell.x);
      t.monster_y.at(std::size_t(count)) = std::int16_t(cell.y);
    }
  }
  return count;
}

void StepMonsterAnimation(Machine& m, int monsters_left) {
  m.SeedRandom();
  int& divider = ProgramCounters(m).step_divider;
  if (++divider < kDivider) return;
  divider = 0;
  WorkingTables& t = m.tables;
  for (int i = 1; i <= monsters_left; ++i) {
    std::int16_t& phase = t.monster_phase.at(std::size_t(i));
    phase = std::int16_t(phase + 1);
    // Phase 11 (x 160) is followed by phase 1 (x 64), the low end of the cycle.
    if (phase == kLastPhase + 1) phase = 1;
    m.display.CopyBlock(kMonsterFrameX.at(std::size_t(phase)), kMonsterFrameY,
                        t.monster_x.at(std::size_t(i)), t.monster_y.at(std::size_t(i)), kPieceBytes,
                        kCell);
  }
}

}  // namespace keltar::cobra
