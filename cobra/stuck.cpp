// The stuck test: a snake that can move nowhere loses its life.
#include "cobra/snake.h"
#include "machine/machine.h"

namespace keltar::cobra {

void SnakeStuckTest(Machine& m, CobraGame& g) {
  if (g.monsters_left == 0) return;  // the round is complete
  const Cell head = SegmentCell(m, 1);
  Snake& s = g.snake;
  for (Direction d : kDirections) {
    const Cell next = Neighbour(head, d);
    // A neighbour holding a monster can always be entered.
    if (MonsterAt(m.display, next, d)) continue;
    if (BlockedAt(m.display, next, d)) s.blocked[DirectionIndex(d)] = true;
  }
  if (s.blocked[0] && s.blocked[1] && s.blocked[2] && s.blocked[3]) s.stuck = true;
}

}  // namespace keltar::cobra
