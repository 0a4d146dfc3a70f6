#pragma once
// The PLAY ROUND box beside the Ball and Cobra submenus: a column of seven
// round numbers scrolls under a fixed red bar; the number in the bar is the
// round the game starts with.
#include "machine/machine.h"

namespace keltar {

// Up and down scroll the column (round 1..99 in the bar), RETURN sets
// RoundNumber to the round in the bar and leaves the box on the screen. ESC
// sets choice to 7, leaves RoundNumber at -2 and restores the screen under
// the box; otherwise choice keeps its value.
void ChooseRound(Machine& m, int& choice);

}  // namespace keltar
