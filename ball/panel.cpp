/*
 * Paints the side panel for play or for the level editor and rewrites the single value fields in
 * it. BallPanel fills the background first and lays frames and captions over it, which wipes
 * earlier values. The field writers draw only letters at fixed places, so a shorter value has to
 * blank what a longer one left behind. The editor panel writes its round number itself, while the
 * game panel leaves its value fields to later calls.
 */
#include "ball/panel.h"

#include <string>

#include "ball/layout.h"
#include "display/large_letters.h"
#include "machine/menu_widgets.h"
#include "platform/number_rules.h"

namespace keltar::ball {

namespace {
void Label(Display& d, Point at, const std::string& text) {
  DrawLabel(d, text, at.x, at.y);
}

void TwoDigitField(Display& d, Point at, int value) {
  Label(d, at, Digits(value));
  // Going from 10 to 9 would otherwise leave the old 0 and read as 90; the second letter starts 16
  // pixels on.
  if (value < 10) DrawLabel(d, " ", at.x + 16, at.y);
}

void PanelBackground(Display& d) {
  d.FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColour);
}

// The mode captions, each centred over the panel.
struct ModeCaption {
  const char* text;
  int x;
};
// In PlayMode order, from 1. At 16 pixels a letter each caption centres on x 576: EASY is 64 wide
// from 544, TRAINER 112 wide from 520.
constexpr ModeCaption kModeCaptions[] = {{"EASY", 544}, {"SUPER", 536}, {"TRAINER", 520}};
constexpr int kModeCaptionY = 30;

void GamePanel(Machine& m) {
  Display& d = m.display;
  PanelBackground(d);
  // Seven equal frames at y 0, 56 and so on to 336; the sound switch gets the larger one below.
  for (int y = 0; y <= 336; y += 56) DrawFrame(d, kPanelFrameX, y, kPanelFrameWidth, 6);
  DrawFrame(d, kPanelFrameX, 392, kPanelFrameWidth, 8);
  DrawLabel(d, "BALL", 544, 10);
  const int mode = m.vars.PlayMode;
  // Keeps the table index within 0..2; with another mode the caption is left out.
  if (mode >= 1 && mode <= 3) {
    const ModeCaption& c = kModeCaptions[mode - 1];
    DrawLabel(d, c.text, c.x, kModeCaptionY);
  }
  DrawLabel(d, "POINTS", kFieldX, 66);
  DrawLabel(d, "ROUND", kFieldX, 122);
  DrawLabel(d, "SNAKES", kFieldX, 178);
  DrawLabel(d, "LIVES", kFieldX, 234);
  DrawLabel(d, "BOMBS", kFieldX, 290);
  DrawLabel(d, "BALLS", kFieldX, 346);
  DrawLabel(d, "-S-", kFieldX, 402);
  DrawLabel(d, "SOUND", kFieldX, 421);
}

void EditorPanel(Machine& m) {
  Display& d = m.display;
  PanelBackground(d);
  for (int y = 0; y <= 112; y += 56) DrawFrame(d, kPanelFrameX, y, kPanelFrameWidth, 6);
  DrawFrame(d, kPanelFrameX, 168, kPanelFrameWidth, 21);
  DrawFrame(d, kPanelFrameX, 344, kPanelFrameWidth, 14);
  DrawLabel(d, "BALL", 544, 10);
  DrawLabel(d, "EDITOR", 528, 30);
  DrawLabel(d, "ROUND", 528, 122);
  // The background fill has just wiped the number LoadRound wrote, so it is written again here.
  WriteRoundField(d, m.vars.RoundNumber);
  DrawLabel(d, "F2 PLAY", 520, 188);
  DrawLabel(d, "F3 FIND", 520, 218);
  DrawLabel(d, "F4 NEXT", 520, 248);
  DrawLabel(d, "F5 BACK", 520, 278);
  DrawLabel(d, "ESC END", 520, 308);
  // The four arrow keys: up above left, down and right.
  DrawLabel(d, "o", 568, 352);
  DrawLabel(d, "l u r", 536, 372);
  DrawLabel(d, "SPACE", 536, 398);
  DrawLabel(d, "NEW", 552, 418);
  DrawLabel(d, "BLOCK", 536, 438);
}
}  // namespace

// A kind that is neither of the two draws nothing.
void BallPanel(Machine& m, int kind) {
  if (kind == kEditorPanel) EditorPanel(m);
  if (kind == kGamePanel) GamePanel(m);
}

void WritePointsField(Display& d, std::int32_t score) {
  // No blank follows the digits, which suits a growing score; before a shorter one the field needs
  // ClearPointsField.
  Label(d, kPointsField, Digits(score));
}

void ClearPointsField(Display& d) {
  Label(d, kPointsField, std::string(kPointsFieldWidth, ' '));
}

void WriteRoundField(Display& d, int round) {
  TwoDigitField(d, kRoundField, round);
}
void WriteSnakesField(Display& d, int snakes) {
  TwoDigitField(d, kSnakesField, snakes);
}
void WriteBombsField(Display& d, int bombs) {
  TwoDigitField(d, kBombsField, bombs);
}
void WriteLivesField(Display& d, int lives) {
  // The added blank covers the last digit when the count loses one, as from 10 to 9.
  Label(d, kLivesField, Digits(lives) + " ");
}
void WriteBallsField(Display& d, int balls) {
  Label(d, kBallsField, Digits(balls) + " ");
}
void WriteSoundField(Display& d, bool clicks_on) {
  Label(d, kSoundField, clicks_on ? "OFF" : "ON ");
}

}  // namespace keltar::ball
