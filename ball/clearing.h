#pragma once
// What happens to the balls once a snake has come to rest, all worked on the
// screen: balls drop straight down (Gravity), three balls of one colour in a
// line burst for points (ClearLines), a bomb lets the pile slide into its
// gaps (Bomb, Settle), the end of a round scores the free cells (SweepBoard),
// and a snake that costs a life explodes (SnakeExplosion).
//
// Scoring: 10 points for every base cell from which at least one line
// bursts, 1 point for every empty cell of rows 3..18 at the end of a round.
// Every 5000 points towards the next extra life give a life at once.
#include <cstdint>

#include "ball/ball_game.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::ball {

// Adds to Score and to ExtraLifePoints and shows the score; at 5000 extra-life
// points one more life, and the counting starts again from 0.
void AddPoints(Machine& m, BallGame& g, int points);

// Column by column from the left, each from the bottom row up: every ball
// drops while the cell below it is empty, one click per cell.
void Gravity(Machine& m, BallGame& g);

// Scans the base cells of rows 18 up to 3, each row from the left, for lines
// of three balls of the base's colour going up, right, up-right and up-left;
// each line found bursts at once. 10 points per base with a burst. After a
// scan with bursts the balls drop and the scan starts again, until no line is
// left. Horizontal lines in rows 1 and 2 never burst.
void ClearLines(Machine& m, BallGame& g);

// The burst animation of one cell, step `counter` (advanced by 1): steps
// 1..13 show the explosion frames 1..13, 14..26 the frames 13 down to 1, 27
// the empty cell; Delay 1 after each step.
void BurstStep(Machine& m, int x, int y, int& counter);

// Every ball slides down as far as it can, straight or diagonally past the
// balls beside it (not past a block), then lines burst. EASY and TRAINER
// repeat this until no ball moves; SUPER makes one pass.
void Settle(Machine& m, BallGame& g);

// The bomb: the box flashes grey 11 times, the snake disappears without
// leaving balls, and the pile settles.
void Bomb(Machine& m, BallGame& g);

// Rows 18 up to 3 are swept of their balls (blocks stay); with scoring each
// empty cell there is worth a point and shows a ball for a moment.
void SweepBoard(Machine& m, BallGame& g, bool scoring);

// The snake explodes where its segments lie, with the falling blips of the
// speaker effects while the clicks are on, and leaves empty cells.
void SnakeExplosion(Machine& m, Services& s, BallGame& g);

}  // namespace keltar::ball
