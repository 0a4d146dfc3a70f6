// The monsters' animation: each monster plays the picture's seven frames
// forth and back, one phase further on every fifth animation step, from a
// random phase 1..6 given at the start of every game.
#include "cobra/monsters.h"

#include <set>

#include "box_fixture.h"
#include "tools/datagen/pieces.h"

namespace keltar::testing {
namespace {

class MonstersTest : public BoxTest {
 protected:
  // The monster frame 1..7 a cell shows, as the picture draws it; 0 for none.
  int FrameAt(int c, int r) const {
    const cobra::Cell cell = cobra::CellAt(c, r);
    for (int f = 1; f <= 7; ++f) {
      const datagen::Canvas frame = datagen::CobraMonster(f);
      bool same = true;
      for (int y = 0; y < 32 && same; ++y)
        for (int x = 0; x < 32 && same; ++x)
          same = machine_->display.ReadPixel(cell.x + x, cell.y + y) == frame.Get(x, y);
      if (same) return f;
    }
    return 0;
  }
};

// The frame of each phase 1..11: up through the seven frames and back down,
// without showing the first and the last frame twice.
constexpr int kFrameOfPhase[12] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3};

TEST_F(MonstersTest, EveryMonsterTurnsOnOnePhaseAtEveryFifthStep) {
  // Entries 1..3 by the count (bottom row first): phases 1, 6 and 11.
  cobra::CobraGame g = StartOn(Box({"", "", "", "", "M....M....M"}));
  ASSERT_EQ(g.monsters_left, 3);
  struct Monster {
    int column, start_phase;
  };
  const Monster monsters[] = {{0, 1}, {5, 6}, {10, 11}};
  for (int i = 0; i < 3; ++i)
    m().tables.monster_phase[std::size_t(i + 1)] = std::int16_t(monsters[i].start_phase);
  cobra::ProgramCounters(m()).step_divider = 0;
  for (int step = 1; step <= 60; ++step) {
    cobra::StepMonsterAnimation(m(), g.monsters_left);
    const int turns = step / 5;
    for (const Monster& x : monsters) {
      // Until the first turn the board's monster piece stands there: frame 2.
      const int phase = (x.start_phase - 1 + turns) % 11 + 1;
      const int frame = turns == 0 ? 2 : kFrameOfPhase[phase];
      ASSERT_EQ(FrameAt(x.column, 4), frame)
          << "step " << step << ", the monster that started at phase " << x.start_phase;
    }
  }
}

TEST_F(MonstersTest, EveryGameGivesEachMonsterAPhaseFromOneToSix) {
  auto& phases = m().tables.monster_phase;
  phases.fill(0);
  cobra::InitMonsterPhases(m());
  std::multiset<int> given(phases.begin() + 1, phases.begin() + 1 + m().tables.monster_bound);
  EXPECT_EQ(given.size(), 300u);
  EXPECT_EQ(std::set<int>(given.begin(), given.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace keltar::testing
