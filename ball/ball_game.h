#pragma once
// The state of KELTAR-BALL. BallSession lives as long as the program run
// (the side preference of the settling pile and the speaker's click
// counters); BallGame lives for one game. The snake's segments are kept in
// the working tables of the machine (segment x and y, ball colour, phase and
// spin), which the Ball and the Cobra snake share. What the box holds is
// never kept here: it is read back from the screen (probes.h).
#include <array>
#include <cstdint>

namespace keltar::ball {

// Directions as on the numeric keypad.
enum class Direction { kDown = 2, kLeft = 4, kRight = 6, kUp = 8 };

enum class Mode { kEasy = 1, kSuper = 2, kTrainer = 3 };

// What lasts for the whole program run.
struct BallSession {
  // Which side a ball that cannot drop tries first: counts 1, 0, 1, 0, ...
  // over the whole run, 1 meaning right first.
  std::int16_t side_preference = 0;
  // One counter per click table: ball falls, snake steps, burst steps.
  std::int16_t fall_clicks = 0;   // 0..5
  std::int16_t step_clicks = 0;   // 0..4
  std::int16_t burst_clicks = 0;  // 0..24
};

// The four directions a snake's head was found blocked in since its last
// step.
struct BlockedFlags {
  bool down = false, up = false, left = false, right = false;
  bool& operator[](Direction d) {
    switch (d) {
      case Direction::kDown:
        return down;
      case Direction::kUp:
        return up;
      case Direction::kLeft:
        return left;
      default:
        return right;
    }
  }
  bool All() const { return down && up && left && right; }
};

struct BallGame {
  explicit BallGame(BallSession& s, bool test = false) : session(s), test_play(test) {}

  BallSession& session;
  bool test_play;  // a test play of the box being edited

  std::int32_t ExtraLifePoints = 0;  // points towards the next extra life
  std::int16_t BallSoundOn = 1;      // the game's own switch for its clicks
  std::int16_t Bombs = 0;            // 0..20
  std::int16_t FreeCells = 0;        // empty cells when the round started
  std::int16_t SnakeLength = 6;      // 6..28
  std::int16_t SnakesLeft = 0;       // a round plays SnakesLeft - 1 snakes
  Direction Heading = Direction::kRight;
  Direction WantedHeading = Direction::kRight;
  BlockedFlags blocked;
  bool Landed = false;
};

}  // namespace keltar::ball
