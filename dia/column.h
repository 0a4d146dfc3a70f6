#pragma once
// The falling column of three balls, from appearing to landing.
//
// A column appears in the middle of the spawn row (x 152, y 24) through the
// 13 appear frames with a rising tone, falls 2 pixels per step (Delay 5), can
// be moved a cell left or right and turned (its colours rotate downwards),
// and lands when the pixel in the third line below it shows anything, or on
// the floor with its top at y 384. The screen is the board: every move is a
// block copy of the column's copy in the store.
#include "dia/dia_game.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::dia {

// Three random colours, the appear animation (keys typed before it are
// dropped, keys typed during it stay), the column drawn, falling again; in
// MAMMUT the column is counted for the round.
void SpawnColumn(Machine& m, Services& s, DiaGameState& g);

// The ball tiles of the column's colours into its store copy and onto the
// screen at (X, Y).
void DrawColumn(Display& d, const FallingColumn& col);

enum class FallResult { kFalling, kLanded, kGameOver };

// One fall step (with Delay 5 unless `quick`). A column that cannot leave the
// spawn row ends the game: after Delay 100 the highscore table asks for a
// name when the score enters it. A landing runs the clearing waves and drops
// the keys typed meanwhile.
FallResult FallStep(Machine& m, Services& s, DiaGameState& g, bool quick);

// One cell left or right, unless a wall or a ball beside the column (or in
// the line below it) is in the way.
void MoveColumnLeft(Display& d, FallingColumn& col);
void MoveColumnRight(Display& d, FallingColumn& col);

// The bottom ball goes to the top, the others one down; always allowed.
void TurnColumn(Display& d, FallingColumn& col);

}  // namespace keltar::dia
