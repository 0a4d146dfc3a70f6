#pragma once
// Three or more equal balls in a line. After every landing the scan walks
// the well's lines in six passes and records each run of three or more
// balls of one colour, ball by ball, in the order of the walk:
//   1. the rows 0..16, left to right (horizontal)
//   2. the columns 0..10, top to bottom (vertical)
//   3. falling diagonals from column 0, start rows 16..1, down to the right
//   4. falling diagonals from column 10, start rows 15..0, up to the left
//   5. rising diagonals from column 10, start rows 16..1, down to the left
//   6. rising diagonals from column 0, start rows 15..0, up to the right
// Passes 3 and 4 both walk the five falling diagonals from column 0, rows
// 1..5 (to column 10, rows 11..15), and passes 5 and 6 both walk the five
// rising diagonals from column 10, rows 1..5: a run on one of those ten lines
// is recorded, and scores, twice. So does a ball on two crossing runs.
#include <cstdint>
#include <vector>

#include "dia/dia_game.h"
#include "display/display.h"

namespace keltar::dia {

// One line of a pass: its first cell, the step from cell to cell, and the
// direction code the task compares with.
struct ScanLine {
  int c, r, dc, dr;
  std::int16_t direction;
};

// Every line the scan walks, pass after pass, in the order of the walk.
const std::vector<ScanLine>& ScanLines();

struct ScanResult {
  std::vector<MatchEntry> entries;  // top-left corners of the cells, in order
  bool task_done = false;           // a run of three of the task's colour in its direction
};

// Reads the well and records its runs. The task is found in either mode
// (only ARCADE pays for it); a task of direction 0 is never found.
ScanResult FindMatches(const Display& d, const Task& task);

}  // namespace keltar::dia
