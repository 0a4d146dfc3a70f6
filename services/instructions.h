#pragma once
// The INSTRUCTION entry of the game submenus: a striped, framed panel with
// the rules of one game, over the submenu screen. Pages 1 (Ball) and 2
// (Cobra) have a second screen; ESC on the first screen leaves at once.
#include "machine/machine.h"

namespace keltar {

// Page 1 Ball, 2 Cobra, 3 Dia. The screen under the panel is as before on
// return; any other page number returns at once.
void ShowInstructions(Machine& m, int page);

}  // namespace keltar
