#pragma once
// The snake: placed in row 0 heading right, drawn piece by piece, moved one
// cell per step, growing by one cell per monster, and its animations and
// sounds. Entry k of the segment tables (1..250) holds the top-left pixel of
// its cell and the direction of the step by which the snake entered it;
// entry 1 is the head, L - 1 the tail end, L the cell the tail end left last
// (drawn blank).
//
// Every test reads the drawn board (probes.h). After each step the four
// blocked flags describe the head's neighbours, which is how the game
// refuses a turn into the body, an obstacle or the frame.
#include "cobra/cobra_game.h"
#include "cobra/probes.h"

namespace keltar::cobra {

// L = 10, head in cell (10, 0), entries 1..10 on cells 10 down to 1 of
// row 0, all heading right; the blocked flags cleared.
void PlaceSnake(Machine& m, CobraGame& g);

// Draws the whole snake over whatever the board showed there, with a step
// click and the stuck test (run with the monster counter as the previous
// life or round left it).
void DrawSnake(Machine& m, CobraGame& g);

// One step in direction d. A monster cell is always entered (the snake grows
// by one, 10 points); a blocked cell sets that direction's blocked flag and
// the snake does not move. Returns whether the snake moved.
bool StepSnake(Machine& m, CobraGame& g, Direction d);

// Sets the blocked flag of every neighbour of the head that is blocked and
// holds no monster, and the stuck flag when all four are set. Does nothing
// once no monster is left.
void SnakeStuckTest(Machine& m, CobraGame& g);

// A lost life: ten grey flashes, the death animation over the snake's cells,
// the cells emptied, and a pause of 80 monster steps while monsters are left.
void KillSnake(Machine& m, CobraGame& g);

// The end of a round: the tail end runs up to the head, Delay 10 a cell.
void RetractSnake(Machine& m, const CobraGame& g);

// 1 green, 2 orange, 3 red: palette entries 2 and 10, which the snake
// pieces are drawn in.
void SetSnakeColour(Machine& m, int colour);

// The click of one step, rising in five pitches; with the clicks off a
// Delay 1 instead, so the pace hardly changes.
void PlayStepClick(Machine& m, const CobraGame& g);

// The tail end at entry `length` - 1 (chosen by the direction of entry
// `length` - 2) and the blank piece at entry `length`.
void DrawTailEnd(Machine& m, int length);

// The cell of entry k.
Cell SegmentCell(const Machine& m, int k);

}  // namespace keltar::cobra
