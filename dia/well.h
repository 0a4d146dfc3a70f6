#pragma once
// The Dia screen, built before every game behind a black palette: the well
// (x 24..303, y 0..463, inside x 32..295, y 8..455 in colour 0), and in the
// panel beside it the points box, the mode box (mode name, round and in
// ARCADE the task heading "LECTION") and the key legend. The tiles of the
// game go into the store from the first picture (see layout.h).
#include "dia/dia_game.h"
#include "machine/machine.h"

namespace keltar::dia {

// Loads the first picture (PictureMissing when it cannot be), copies the
// balls, the empty cell, the frames and the letter sheet into the store,
// clears the screen and draws the screen of the mode. The palette stays
// black; the task picture is drawn by SetTask.
void BuildDiaScreen(Machine& m, DiaMode mode);

}  // namespace keltar::dia
