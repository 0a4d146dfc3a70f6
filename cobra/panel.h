#pragma once
// The side panels of the game and of the editor (x 516..639), in large
// letters on dark grey, and the game's value fields. Each field is written
// whenever its value changes; a shorter value overwrites a longer one with
// its trailing blank.
#include <cstdint>

#include "display/display.h"

namespace keltar::cobra {

// "COBRA", the mode (EASY for 1, TRAINER for 3, nothing otherwise), the
// framed boxes and the captions POINTS, ROUND, LENGHT, LIVES, -S- SOUND.
void DrawGamePanel(Display& d, int play_mode);
// "COBRA", "EDITOR", the key legend, and the round number.
void DrawEditorPanel(Display& d, int round);

// The round's digits at (528, 143), and a blank over the second digit place
// when the round is below 10 (how the board drawing shows the round).
void DrawRoundNumber(Display& d, int round);

void WritePoints(Display& d, std::int32_t score);
void ClearPoints(Display& d);  // six blanks, at the start of a game
void WriteRound(Display& d, int round);
void WriteLength(Display& d, int length);
void WriteLives(Display& d, int lives);
// "OFF" while the step clicks sound (the key switches them off), "ON " while
// they are silent.
void WriteSound(Display& d, bool clicks_on);

}  // namespace keltar::cobra
