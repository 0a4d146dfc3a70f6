#pragma once
// A Cobra round and the game's rules for one life in it, pass by pass: the
// snake placed in row 0 heading right, one step per pass in the current
// direction, turns refused into a cell whose blocked flag is set, monsters
// always enterable, growth by one per monster, and the stuck test after each
// step. Used to check the solver's plays exactly as the game would run them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace keltar::datagen {

inline constexpr int kCobraColumns = 15;
inline constexpr int kCobraRows = 14;
inline constexpr int kCobraCells = kCobraColumns * kCobraRows;
inline constexpr int kCobraRecordLength = 225;
inline constexpr int kCobraRounds = 99;

struct CobraRound {
  // Index c + 15 r: '1' obstacle, 'M' monster, '0' empty.
  std::array<char, kCobraCells> cells;

  // Bytes 16..225 of a record; any character but '1' and 'M' is empty.
  static CobraRound FromRecord(std::string_view record);
  // 15 unused bytes ('0') and the 210 cells.
  std::string Record() const;
  int Monsters() const;
  char At(int c, int r) const { return cells[c + kCobraColumns * r]; }
};

struct CobraOutcome {
  bool finished = false;  // every monster eaten
  bool stuck = false;     // the snake could move nowhere: the life is lost
  int passes = 0;         // passes of the game loop played
  int length = 0;         // the snake's length field at the end
  int head_column = 0, head_row = 0;
};

// Plays one life of the round with one requested direction (2, 4, 6 or 8;
// 0 for no key) per pass and reports how it ended once the requests are used
// up, or earlier when the round was complete or the snake stuck.
CobraOutcome PlayCobraLife(const CobraRound& round, const std::vector<int>& requests);

}  // namespace keltar::datagen
