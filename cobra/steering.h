#pragma once
// Turning the snake: a direction key only requests a direction; the request
// is taken when the neighbour that way is not known to be blocked, so a turn
// back into the body (or into an obstacle or the frame) is refused and the
// snake keeps going.
#include <optional>

#include "cobra/cobra_game.h"

namespace keltar::cobra {

// "2" or down, "4" or left, "6" or right, "8" or up; by code alone, so a
// typed P, K, M or H acts like the arrow of the same code.
std::optional<Direction> DirectionOfKey(int code);

// The requested direction becomes the current one unless its blocked flag
// is set.
void TakeRequestedTurn(CobraGame& g);

}  // namespace keltar::cobra
