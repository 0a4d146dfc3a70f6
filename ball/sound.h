#pragma once
// The Ball game's clicks on the speaker: every ball that falls a cell, every
// step of the snake and every step of a burst plays one very short tone from
// a small table, the next one each time. The three table positions last for
// the whole program run (BallSession) and move only while the clicks are on.
#include "ball/ball_game.h"
#include "machine/machine.h"

namespace keltar::ball {

namespace click {
inline constexpr int kFall = 2;   // a ball falls or slides one cell
inline constexpr int kStep = 3;   // the snake makes a step
inline constexpr int kBurst = 4;  // a step of a burst
}  // namespace click

// One click of the kind (any kind other than 3 and 4 plays like kind 2);
// nothing while BallSoundOn is 0. The counter moves on before the tone is
// chosen, so a run's first click of each kind uses the table's second tone.
void BallSound(Machine& m, BallGame& g, int kind);

}  // namespace keltar::ball
