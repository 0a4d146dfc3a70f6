#pragma once
// The Ball box on the screen: the thick frame, the rounds drawn from the
// level file, and the drawing of single cells from the store pieces.
//
// The box is 20 x 18 cells of 24 x 24 pixels at x 16..495, y 16..447, in a
// 16-pixel frame (x 0..511, y 0..463); the side panel lies to its right.
#include "ball/ball_game.h"
#include "ball/layout.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::ball {

// Copies a 24 x 24 piece of the store to (x, y).
void DrawPiece(Display& d, Point piece, int x, int y);

// Moves the picture of cell (x, y) to (tx, ty) and empties (x, y): a ball
// moves one cell and keeps the frame it shows.
void MoveCell(Display& d, int x, int y, int tx, int ty);

// The frame around the box, from the Ball's frame pieces.
void DrawBoardFrame(Display& d);

// RoundNumber is clamped into 1..99 and shown in the round field; then its
// record is drawn cell by cell, column pairs from the outside in (1 and 20,
// 2 and 19, ...), each column from the top.
void LoadRound(Machine& m);

// mode 1: the frame and round RoundNumber; mode 4: the frame and the next
// round (RoundNumber + 1, so round 99 again after 99); modes 0 and 3: the
// level editor from round 1 (editor.h); any other mode: nothing.
void BallBoard(Machine& m, Services& s, BallSession& session, int mode);

inline constexpr int kBoardDraw = 1, kBoardNext = 4, kBoardEditor = 0;

}  // namespace keltar::ball
