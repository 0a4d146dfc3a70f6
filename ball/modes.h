#pragma once
// Everything in which EASY, SUPER and TRAINER differ, apart from the mode's
// caption on the panel (panel.cpp) and the TRAINER question after the last
// life, which the highscore table asks by itself.
#include "ball/ball_game.h"
#include "machine/game_state.h"
#include "platform/random.h"

namespace keltar::ball {

// SUPER lets the pile settle with a single pass; the other modes settle it
// completely.
inline bool SettlesInOnePass(Mode mode) {
  return mode == Mode::kSuper;
}

// Colours segments 1..length of a new snake (segment 1 is the head). EASY and
// TRAINER: pairs of one random colour counted from the tail (with an odd
// length the head has a colour of its own). SUPER: every segment a random
// colour unlike the one behind it, so no two neighbours match.
void ColourSnake(Random& rnd, Mode mode, WorkingTables& t, int length);

}  // namespace keltar::ball
