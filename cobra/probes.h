#pragma once
// The only code of the game that reads the board: what a cell holds is told
// by the colour of fixed pixels of the piece drawn there.
//
// A step in a direction looks at the target cell through that direction's
// probe points (tile-relative, from the cell's top-left pixel): the monster
// probe finds a monster by colour 14; the block probes find the cell blocked
// when any of them is not colour 0 (an obstacle, any part of the snake, the
// frame). A target cell outside the playfield is blocked without a look.
#include "cobra/cobra_game.h"
#include "cobra/layout.h"
#include "display/display.h"

namespace keltar::cobra {

inline constexpr int kMonsterColour = 14;
inline constexpr int kObstacleColour = 7;
inline constexpr int kEmptyColour = 0;

// The identity pixel of a cell: 7 obstacle, 0 empty, 14 monster.
inline constexpr Point kIdentityProbe{16, 23};
// Where the monster count looks.
inline constexpr Point kCountProbe{16, 22};
// The centre, which the editor reads to tell an empty cell from the others.
inline constexpr Point kCentreProbe{16, 16};

struct DirectionProbes {
  Point monster;
  int block_count;
  std::array<Point, 4> block;
};
// By DirectionIndex: down, left, right, up.
inline constexpr std::array<DirectionProbes, 4> kProbes = {{
    {{16, 23}, 3, {{{13, 5}, {16, 21}, {16, 27}}}},
    {{16, 23}, 3, {{{16, 16}, {8, 16}, {24, 16}}}},
    {{16, 23}, 4, {{{16, 6}, {16, 16}, {16, 26}, {8, 12}}}},
    {{16, 21}, 3, {{{16, 26}, {16, 16}, {16, 6}}}},
}};

// A cell by its top-left pixel.
struct Cell {
  int x, y;
  friend bool operator==(const Cell&, const Cell&) = default;
};
inline constexpr Cell CellAt(int c, int r) {
  return {CellX(c), CellY(r)};
}
// The neighbour of a cell in direction d.
Cell Neighbour(Cell cell, Direction d);
bool OnPlayfield(Cell cell);

// The monster probe of direction d shows a monster in the cell.
bool MonsterAt(const Display& d, Cell cell, Direction dir);
// A step in direction d into the cell would be blocked.
bool BlockedAt(const Display& d, Cell cell, Direction dir);
// The colour of a tile-relative pixel of a cell.
int ColourAt(const Display& d, Cell cell, Point probe);

}  // namespace keltar::cobra
