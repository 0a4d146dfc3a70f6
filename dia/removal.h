#pragma once
// What follows a landing: waves of bursting runs, falling balls and points,
// until a wave moves nothing.
//
// A wave: the scan of matching.h records the runs; every recorded ball
// bursts through the 13 frames (each frame shown on every entry in turn,
// Delay 0.2 and a falling blip per entry and frame), then the cells are
// emptied with one more blip each; the balls above the gaps fall as far as
// they can, without delay; the wave's points (10 per entry) slide down the
// points box into the score, and in ARCADE a wave that held the task pattern
// counts the task down and pays 300 more.
#include "dia/dia_game.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::dia {

struct WaveResult {
  int entries = 0;         // balls recorded (and burst) in this wave
  bool task_done = false;  // the wave held the task pattern
  bool moved = false;      // balls fell after the burst
};

// One wave as described above.
WaveResult RunWave(Machine& m, Services& s, DiaGameState& g);

// Waves until one moves nothing; on return no run of three is left.
void ClearMatches(Machine& m, Services& s, DiaGameState& g);

// One falling pass over the well: in every column, from row 15 up to row 0,
// a ball over an empty cell moves one row down, so a whole stack drops by one
// row per pass. True when anything moved.
bool FallingPass(Display& d);

// The points of the last wave (g.last_wave_points) appear right-aligned at
// x 407 under the top of the points box, slide down to y 272 (224 steps of
// Delay 0.3, one key read and dropped per step) and are added to Score,
// which is then drawn over them (within the box: from six digits on without
// its leading blank, and seven digits from the box's left inside edge).
void AddPoints(Machine& m, DiaGameState& g);

}  // namespace keltar::dia
