/*
 * Turns key codes into direction requests and takes a request when its way is free.
 */
#include "cobra/steering.h"

#include "platform/keystroke.h"

namespace keltar::cobra {

std::optional<Direction> DirectionOfKey(int code) {
  switch (code) {
    case '2':
    case scan::kDown:
      return Direction::kDown;
    case '4':
    case scan::kLeft:
      return Direction::kLeft;
    case '6':
    case scan::kRight:
      return Direction::kRight;
    case '8':
    case scan::kUp:
      return Direction::kUp;
    default:
      return std::nullopt;
  }
}

void TakeRequestedTurn(CobraGame& g) {
  // A refused request stays stored and is tried again on later passes until taken or replaced.
  if (!g.snake.blocked[DirectionIndex(g.requested)]) g.current = g.requested;
}

}  // namespace keltar::cobra
