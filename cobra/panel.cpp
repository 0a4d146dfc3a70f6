#include "cobra/panel.h"

#include <string>

#include "cobra/layout.h"
#include "display/large_letters.h"
#include "machine/menu_widgets.h"
#include "platform/number_rules.h"

namespace keltar::cobra {

namespace {
constexpr int kEasyMode = 1, kTrainerMode = 3;

void Label(Display& d, const std::string& text, Point at) {
  DrawLabel(d, text, at.x, at.y);
}

// The number without its leading blank, cut to `places` characters.
std::string Field(std::int64_t value, std::size_t places) {
  return Digits(value).substr(0, places);
}

void DrawPanelBackground(Display& d) {
  d.FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
  DrawLabel(d, "COBRA", kTitle.x, kTitle.y);
}
}  // namespace

void DrawGamePanel(Display& d, int play_mode) {
  DrawPanelBackground(d);
  if (play_mode == kEasyMode) DrawLabel(d, "EASY", kEasyLabel.x, kEasyLabel.y);
  if (play_mode == kTrainerMode) DrawLabel(d, "TRAINER", kTrainerLabel.x, kTrainerLabel.y);
  for (int y = 0; y <= 336; y += 56) DrawFrame(d, kPanelFrameX, y, 15, 6);
  DrawFrame(d, kPanelFrameX, 392, 15, 10);
  DrawLabel(d, "POINTS", 528, 66);
  DrawLabel(d, "ROUND", 528, 122);
  DrawLabel(d, "LENGHT", 528, 178);
  DrawLabel(d, "LIVES", 528, 234);
  DrawLabel(d, "-S-", 528, 402);
  DrawLabel(d, "SOUND", 528, 421);
}

void DrawEditorPanel(Display& d, int round) {
  DrawPanelBackground(d);
  DrawFrame(d, kPanelFrameX, 0, 15, 6);
  DrawFrame(d, kPanelFrameX, 56, 15, 6);
  DrawFrame(d, kPanelFrameX, 112, 15, 6);
  DrawFrame(d, kPanelFrameX, 168, 15, 21);
  DrawFrame(d, kPanelFrameX, 344, 15, 16);
  DrawLabel(d, "EDITOR", kEditorLabel.x, kEditorLabel.y);
  DrawLabel(d, "ROUND", 528, 122);
  DrawLabel(d, "F2 PLAY", 520, 188);
  DrawLabel(d, "F3 FIND", 520, 218);
  DrawLabel(d, "F4 NEXT", 520, 248);
  DrawLabel(d, "F5 BACK", 520, 278);
  DrawLabel(d, "ESC END", 520, 308);
  // The arrow keys: up above left, down and right.
  DrawLabel(d, "o", 568, 360);
  DrawLabel(d, "l u r", 536, 380);
  DrawLabel(d, "SPACE", 536, 410);
  DrawLabel(d, "NEW", 552, 430);
  DrawLabel(d, "BLOCK", 536, 450);
  DrawRoundNumber(d, round);
}

void DrawRoundNumber(Display& d, int round) {
  Label(d, Field(round, 2), kRoundField);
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
  Label(d, clicks_on ? "OFF" : "ON ", kSoundField);
}

}  // namespace keltar::cobra
