#include "machine/menu_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless_platform.h"

namespace keltar {
namespace {

// Each of the eight frame tiles in its own colour 1..8.
void PutFrameTiles(Display& d) {
  const int xs[] = {400, 408, 416, 400, 416, 400, 408, 416};
  const int ys[] = {780, 780, 780, 788, 788, 796, 796, 796};
  for (int i = 0; i < 8; ++i) d.FillBox(xs[i], ys[i], xs[i] + 7, ys[i] + 7, i + 1);
}

TEST(DrawFrame, CornersAndEdgesAroundAnUntouchedInside) {
  auto d = std::make_unique<Display>();
  PutFrameTiles(*d);
  d->FillBox(0, 0, 200, 200, 15);
  DrawFrame(*d, 16, 8, 4, 3);         // outer size 40 x 32
  EXPECT_EQ(d->ReadPixel(16, 8), 1);  // top-left
  EXPECT_EQ(d->ReadPixel(24, 8), 2);  // top edge
  EXPECT_EQ(d->ReadPixel(40, 8), 2);
  EXPECT_EQ(d->ReadPixel(48, 8), 3);   // top-right at x + 8w
  EXPECT_EQ(d->ReadPixel(16, 16), 4);  // left edge
  EXPECT_EQ(d->ReadPixel(48, 24), 5);  // right edge
  EXPECT_EQ(d->ReadPixel(16, 32), 6);  // bottom-left at y + 8h
  EXPECT_EQ(d->ReadPixel(32, 39), 7);
  EXPECT_EQ(d->ReadPixel(55, 39), 8);
  EXPECT_EQ(d->ReadPixel(24, 16), 15);  // inside untouched
  EXPECT_EQ(d->ReadPixel(56, 8), 15);   // nothing beyond the outer size
  EXPECT_EQ(d->ReadPixel(16, 40), 15);

  // w = 1 and h = 1: only the corners.
  auto e = std::make_unique<Display>();
  PutFrameTiles(*e);
  DrawFrame(*e, 80, 80, 1, 1);
  EXPECT_EQ(e->ReadPixel(80, 80), 1);
  EXPECT_EQ(e->ReadPixel(88, 80), 3);
  EXPECT_EQ(e->ReadPixel(80, 88), 6);
  EXPECT_EQ(e->ReadPixel(88, 88), 8);
}

TEST(IdleTwinkle, FadesTowardsATargetThenRests) {
  HeadlessPlatform p;
  Font font;
  auto m = std::make_unique<Machine>(p, font);
  m->TempoFactor = 10;
  m->display.StandardPalette();  // entry 4 starts at (42, 0, 0)

  std::vector<Rgb6> seen;  // entry 4 after every call that changed it
  std::vector<int> change_calls;
  Rgb6 last = m->display.GetPaletteEntry(4);
  for (int call = 1; call <= 4000; ++call) {
    IdleTwinkle(*m);
    const Rgb6 now = m->display.GetPaletteEntry(4);
    if (!(now == last)) {
      // Every component moves by at most one step.
      EXPECT_LE(std::abs(now.r - last.r), 1);
      EXPECT_LE(std::abs(now.g - last.g), 1);
      EXPECT_LE(std::abs(now.b - last.b), 1);
      change_calls.push_back(call);
      seen.push_back(now);
    }
    last = now;
  }
  ASSERT_GE(change_calls.size(), 3u);
  // Changes come every TempoFactor calls while fading ...
  EXPECT_EQ(change_calls[1] - change_calls[0], 10);
  // ... and each fade ends on one of the six menu colours, then holds for
  // three TempoFactor of ticks, each tick TempoFactor calls long.
  const std::vector<Rgb6> targets = {{0, 0, 42}, {0, 42, 0},  {0, 42, 42},
                                     {42, 0, 0}, {42, 0, 42}, {63, 42, 21}};
  bool found_rest = false;
  for (std::size_t i = 1; i < change_calls.size(); ++i) {
    const int gap = change_calls[i] - change_calls[i - 1];
    if (gap > 10) {
      EXPECT_NE(std::find(targets.begin(), targets.end(), seen[i - 1]), targets.end());
      // 30 hold ticks, then the tick that picks the next target also takes its
      // first step; a target equal to the colour reached means a second rest.
      EXPECT_EQ(gap % (10 * 3 * 10 + 10), 0) << gap;
      found_rest = true;
    }
  }
  EXPECT_TRUE(found_rest);
}

// What the player sees of a waiting menu: the bar, in entry 4, is shown in
// its next colour every TempoFactor passes of a millisecond, so about every
// 0.2 s at tempo 5.
TEST(IdleTwinkle, TheBarChangesColourOnTheScreenEveryTempoFactorMilliseconds) {
  struct Case {
    float tempo_factor;
    double step_seconds;
  } cases[] = {{200, 0.200}, {111.111f, 0.112}, {1000, 1.000}};
  for (const Case& c : cases) {
    HeadlessPlatform p;
    Font font;
    Machine m(p, font);
    m.TempoFactor = c.tempo_factor;
    m.display.StandardPalette();
    m.display.SetPaletteEntry(4, 21, 21, 21);  // at least 21 steps from any target
    m.display.FillBox(128, 177, 271, 193, 4);  // the bar
    const double seconds = 10 * c.step_seconds;
    while (p.Now() < seconds) {
      m.PollKey();
      IdleTwinkle(m);
    }
    // The first frame, then one for each of the ten steps (the fade lasts
    // longer than the run).
    const std::vector<double>& shown = p.presents();
    ASSERT_GE(shown.size(), 10u) << c.tempo_factor;
    for (std::size_t k = 2; k < shown.size(); ++k)
      EXPECT_NEAR(shown[k] - shown[k - 1], c.step_seconds, 1e-6) << c.tempo_factor;
  }
}

TEST(MenuBar, MovingRestoresTheScreenUnderTheOldPlace) {
  HeadlessPlatform p;
  Font font;
  auto m = std::make_unique<Machine>(p, font);
  Display& d = m->display;
  for (int y = 170; y < 280; ++y)
    for (int x = 120; x < 290; ++x) d.SetPixel(x, y, (x + y) % 7 + 8);
  auto before = std::make_unique<Display>(d);
  MenuBar bar({128, 18, 16, 0, 271, 0, 14, 320, 740, 19});
  bar.SaveAt(d, 178);
  bar.MoveTo(d, 178, "A");
  EXPECT_EQ(d.ReadPixel(128, 178), 4);
  EXPECT_EQ(d.ReadPixel(271, 192), 4);
  EXPECT_EQ(d.ReadPixel(271, 193), before->ReadPixel(271, 193));  // 15 rows of fill
  bar.MoveTo(d, 196, "B");
  bar.MoveTo(d, 250, "C");
  for (int y = 170; y < 240; ++y)
    for (int x = 120; x < 290; ++x) ASSERT_EQ(d.ReadPixel(x, y), before->ReadPixel(x, y));
}

}  // namespace
}  // namespace keltar
