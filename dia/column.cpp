/*
 * Carries a column of three balls from SpawnColumn through repeated FallStep calls until it lands
 * or the game ends. DrawColumn paints the colours both on the screen and into a store copy; falls
 * and side moves then copy that block, so it must be renewed whenever the colours change.
 * Obstacles are read from the screen, and a landing goes through Land, which clears matches.
 */
#include "dia/column.h"

#include "dia/layout.h"
#include "dia/modes.h"
#include "dia/probes.h"
#include "dia/removal.h"
#include "services/sound_effects.h"

namespace keltar::dia {

namespace {
constexpr double kAppearDelay = 1;
constexpr double kFallDelay = 5;
constexpr double kGameOverDelay = 100;
// A column whose top is still this high when it cannot fall never left the
// spawn row.
constexpr int kGameOverBelowY = 30;

void ClearColumn(Display& d, const FallingColumn& col) {
  for (int k = 0; k < 3; ++k)
    d.CopyBlock(kEmptyStoreX, kEmptyStoreY, col.X, col.Y + kCell * k, kCellBytes, kCell);
}

void PutColumnCopy(Display& d, const FallingColumn& col) {
  d.CopyBlock(kColumnStoreX, kColumnStoreY, col.X, col.Y, kCellBytes, kColumnHeight);
}

void Land(Machine& m, Services& s, DiaGameState& g) {
  g.falling = false;
  ClearMatches(m, s, g);
  m.FlushKeys();
}
}  // namespace

void SpawnColumn(Machine& m, Services& s, DiaGameState& g) {
  FallingColumn& col = g.column;
  col.top = std::int16_t(m.rnd.Whole(kColours));
  col.middle = std::int16_t(m.rnd.Whole(kColours));
  col.bottom = std::int16_t(m.rnd.Whole(kColours));
  col.X = kSpawnX;
  col.Y = kSpawnY;
  m.FlushKeys();
  // Each frame is drawn in all three cells before the delay, so the balls appear together.
  for (int f = 0; f < kFrames; ++f) {
    for (int k = 0; k < 3; ++k)
      m.display.CopyBlock(kCell * f, kFrameStoreY, col.X, kSpawnY + kCell * k, kCellBytes, kCell);
    s.PlayEffect(effect::kRisingTone);
    m.Delay(kAppearDelay);
  }
  s.ResetAppearEffect();  // the next column's tone starts from the bottom again
  DrawColumn(m.display, col);
  g.falling = true;
  CountColumn(m, g);
}

void DrawColumn(Display& d, const FallingColumn& col) {
  const int colours[3] = {col.top, col.middle, col.bottom};
  for (int k = 0; k < 3; ++k) {
    const int sx = BallStoreX(colours[k]);
    d.CopyBlock(sx, kBallStoreY, kColumnStoreX, kColumnStoreY + kCell * k, kCellBytes, kCell);
    d.CopyBlock(sx, kBallStoreY, col.X, col.Y + kCell * k, kCellBytes, kCell);
  }
}

FallResult FallStep(Machine& m, Services& s, DiaGameState& g, bool quick) {
  Display& d = m.display;
  FallingColumn& col = g.column;
  if (!quick) m.Delay(kFallDelay);
  const int probe = ProbeBelow(d, col);
  // On the floor; or moved sideways onto a ball just when it stood on the
  // rows, where it stays instead of sinking 2 pixels into that ball.
  if (col.Y >= kLowestY || probe != 0) g.falling = false;
  // Tested before the landing, so a column blocked at the top ends the game without a clearing
  // wave.
  if (col.Y < kGameOverBelowY && probe != 0) {
    m.Delay(kGameOverDelay);
    int again = 0;
    s.ShowHighscores(0, m.vars.RoundNumber, kHighscoreGame, m.vars.PlayMode, 1, again);
    g.falling = false;
    g.ended = true;
    return FallResult::kGameOver;
  }
  if (!g.falling) {
    Land(m, s, g);
    return FallResult::kLanded;
  }
  // Only the rows the column leaves need clearing, as the copy covers the rest: from Y 24 with a
  // fall of 2, rows 24 and 25.
  d.CopyBlock(kEmptyStoreX, kEmptyStoreY, col.X, col.Y, kCellBytes, kFallPixels);
  col.Y = std::int16_t(col.Y + kFallPixels);
  PutColumnCopy(d, col);
  // A second look at the new height lets the column land in this same step, without another fall
  // delay.
  if (ProbeBelow(d, col) != 0) {
    Land(m, s, g);
    return FallResult::kLanded;
  }
  return FallResult::kFalling;
}

void MoveColumnLeft(Display& d, FallingColumn& col) {
  if (SideIsBlocked(d, col, -1) || col.X <= kLeftmostX) return;
  // The side is probed first, so a refused move changes nothing. The old cells are emptied before
  // X changes, since ClearColumn works from X.
  ClearColumn(d, col);
  col.X = std::int16_t(col.X - kCell);
  PutColumnCopy(d, col);
}

void MoveColumnRight(Display& d, FallingColumn& col) {
  if (SideIsBlocked(d, col, +1) || col.X >= kRightmostX) return;
  ClearColumn(d, col);
  col.X = std::int16_t(col.X + kCell);
  PutColumnCopy(d, col);
}

void TurnColumn(Display& d, FallingColumn& col) {
  // Saved first because its field is overwritten: colours 1, 2, 3 from the top become 3, 1, 2.
  // DrawColumn also renews the store copy, or the next fall step would paint the old order.
  const std::int16_t bottom = col.bottom;
  col.bottom = col.middle;
  col.middle = col.top;
  col.top = bottom;
  DrawColumn(d, col);
}

}  // namespace keltar::dia
