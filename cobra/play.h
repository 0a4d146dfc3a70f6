#pragma once
// One KELTAR-COBRA game: the snake is steered through the boxes of the level
// file from `round` on and must eat every monster of a box (one segment and
// 10 points each). A box without monsters left is complete and the next one
// follows (after round 99, round 99 again) with the same points and lives.
// A stuck snake loses one of three lives and the box is tried again from the
// file. The game ends when the lives are used up (highscore table; in
// TRAINER mode the player may start again at the round reached), or when it
// is broken off with ESC and "N".
//
// A test play from the editor plays one box: the first completed round, the
// first lost life or ESC ends it, without dialog or highscore table.
//
// Each pass of the play loop polls one key and waits Delay 20; a pass in
// which the snake moves adds its step click (or Delay 1 with the clicks off).
//
// Preconditions: the Cobra pieces are in the store and the level file is
// open on channel 1 (the submenu's preparation), PlayMode is set. Returns
// with the board on the screen and `round` at the round reached.
#include "cobra/cobra_game.h"

namespace keltar {
class Services;
}

namespace keltar::cobra {

void PlayCobra(Machine& m, Services& s, int& round, bool test_play);

// How one pass of the play loop ended.
enum class PassEnd {
  kGoOn,           // the next pass follows
  kRoundComplete,  // no monster is left (found before the poll)
  kLifeLost,       // the snake was stuck
  kGameEnds,       // ESC in a test play, or the break dialog answered "N"
};

// One pass: the round-complete check, a monster step, the poll, Delay 20,
// the keys, the stuck check, the turn and the step.
PassEnd PlayPass(Machine& m, Services& s, CobraGame& g);

// The snake of a new life on the box as it is drawn: length 10, green, in
// row 0 heading right, and the monsters counted.
void StartLife(Machine& m, CobraGame& g, int round);

}  // namespace keltar::cobra
