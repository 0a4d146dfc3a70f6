#pragma once
// The snake of the Ball game: it comes in at the top-left cell, moves one
// cell per pass in its heading and comes to rest when it is stopped from
// below in rows 3..18 while heading down, or when it can move nowhere.
// Its segments (1 is the head) are the machine's segment tables: position
// (top-left pixel of the cell), colour 1..6, phase and spin of the rolling
// ball.
#include "ball/ball_game.h"
#include "machine/machine.h"

namespace keltar::ball {

// A new snake of SnakeLength segments in the entry cell, coloured as the
// mode says, heading right; it is drawn with its first step.
void StartSnake(Machine& m, BallGame& g);

// Looks at the cell next to the head in direction d and sets that blocked
// flag when it is not empty (the frame is never empty; the bottom row is
// always blocked below). Returns the flag, which stays set until the snake
// makes a step.
bool ProbeBlocked(Machine& m, BallGame& g, Direction d);

// One step in direction d: blocked, the snake is drawn again in place;
// otherwise the tail cell is emptied, every segment moves up to the place of
// the one before, the head moves on, and the step clicks.
void StepSnake(Machine& m, BallGame& g, Direction d);

// Whether the snake has come to rest; when it has, its balls stop rolling
// (every one shows frame 1 or 5), drop, and lines burst.
bool CheckLanding(Machine& m, BallGame& g);

// Segment i drawn at its place: the head piece for the heading while the
// snake moves, otherwise the next frame of the rolling ball.
void DrawSegment(Machine& m, const BallGame& g, int i);

}  // namespace keltar::ball
