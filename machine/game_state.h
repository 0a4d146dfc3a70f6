#pragma once
// The variables all games and services share, and the working tables that
// are created once at start-up.
#include <array>
#include <cstdint>
#include <string>

namespace keltar {

struct GameVariables {
  std::int32_t Score = 0;
  std::int16_t Lives = 0;
  std::int16_t RoundNumber = 0;
  std::int16_t PlayMode = 0;  // Ball 1 EASY, 2 SUPER, 3 TRAINER; Cobra 1, 3; Dia 1
  std::int16_t SoundOn = 0;
  std::string PlayerName;  // the last name entered for a highscore
};

struct WorkingTables {
  std::array<std::int16_t, 1001> editor_cursor_background{};
  // Snake segments, shared by the Ball and the Cobra snake.
  std::array<std::int16_t, 251> segment_x{}, segment_y{};
  std::array<std::int16_t, 251> ball_colour{}, ball_phase{}, ball_spin{};
  std::array<std::int16_t, 251> segment_direction{};
  std::array<std::int16_t, 301> monster_x{}, monster_y{}, monster_phase{};
  int monster_bound = 300;
};

}  // namespace keltar
