#pragma once
// The Ball level editor. A cursor goes from cell to cell over rows 3..18 (the
// snakes' entry rows 1 and 2 cannot be reached) and the space bar sets or
// removes a block there. F2 plays the box as stored, F3 chooses a box by
// number, F4 and F5 step to the next or the previous box, ESC ends. Before
// F2..F5 and ESC act on a changed box, the editor asks whether to save it;
// saving writes the box as the screen shows it, all 18 rows, into its record
// of the level file.
//
// The cursor is the first frame of ball 1 over an empty cell and a marked
// block over a block; the 24 x 24 pixels under it are kept in the editor
// cursor background table while it is drawn.
#include "ball/ball_game.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::ball {

// Runs the editor from round 1 until ESC. Expects the Ball pieces in the
// store and the level file open on channel 1.
void RunEditor(Machine& m, Services& s, BallSession& session);

// The cursor at (x, y): over a block when colour is 7, otherwise over an
// empty cell.
void DrawBallCursor(Display& d, int x, int y, int colour);

}  // namespace keltar::ball
