#pragma once
// The sprites and tiles of the first picture, each drawn into a canvas of
// its own size; picture1.cpp puts them where the games copy them from.
#include "tools/datagen/canvas.h"

namespace keltar::datagen {

// --- Ball game (24 x 24) -------------------------------------------------
// Ball of colour k = 1..6 in rolling frame 1..6. Its centre pixel (12, 12)
// is the colour's light shade in every frame; the corners stay 0.
Canvas BallBall(int k, int frame);
// The leading ball of a snake of colour k, looking in direction 2, 4, 6 or 8.
Canvas BallHead(int k, int direction);
// Fixed block: grey 7 at the centre and at (4, 4).
Canvas BallBlock();
// The editor's cursor over a block: the block with a red marker round it.
Canvas BallBlockCursor();

// --- Dia game (24 x 24) --------------------------------------------------
// Ball of colour k: centre pixel 12, 10, 9, 13, 14 or 11; (12, 0) is 0 and
// (12, 2) is the ball, so that a falling column stops on the cell grid.
Canvas DiaBall(int k);
// The same ball on the panel grey, as the task picture shows it.
Canvas DiaTaskBall(int k);

// --- Shared ----------------------------------------------------------------
// Explosion frame 1..13, from the white flash to the last wisps of smoke.
Canvas Explosion(int frame);
// The thick board frame: Canvas of 80 x 24 laid out as the pieces lie side
// by side (left and right edge at the top, corners and edge pieces below).
Canvas BoardFramePieces();
// The eight 8 x 8 tiles of menu and panel frames in a 3 x 3 grid (24 x 24).
Canvas FrameTiles();
// The letter sheet: 16 x 3 cells of 16 x 16 on the panel grey (256 x 48).
Canvas LetterSheet();

// --- Cobra game (32 x 32) ------------------------------------------------
// Obstacles: grey 7 at (16, 23) and solid over every probe point.
Canvas CobraObstacle(bool variant_b);
// Monster animation frame 1..7: orange 14 at (16, 21), (16, 22), (16, 23).
Canvas CobraMonster(int frame);
// Snake pieces in the two snake colours 2 and 10 (and 0). Sides are given as
// direction codes: the side where the neighbour towards the tail lies and the
// side where the neighbour towards the head lies.
Canvas CobraBody(int tail_side, int head_side);
Canvas CobraHead(int facing);
Canvas CobraTail(int head_side);
// Death animation frame 0..9: 0 is the brightest, 9 the faintest.
Canvas CobraDeath(int frame);

}  // namespace keltar::datagen
