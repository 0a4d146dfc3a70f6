#pragma once
// A plain model of what follows a Dia landing, kept apart from the game: a
// grid of colour numbers instead of a screen, the lines of the well listed
// by hand, runs found as whole stretches of one colour. The tests hold the
// game against it; the soak sessions use it to look for lines of three.
//
// The rules it models: a wave walks six passes over the well (rows; columns;
// the falling diagonals down from the left edge, then up from the right edge;
// the rising diagonals down from the right edge, then up from the left edge)
// and records every ball of a stretch of three or more of one colour, in the
// order of the walk. A line walked by two passes, and a ball on two crossing
// stretches, are recorded twice. All recorded balls burst, every column
// closes its gaps downwards, and each recorded ball pays 10 points; a wave
// with a stretch of the task's colour in the task's direction pays 300 more
// in ARCADE and counts the task down. Waves follow until one moves no ball.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace keltar::testing::diamodel {

inline constexpr int kWidth = 11, kHeight = 17;  // columns 0..10, rows 0..16 (row 16 at the foot)

// 0 an empty cell, 1..6 a ball of that colour.
using Grid = std::array<std::array<int, kWidth>, kHeight>;  // [row][column]

struct Cell {
  int column = 0, row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Task directions: 1 across, 2 down, 3 rising (lower left to upper right),
// 4 falling (upper left to lower right); 0 no task.
struct Task {
  int direction = 0;
  int colour = 0;
};

struct Wave {
  std::vector<Cell> recorded;  // in the order of the walk, a cell once per stretch it is on
  bool task = false;           // the wave held the task's stretch
  bool moved = false;          // balls fell after the burst
};

// The first wave's scan of the grid: what it records and whether it held the task.
Wave Scan(const Grid& grid, const Task& task);

struct Clearing {
  std::vector<Wave> waves;  // every wave, the last one moving nothing
  Grid after;
  int points = 0;      // all waves, the task's 300 included
  int tasks_paid = 0;  // waves that paid the task (ARCADE only)
};

Clearing Clear(Grid grid, const Task& task, bool arcade);

// Where the first stretch of three or more of one colour lies, if any.
std::optional<Cell> LineOfThree(const Grid& grid);

// The grid as rows of text, row 0 first: '.' empty, '1'..'6' a ball.
std::string Show(const Grid& grid);

}  // namespace keltar::testing::diamodel
