#pragma once
// The only code that reads the Ball box back from the screen. A cell holds
// what the colour of its centre pixel says: 0 empty, 7 a block, any other
// colour a ball of that colour (or a part of the moving snake). Two balls
// match when their centre colours are equal. The editor also looks at the
// pixel (4, 4) of a cell, which tells a block (7) from an empty cell (0)
// with or without the cursor drawn over it.
#include "display/display.h"

namespace keltar::ball {

inline constexpr int kCentreProbe = 12;  // (12, 12) of a cell
inline constexpr int kCornerProbe = 4;   // (4, 4) of a cell

inline constexpr int kEmpty = 0;
inline constexpr int kBlock = 7;
// What a probe beyond the box reads: the frame and the panel never show 0 or
// a ball's colour, so such a cell is occupied and matches nothing.
inline constexpr int kOutside = -1;

// The centre colour of cell (c, r); kOutside for cells off the board.
int CellContent(const Display& d, int c, int r);

inline bool IsBall(int content) {
  return content != kEmpty && content != kBlock && content != kOutside;
}

// The centre colour of the cell whose top-left pixel is (x, y).
inline int ContentAt(const Display& d, int x, int y) {
  return d.ReadPixel(x + kCentreProbe, y + kCentreProbe);
}
// The pixel (4, 4) of the cell whose top-left pixel is (x, y).
inline int CornerAt(const Display& d, int x, int y) {
  return d.ReadPixel(x + kCornerProbe, y + kCornerProbe);
}

// The empty cells of the box, read from the screen (0..360).
int CountFreeCells(const Display& d);

}  // namespace keltar::ball
