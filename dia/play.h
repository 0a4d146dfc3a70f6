#pragma once
// One game of KELTAR-DIA, from its first column to game over or a break.
//
// Each pass of the loop lets the column fall one step and handles at most one
// key; after a landing (and its clearing waves) ARCADE may set the next task,
// and the next column appears. Keys, by their code only (so a capital P
// turns like the Down arrow, whose scan code it shares, and a capital S does
// nothing):
//   4, Left: left    6, Right: right    Space, 2, 8, Up, Down: turn
//   RETURN: drop the column at once     p: pause until p again
//   s: sound off or on                  ESC: BREAK / CONTINUE GAME, Y or N
#include "dia/dia_game.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::dia {

// Expects the Dia screen and the tiles in place (BuildDiaScreen) and, in
// ARCADE, the first task set. Shows the screen in the standard palette and
// returns when the game is over (after the highscore table) or broken off.
void PlayDia(Machine& m, Services& s, DiaGameState& g);

}  // namespace keltar::dia
