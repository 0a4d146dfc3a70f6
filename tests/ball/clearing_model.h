#pragma once
// A second, plain account of what happens to the balls in a KELTAR-BALL box
// once they are at rest, kept apart from the game: it knows nothing of the
// screen, the store or the game's own code, only a grid of 20 x 18 cells
// and the rules as a player learns them. The tests run it beside the game
// on the same boxes and hold the two to the same result, and the soak
// sessions ask it whether a line of three was left standing.
//
// A cell is '.' (empty), '#' (a block) or any other character, a ball;
// two balls match when their characters are equal. Rows run 1..18 from the
// top, columns 1..20 from the left; a cell off the box is occupied and
// matches nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keltar::testing::ballmodel {

inline constexpr int kColumns = 20, kRows = 18;
inline constexpr char kFree = '.', kWall = '#';

struct Board {
  std::array<std::string, kRows> rows;

  Board() { rows.fill(std::string(kColumns, kFree)); }
  // Rows from the top; missing rows at the bottom are empty.
  static Board FromRows(const std::vector<std::string>& rows);

  // '+' off the box.
  char At(int c, int r) const;
  void Set(int c, int r, char what) { rows[std::size_t(r - 1)][std::size_t(c - 1)] = what; }
  bool IsBall(int c, int r) const;

  friend bool operator==(const Board&, const Board&) = default;
};

// The box as text, one row a line, the row numbers in front.
std::string Show(const Board& b);

// What the rules count beside the board.
struct Tally {
  std::int32_t score = 0;
  std::int32_t extra_life_points = 0;  // towards the next life, at 5000
  int lives = 0;
  int lives_given = 0;  // extra lives, each shown on the lives field at once
  int falls = 0;        // single-cell moves of a ball, each with its click
  int bursts = 0;       // lines of three burst, each an animation with 28 clicks
  friend bool operator==(const Tally&, const Tally&) = default;
};

struct Game {
  Board board;
  Tally tally;
  bool super_mode = false;  // SUPER settles the pile with a single pass
  int side_preference = 0;  // 0 or 1, kept over the whole run; 1 tries right first
};

// Every ball drops straight down while the cell below it is free.
void Drop(Game& g);
// Lines of three burst until none is left; balls drop after every scan that
// burst something.
void Burst(Game& g);
// The pile slides into its gaps (and then bursts): straight down where it
// can, else diagonally down past a ball beside it, never past a block.
void Settle(Game& g);
// The snake's cells are emptied (it leaves no balls), then the pile settles.
void Bomb(Game& g, const std::vector<std::array<int, 2>>& snake_cells);
// Balls go from rows 3..18; with scoring each free cell there is a point.
void Sweep(Game& g, bool scoring);

// A line of three one colour that the clearing would still burst, if the
// board holds one: its lowest (for a row: leftmost) cell and its direction.
struct Line {
  int column, row, step_column, step_row;
};
std::optional<Line> LineLeft(const Board& b);

}  // namespace keltar::testing::ballmodel
