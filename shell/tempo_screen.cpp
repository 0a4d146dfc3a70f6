/*
 * Shows the SET TEMPO menu with a bouncing ball that demonstrates the chosen speed. Run saves the
 * screen beneath, then polls keys and calls DemoStep once per pass, so the ball's pace follows
 * TempoFactor. That factor, left in the machine on return, is the result; the starting tempo in
 * the settings is not changed.
 */
#include "shell/tempo_screen.h"

#include <array>
#include <string_view>

#include "machine/menu_widgets.h"

namespace keltar {

namespace {
// Entry 0 is a filler so that a tempo from 1 to 9 is its own index.
constexpr std::array<std::string_view, 10> kTempoTexts = {
    "", "1 SLOW", "2", "3", "4", "5 MEDIUM", "6", "7", "8", "9 QUICK"};
constexpr int kColumn = 36;
constexpr int kBallX = 384;
int TempoRow(int tempo) {
  return 261 + 18 * (tempo - 1);
}

constexpr MenuBarLayout kTempoBar = {264, 13, 17, -1, 367, -1, 15, 320, 760, kColumn};
}  // namespace

void TempoScreen::DemoStep(Machine& m, DemoBall& ball) {
  Display& d = m.display;
  move_counter_ += 1;
  // A move takes TempoFactor / 5 calls, so a smaller factor is faster: with a factor of 900 the
  // ball moves at each 180th call, with 100 at each 20th.
  if (move_counter_ < m.TempoFactor / 5) return;
  move_counter_ = 0;
  if (ball.down) {
    if (++ball.y == 399) ball.down = false;
  } else {
    if (--ball.y == 240) ball.down = true;
  }
  d.CopyBlock(144, 740, kBallX, ball.y, 3, 24);
  ball.frame_counter += 1;
  if (ball.frame_counter < m.TempoFactor / 5) return;
  ball.frame_counter = 0;
  ball.frame = ball.frame % 6 + 1;
  // The six frames lie side by side, 24 pixels apart, from x = 0 to 120. The new one is drawn,
  // then copied to x = 144, where the plain moves above fetch the current frame.
  d.CopyBlock(24 * (ball.frame - 1), 740, kBallX, ball.y, 3, 24);
  d.CopyBlock(kBallX, ball.y, 144, 740, 3, 24);
}

void TempoScreen::Run(Machine& m) {
  Display& d = m.display;
  // Keeps the area under the menu in unseen display memory; leaving copies it back with source and
  // target swapped.
  d.CopyBlock(256, 223, 160, 500, 20, 220);
  for (int y = 233; y <= 423; y += 2) d.FillBox(256, y, 368, y, 7);
  DrawFrame(d, 256, 232, 14, 24);
  d.FillBox(376, 232, 407, 432, 0);
  DrawFrame(d, 376, 232, 4, 24);
  d.FillBox(263, 224, 364, 250, 8);
  DrawFrame(d, 264, 223, 12, 3);
  DrawShadowedText(d, 231, kColumn, "SET TEMPO");
  for (int t = 1; t <= 9; ++t) d.DrawText(TempoRow(t), kColumn, kTempoTexts[std::size_t(t)], 15);

  MenuBar bar(kTempoBar);
  bar.SaveAt(d, TempoRow(1));
  int tempo = m.settings.start_tempo;
  bar.MoveTo(d, TempoRow(tempo), kTempoTexts[std::size_t(tempo)]);
  m.TempoFactor = m.Speed;

  DemoBall ball;
  DemoStep(m, ball);
  for (;;) {
    const Keystroke k = m.PollKey();
    IdleTwinkle(m);
    // Set anew on each pass, so a tempo chosen below takes effect at the next one.
    m.TempoFactor = m.Speed / float(tempo);
    DemoStep(m, ball);
    if (k.code == 80) {
      tempo = tempo == 9 ? 1 : tempo + 1;
      bar.MoveTo(d, TempoRow(tempo), kTempoTexts[std::size_t(tempo)]);
    } else if (k.code == 72) {
      tempo = tempo == 1 ? 9 : tempo - 1;
      bar.MoveTo(d, TempoRow(tempo), kTempoTexts[std::size_t(tempo)]);
    } else if (k.code == 27 || k.code == 13) {
      // Escape and Enter do the same: both keep the tempo shown, and there is no cancelling.
      d.CopyBlock(160, 500, 256, 223, 20, 220);
      return;
    }
  }
}

}  // namespace keltar
