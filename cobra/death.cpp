// The end of a life and the end of a round, as the player sees them.
#include "cobra/layout.h"
#include "cobra/monsters.h"
#include "cobra/snake.h"
#include "machine/machine.h"

namespace keltar::cobra {

namespace {
constexpr int kFlashes = 10;
constexpr Rgb6 kFlashBright{60, 60, 60}, kFlashDim{30, 30, 30};
constexpr double kFlashDelay = 10;
constexpr int kPauseSteps = 80;
constexpr double kRetractDelay = 10;

void SetFlash(Machine& m, Rgb6 c) {
  m.display.SetPaletteEntry(2, c.r, c.g, c.b);
  m.display.SetPaletteEntry(10, c.r, c.g, c.b);
}

// Copies a store piece onto the cells of entries L - 1 down to 1.
void CoverSnake(Machine& m, const CobraGame& g, Point piece) {
  for (int k = g.snake.length - 1; k >= 1; --k) {
    const Cell cell = SegmentCell(m, k);
    m.display.CopyBlock(piece.x, piece.y, cell.x, cell.y, kPieceBytes, kCell);
  }
}
}  // namespace

void KillSnake(Machine& m, CobraGame& g) {
  auto wait = [&] {
    m.Delay(kFlashDelay);
    StepMonsterAnimation(m, g.monsters_left);
  };
  for (int i = 0; i < kFlashes; ++i) {
    SetFlash(m, kFlashBright);
    wait();
    wait();
    SetFlash(m, kFlashDim);
    wait();
    wait();
  }
  // The snake keeps the dim grey until the next life makes it green again.
  // The death frames, the snake gone and the monsters' steps after it follow
  // each other with no wait: each is held a refresh, so the pause lasts as
  // long as the monsters take to show their frames.
  for (int x : kDeathFrameOrder) {
    CoverSnake(m, g, {x, kDeathFrameY});
    StepMonsterAnimation(m, g.monsters_left);
    m.ShowAndHold();
  }
  CoverSnake(m, g, kEmptyCell);
  m.ShowAndHold();
  if (g.monsters_left > 0) {
    for (int i = 0; i < kPauseSteps; ++i) {
      StepMonsterAnimation(m, g.monsters_left);
      m.ShowAndHold();
    }
  }
}

void RetractSnake(Machine& m, const CobraGame& g) {
  // Blank at entry k, tail end at k - 1 (by the direction of k - 2); the first
  // pass draws what is already shown. Head and entry 2 stay.
  for (int k = g.snake.length; k >= 3; --k) {
    DrawTailEnd(m, k);
    m.Delay(kRetractDelay);
  }
}

}  // namespace keltar::cobra
