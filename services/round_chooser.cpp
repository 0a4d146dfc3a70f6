#include "services/round_chooser.h"

#include "machine/menu_widgets.h"
#include "platform/number_rules.h"

namespace keltar {

namespace {
// The box covers x 392..551, y 216..415; the screen there is kept at (320, 500).
constexpr int kBoxX = 392, kBoxY = 216, kBoxBytes = 20, kBoxLines = 200;
constexpr int kSaveX = 320, kSaveY = 500;
// The number column (with the bar behind it) is kept at (480, 500) and put
// back before each redraw of the list.
constexpr int kColumnX = 488, kColumnY = 254, kColumnBytes = 4, kColumnLines = 160;
constexpr int kColumnSaveX = 480, kColumnSaveY = 500;

constexpr int kLines = 7, kBarLine = 3, kLineSpacing = 19, kTextColumn = 62;
constexpr int kFirstTop = -2, kLastTop = 96;  // the round in the bar is top + 3

void DrawBox(Display& d) {
  for (int y = 225; y <= 397; y += 2) d.DrawLine(392, y, 530, y, 7);
  DrawFrame(d, 392, 224, 17, 21);
  d.FillBox(408, 216, 513, 248, 8);
  DrawFrame(d, 408, 216, 13, 3);
  DrawShadowedText(d, 225, 54, "PLAY ROUND");
  d.FillBox(400, 310, 527, 326, 4);
}

void DrawList(Display& d, int top) {
  d.CopyBlock(kColumnSaveX, kColumnSaveY, kColumnX, kColumnY, kColumnBytes, kColumnLines);
  for (int k = 0; k < kLines; ++k) {
    const int round = top + k;
    if (round > 0 && round < 100) {
      DrawShadowedText(d, kColumnY + kLineSpacing * k, kTextColumn, Digits(round).substr(0, 2));
    }
  }
}
}  // namespace

void ChooseRound(Machine& m, int& choice) {
  Display& d = m.display;
  m.FlushKeys();
  d.CopyBlock(kBoxX, kBoxY, kSaveX, kSaveY, kBoxBytes, kBoxLines);
  m.vars.RoundNumber = -2;
  int top = kFirstTop;
  DrawBox(d);
  d.CopyBlock(kColumnX, kColumnY, kColumnSaveX, kColumnSaveY, kColumnBytes, kColumnLines);
  DrawList(d, top);
  while (true) {
    const int key = m.PollKey().code;
    IdleTwinkle(m);
    if (key == scan::kDown && top < kLastTop) {
      ++top;
      DrawList(d, top);
    } else if (key == scan::kUp && top > kFirstTop) {
      --top;
      DrawList(d, top);
    } else if (key == 27) {
      choice = 7;
      d.CopyBlock(kSaveX, kSaveY, kBoxX, kBoxY, kBoxBytes, kBoxLines);
      return;
    } else if (key == 13) {
      m.vars.RoundNumber = std::int16_t(top + kBarLine);
      return;
    }
  }
}

}  // namespace keltar
