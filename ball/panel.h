#pragma once
// The side panel to the right of the Ball box (x 516..639, y 0..454): the
// game panel with its captions and value fields, and the editor panel with
// its key legend. Values are written in large letters without a leading
// blank; a field is written whenever its value changes, and a shorter value
// covers the old one with a trailing blank.
#include <cstdint>

#include "machine/machine.h"

namespace keltar::ball {

inline constexpr int kEditorPanel = 2, kGamePanel = 3;

// kind 2 the editor panel (with the round RoundNumber), kind 3 the game panel
// (captions only; the mode caption follows PlayMode); other kinds nothing.
void BallPanel(Machine& m, int kind);

void WritePointsField(Display& d, std::int32_t score);
// Blanks the points field, so that no digit of an earlier game stays.
void ClearPointsField(Display& d);
// The two-digit fields: a one-digit value is followed by a blank.
void WriteRoundField(Display& d, int round);
void WriteSnakesField(Display& d, int snakes);
void WriteBombsField(Display& d, int bombs);
// Lives and balls per snake are written with a trailing blank.
void WriteLivesField(Display& d, int lives);
void WriteBallsField(Display& d, int balls);
// What the S key would switch the clicks to: "OFF" while they are on.
void WriteSoundField(Display& d, bool clicks_on);

}  // namespace keltar::ball
