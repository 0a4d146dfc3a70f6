#pragma once
// The only code of the game that reads pixels. The well has no board array:
// a cell is read back by the colour of its centre pixel, 0 for the empty
// tile and one colour of its own for each of the six balls, and the falling
// column feels its way by single pixels below and beside it.
#include <array>

#include "dia/dia_game.h"
#include "display/display.h"

namespace keltar::dia {

// The centre colour of the ball of colour k (1..6), index 0 unused.
inline constexpr std::array<int, 7> kBallCentreColour = {0, 12, 10, 9, 13, 14, 11};

// The colour at the centre of cell (c, r): 0 when it is empty.
int CellColour(const Display& d, int c, int r);

// The pixel below the column that tells whether it may fall: on its centre
// pixel column, in the third line below it (line 2 of the cell below when
// the column stands on the rows, where every ball is already coloured while
// its line 0 is still 0).
int ProbeBelow(const Display& d, const FallingColumn& col);

// True when the centre pixel column of the cells to the left (side -1) or
// right (side +1) shows anything in the 72 lines beside the column or in the
// line below it.
bool SideIsBlocked(const Display& d, const FallingColumn& col, int side);

}  // namespace keltar::dia
