#pragma once
// The KELTAR-BALL entry of the main menu: a small box over the main menu
// with seven entries (PLAY EASY, PLAY SUPER, PLAY TRAINER, EDITOR,
// INSTRUCTION, HIGHSCORE, MAIN-MENUE) and a bar moved with the arrow keys.
// The play entries ask for the starting round first; the game and the editor
// use the whole screen.
#include "ball/ball_game.h"
#include "machine/submenu_result.h"

namespace keltar {
class Machine;
class Services;
}  // namespace keltar

namespace keltar::ball {

// Returns kBoxRestored when the player went back and only the submenu's own
// box was on the screen (already restored); kScreenUsed when the whole screen
// was used and the main menu must build itself anew.
SubmenuResult BallSubmenu(Machine& m, Services& s);

// The same with the state the game keeps for the program run given
// explicitly (BallSubmenu keeps one for the whole run).
SubmenuResult RunBallSubmenu(Machine& m, Services& s, BallSession& session);

// Before a game or the editor: the first picture is decoded behind a black
// palette, the Ball pieces, the letter sheet and the frame tiles go into the
// store, the screen is cleared and the level file is opened on channel 1.
void PrepareBallScreen(Machine& m);

}  // namespace keltar::ball
