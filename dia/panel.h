#pragma once
// The labels of the side panel that change while a game runs: the round,
// the sound and pause switches, and the tasks still to do.
#include <cstdint>

#include "display/display.h"

namespace keltar::dia {

// "ROUND " and the round as number text: "ROUND  1" at (464, 60).
void DrawRound(Display& d, int round);
// What the S key does next: "OFF" while the sound is on, "ON " while it is off.
void DrawSoundState(Display& d, bool sound_on);
// What the P key does next: "ON " while the game runs, "OFF" while it is paused.
void DrawPauseState(Display& d, bool paused);
// The tasks left as number text and " X ": " 5 X " at (480, 140).
void DrawTasksLeft(Display& d, int tasks_left);

}  // namespace keltar::dia
