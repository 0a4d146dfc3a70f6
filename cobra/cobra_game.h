#pragma once
// The state of one KELTAR-COBRA game. The board itself is not here: what a
// cell holds is read back from the screen (probes.h). The snake's segment
// positions and directions and the monster table live in the machine's
// working tables (segment_x/y/direction, monster_x/y/phase), which the game
// shares with the rest of the program.
#include <array>

namespace keltar {
class Machine;
}

namespace keltar::cobra {

// Directions as on the numeric keypad.
enum class Direction { kDown = 2, kLeft = 4, kRight = 6, kUp = 8 };
inline constexpr std::array<Direction, 4> kDirections = {Direction::kDown, Direction::kLeft,
                                                         Direction::kRight, Direction::kUp};
// 0 down, 1 left, 2 right, 3 up: the order of the stuck test and of tables.
inline constexpr int DirectionIndex(Direction d) {
  return d == Direction::kDown ? 0 : d == Direction::kLeft ? 1 : d == Direction::kRight ? 2 : 3;
}

struct Snake {
  // L: entries 1..L - 1 are shown, entry L is the cell the tail end left last
  // (drawn as the blank piece). The length field shows L.
  int length = 0;
  // One per direction (DirectionIndex): the neighbour there was found blocked.
  std::array<bool, 4> blocked{};
  bool ate = false;    // the cell being entered holds a monster
  bool stuck = false;  // the snake can move nowhere: the life is lost
};

struct CobraGame {
  bool test_play = false;  // run from the editor for one box
  bool clicks_on = true;   // the step clicks sound (key "s")
  Direction requested = Direction::kRight;
  Direction current = Direction::kRight;
  Snake snake;
  int monsters_left = 0;
};

// Counters that run for the whole program, never reset between games.
struct CobraCounters {
  int click = 0;         // the step click's pitch, 1..5 (0 before the first)
  int step_divider = 0;  // the monsters change frame on every fifth step
};
// The program run's counters, kept by the machine.
CobraCounters& ProgramCounters(Machine& m);

}  // namespace keltar::cobra
