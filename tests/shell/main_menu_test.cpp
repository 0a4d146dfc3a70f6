#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "display/large_letters.h"
#include "display/picture.h"
#include "shell_fixture.h"

namespace keltar::testing {
namespace {

int BarEntry(const Machine& m) {
  return MainMenuBarEntry(m);
}

class MainMenuTest : public ShellFixture {};

TEST_F(MainMenuTest, BarFollowsTheKeysAndWraps) {
  struct Case {
    std::vector<Keystroke> keys;
    int entry;
  };
  const Case cases[] = {
      {{}, 1},
      {{kDown}, 2},
      {{kUp}, 5},
      {{kDown, kDown, kDown, kDown, kDown}, 1},
      {{kEsc}, 5},
      {{kEsc, kDown}, 1},
      {{Keystroke::Ordinary('P')}, 2},  // a typed P and H act as the arrows
      {{Keystroke::Ordinary('H')}, 5},
      {{kDown, Keystroke::Ordinary('x'), Keystroke::Ordinary(' ')}, 2},
  };
  for (const auto& c : cases) {
    HeadlessPlatform fresh;
    std::swap(p_, fresh);
    p_.Wait(0.5);
    for (const auto& k : c.keys) p_.Key(k, 0.05);
    int entry = -1;
    At(p_.ScriptTime() + 0.2, [&](Machine& m) { entry = BarEntry(m); });
    StopAt(p_.ScriptTime() + 0.3);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(entry, c.entry) << "after " << c.keys.size() << " keys";
  }
}

TEST_F(MainMenuTest, EscMovesToTheEndEntryAndEnterEnds) {
  p_.Wait(0.5);
  Keys({kEsc});
  bool running_after_esc = false;
  At(2.0, [&](Machine& m) { running_after_esc = BarEntry(m) == 5; });
  p_.Wait(2.0);
  Keys({kEnter});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(running_after_esc);
  EXPECT_FALSE(p_.display_open());
  EXPECT_LT(p_.Now(), 3.0);
}

TEST_F(MainMenuTest, ShowsTheMenuOverTheBackgroundWithTheCreditLine) {
  std::vector<Rgb6> bar_colours;
  for (double t = 1; t <= 20; t += 0.5) {
    At(t, [&](Machine& m) { bar_colours.push_back(m.display.GetPaletteEntry(4)); });
  }
  std::unique_ptr<Display> shown;
  At(1.0, [&](Machine& m) { shown = std::make_unique<Display>(m.display); });
  StopAt(20.5);
  EXPECT_EQ(Run(), -1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetPaletteEntry(7), (Rgb6{25, 25, 25}));  // the standard palette is on
  EXPECT_EQ(shown->ReadPixel(580, 10), 9);                   // the background picture
  EXPECT_EQ(shown->ReadPixel(128, 178), 4);                  // the bar on KELTAR-BALL
  EXPECT_EQ(shown->ReadPixel(3 * 8 - 8 + 1, 462), 4);        // the credit line, text column 3
  // The store holds the demo ball as shown, a copy of frame 1.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(shown->ReadPixel(144 + x, 740 + y), shown->ReadPixel(x, 740 + y));
  // While the menu waits, the bar's colour drifts and then rests.
  int changes = 0;
  for (std::size_t i = 1; i < bar_colours.size(); ++i)
    changes += !(bar_colours[i] == bar_colours[i - 1]);
  EXPECT_GT(changes, 5);
  EXPECT_LT(changes, int(bar_colours.size()) - 1);
}

// A failure that no game handled: the game's screen (here a full screen in
// colour 5 with a changed palette) cannot stay, so the menu is built anew on
// entry 1 and the report " 9  101" (an index outside a table, in entry 1)
// stands at the top left.
TEST_F(MainMenuTest, AFailureInsideAGameRebuildsTheMenuUnderItsReport) {
  games_[0] = [](Machine& m, Services&) -> SubmenuResult {
    m.display.FillBox(0, 0, 639, 479, 5);
    m.display.SetPaletteEntry(7, 63, 0, 0);
    throw std::out_of_range("board");
  };
  p_.Wait(0.5);
  Keys({kDown, kUp, kEnter});
  p_.Wait(1.0);
  Keys({kDown});
  std::unique_ptr<Display> shown;
  int entry = 0;
  At(p_.ScriptTime() + 0.5, [&](Machine& m) {
    shown = std::make_unique<Display>(m.display);
    entry = MainMenuBarEntry(m);
  });
  StopAt(p_.ScriptTime() + 0.6);
  EXPECT_EQ(Run(), -1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(entry, 2);  // polling again, the bar placed anew and moved on once
  for (int e = 0; e < 16; ++e) {
    if (e == 4) continue;  // the drifting colour of the bar
    EXPECT_EQ(shown->GetPaletteEntry(e), Display::Standard()[std::size_t(e)]) << e;
  }
  EXPECT_EQ(shown->ReadPixel(580, 10), 9);        // the background picture again
  EXPECT_EQ(shown->ReadPixel(8 * 0 + 1, 2), 15);  // six characters of report text
  EXPECT_EQ(shown->ReadPixel(8 * 5 + 1, 2), 15);
  EXPECT_EQ(shown->ReadPixel(8 * 6 + 1, 2), 1);  // and the picture beside them
}

// The rolling-ball frames of the menu lie over the top two rows of the
// letter sheet in the store; large letters drawn over the menu (a DISK
// ERROR box, for one) still show every letter whole, as the picture has it.
TEST_F(MainMenuTest, LargeLettersOverTheMenuAreWhole) {
  auto picture = std::make_unique<Display>();
  ASSERT_TRUE(LoadPicture(*picture, (dir_ / "KEL1PIC1.PQ").string()));
  std::unique_ptr<Display> drawn;
  At(1.0, [&](Machine& m) {
    drawn = std::make_unique<Display>(m.display);
    DrawLabel(*drawn, "ADGJMPSVY147", 0, 0);
  });
  StopAt(1.1);
  EXPECT_EQ(Run(), -1);
  ASSERT_TRUE(drawn);
  for (int k = 0; k < 12; ++k)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(drawn->ReadPixel(16 * k + x, y), picture->ReadPixel(360 + 16 * k + x, 80 + y))
            << "letter " << k << " at " << x << "," << y;
}

TEST_F(MainMenuTest, TempoScreenOpensAtFiveAndLeavesTheMenuAsItWas) {
  p_.Wait(0.5);
  Keys({kDown, kDown, kDown});
  std::vector<std::uint8_t> before;
  At(p_.ScriptTime() + 0.5,
     [&](Machine& m) { before.assign(m.display.pixels(), m.display.pixels() + 640 * 480); });
  p_.Wait(1);
  Keys({kEnter});
  p_.Wait(0.5);
  bool bar_on_five = false;
  float speed = 0, factor_at_five = 0, factor_at_nine = 0, factor_after_wrap = 0;
  At(p_.ScriptTime(), [&](Machine& m) {
    bar_on_five = m.display.ReadPixel(264, 332) == 4 && m.display.ReadPixel(264, 260) != 4;
    speed = m.Speed;
    factor_at_five = m.TempoFactor;
  });
  Keys({kDown, kDown, kDown, kDown});  // 9 QUICK
  p_.Wait(0.2);
  At(p_.ScriptTime(), [&](Machine& m) { factor_at_nine = m.TempoFactor; });
  Keys({kDown});  // wraps to 1 SLOW
  p_.Wait(0.2);
  bool bar_on_one = false;
  At(p_.ScriptTime(), [&](Machine& m) {
    factor_after_wrap = m.TempoFactor;
    bar_on_one = m.display.ReadPixel(264, 260) == 4;
  });
  Keys({kUp, kEsc});  // back to 9, and leave
  p_.Wait(0.5);
  std::vector<std::uint8_t> after;
  float factor_after = 0;
  At(p_.ScriptTime(), [&](Machine& m) {
    after.assign(m.display.pixels(), m.display.pixels() + 640 * 480);
    factor_after = m.TempoFactor;
  });
  // Opening again shows 5; leaving at once sets tempo 5.
  Keys({kEnter});
  p_.Wait(0.5);
  bool five_again = false;
  At(p_.ScriptTime(), [&](Machine& m) { five_again = m.display.ReadPixel(264, 332) == 4; });
  Keys({kEsc});
  p_.Wait(0.5);
  float factor_final = 0;
  At(p_.ScriptTime(), [&](Machine& m) { factor_final = m.TempoFactor; });
  StopAt(p_.ScriptTime() + 0.1);
  EXPECT_EQ(Run(), -1);

  EXPECT_TRUE(bar_on_five);
  EXPECT_FLOAT_EQ(factor_at_five, speed / 5);
  EXPECT_FLOAT_EQ(factor_at_nine, speed / 9);
  EXPECT_TRUE(bar_on_one);
  EXPECT_FLOAT_EQ(factor_after_wrap, speed / 1);
  EXPECT_FLOAT_EQ(factor_after, speed / 9);
  ASSERT_EQ(before.size(), after.size());
  EXPECT_TRUE(before == after) << "the main menu under the tempo box changed";
  EXPECT_TRUE(five_again);
  EXPECT_FLOAT_EQ(factor_final, speed / 5);
}

TEST_F(MainMenuTest, AStartTempoPacesTheRunAndIsWhereTheTempoScreenOpens) {
  settings_.start_tempo = 3;
  p_.Wait(0.5);
  float speed = 0, factor_in_menu = 0, factor_after = 0;
  bool bar_on_three = false;
  At(p_.ScriptTime(), [&](Machine& m) {
    speed = m.Speed;
    factor_in_menu = m.TempoFactor;
  });
  Keys({kDown, kDown, kDown, kEnter});
  p_.Wait(0.5);
  At(p_.ScriptTime(), [&](Machine& m) {
    bar_on_three = m.display.ReadPixel(264, 297) == 4 && m.display.ReadPixel(264, 332) != 4;
  });
  Keys({kDown, kEsc});  // tempo 4 for the rest of the run
  p_.Wait(0.5);
  At(p_.ScriptTime(), [&](Machine& m) { factor_after = m.TempoFactor; });
  StopAt(p_.ScriptTime() + 0.1);
  EXPECT_EQ(Run(), -1);
  EXPECT_FLOAT_EQ(factor_in_menu, speed / 3);
  EXPECT_TRUE(bar_on_three);
  EXPECT_FLOAT_EQ(factor_after, speed / 4);
}

TEST_F(MainMenuTest, DemoBallRollsAtTheTempoShown) {
  // The ball's top edge: the first lane row whose pixels are not all 0.
  auto ball_top = [](const Machine& m) {
    for (int y = 240; y < 424; ++y)  // inside the lane frame
      for (int x = 388; x < 404; ++x)
        if (m.display.ReadPixel(x, y) != 0) return y;
    return -1;
  };
  p_.Wait(0.5);
  Keys({kDown, kDown, kDown, kEnter});
  int y1 = 0, y2 = 0, y3 = 0, y4 = 0;
  At(2.0, [&](Machine& m) { y1 = ball_top(m); });
  At(4.0, [&](Machine& m) { y2 = ball_top(m); });
  p_.Wait(4.0);
  Keys({kDown, kDown, kDown, kDown});  // tempo 9
  At(5.0, [&](Machine& m) { y3 = ball_top(m); });
  At(6.0, [&](Machine& m) { y4 = ball_top(m); });
  StopAt(6.1);
  EXPECT_EQ(Run(), -1);
  // Tempo 5: one pixel per TempoFactor / 5 = 40 passes of about 1 ms: 25 pixels a second.
  EXPECT_NEAR(y2 - y1, 50, 3);
  // Tempo 9: TempoFactor 111, a pixel every 22.2 passes: about 45 a second.
  EXPECT_NEAR(y4 - y3, 45, 3);
}

}  // namespace
}  // namespace keltar::testing
