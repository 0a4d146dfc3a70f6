/*
 * Draws the two side panels and the values shown in them, with positions and texts taken from the
 * tables in layout.h. Both panels start by filling the whole panel area, which wipes the value
 * fields, so values have to be written after the panel is drawn.
 */
#include "cobra/panel.h"

#include <string>
#include <string_view>

#include "cobra/layout.h"
#include "display/large_letters.h"
#include "machine/menu_widgets.h"
#include "platform/number_rules.h"

namespace keltar::cobra {

namespace {
constexpr int kEasyMode = 1, kTrainerMode = 3;

void Label(Display& d, std::string_view text, Point at) {
  DrawLabel(d, text, at.x, at.y);
}

// The number without its leading blank, cut to `places` characters.
std::string Field(std::int64_t value, std::size_t places) {
  // Keeps the leading characters: 1000 in three places shows as 100. A shorter number is not
  // padded.
  return Digits(value).substr(0, places);
}

void DrawPanelBackground(Display& d) {
  d.FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
  Label(d, "COBRA", kTitle);
}
}  // namespace

void DrawGamePanel(Display& d, int play_mode) {
  DrawPanelBackground(d);
  if (play_mode == kEasyMode) Label(d, "EASY", kEasyLabel);
  if (play_mode == kTrainerMode) Label(d, "TRAINER", kTrainerLabel);
  // The boxes start at y 0, 56 and so on to 336; the taller sound box follows at 392.
  for (int i = 0; i < kGameBoxes; ++i)
    DrawFrame(d, kPanelFrameX, kGameBoxStep * i, kBoxWidth, kBoxHeight);
  DrawFrame(d, kPanelFrameX, kSoundBoxY, kBoxWidth, kSoundBoxHeight);
  for (const Caption& c : kGameCaptions) Label(d, c.text, c.at);
}

void DrawEditorPanel(Display& d, int round) {
  DrawPanelBackground(d);
  for (const PanelBox& b : kEditorBoxes) DrawFrame(d, kPanelFrameX, b.y, kBoxWidth, b.h);
  for (const Caption& c : kEditorCaptions) Label(d, c.text, c.at);
  // Comes last because the background fill covers any round number drawn earlier.
  DrawRoundNumber(d, round);
}

void DrawRoundNumber(Display& d, int round) {
  Label(d, Field(round, 2), kRoundField);
  // Going from 10 to 9, the 9 replaces the 1 and this blank removes the 0.
  if (round < 10) Label(d, " ", kRoundSecondDigit);
}

void WritePoints(Display& d, std::int32_t score) {
  Label(d, Digits(score) + " ", kPointsField);
}
void ClearPoints(Display& d) {
  Label(d, "      ", kPointsField);
}
void WriteRound(Display& d, int round) {
  Label(d, Field(round, 2) + " ", kRoundField);
}
void WriteLength(Display& d, int length) {
  Label(d, Field(length, 3) + " ", kLengthField);
}
void WriteLives(Display& d, int lives) {
  Label(d, Field(lives, 2), kLivesField);
}
void WriteSound(Display& d, bool clicks_on) {
  // The blank after ON covers the last letter of OFF.
  Label(d, clicks_on ? "OFF" : "ON ", kSoundField);
}

}  // namespace keltar::cobra
