#pragma once
// The highscore screen of the three games. After a game it finds the place
// of the new score, asks for the name, saves the table and shows it; from a
// submenu it only shows the table. In the TRAINER mode it finally asks
// whether the game goes on.
#include "machine/machine.h"

namespace keltar {

// from_menu 1: called from a submenu (table at x 256, y 171, the palette
// drifts while it waits); 0: after a game (table at x 160, y 140, a short
// pause after the key). game 1 Ball, 2 Cobra, 3 Dia. enter_new 1 checks
// Score for a new entry at round `round`. play_mode 3 asks the TRAINER
// question and writes its answer to `again` (1 yes, 0 no); otherwise `again`
// keeps its value. The screen under the table is restored on return. A
// failing file operation throws DiskError; records on disk are always whole.
void ShowHighscores(Machine& m, int from_menu, int round, int game, int play_mode, int enter_new,
                    int& again);

}  // namespace keltar
