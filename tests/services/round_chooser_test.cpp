/*
 * Drives the round chooser with scripted keys and checks the round it stores, the scrolling number
 * column and the way out by Escape. Keys and timed looks at the screen are queued first, because
 * ChooseRound returns only after it has used up the keys. The result is then read from RoundNumber
 * and from the choice passed in.
 */
#include "services/round_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services_fixture.h"

namespace keltar {
namespace {

using testing::CountColour;
using testing::Screen;
using testing::ServicesTest;

constexpr Keystroke kUp = Keystroke::Extended(scan::kUp);
constexpr Keystroke kDown = Keystroke::Extended(scan::kDown);
constexpr Keystroke kEsc = Keystroke::Ordinary(27);
constexpr Keystroke kReturn = Keystroke::Ordinary(13);

class RoundChooserTest : public ServicesTest {
 protected:
  // The first wait leaves time to look at the untouched column at 0.05 s.
  void Keys(const std::vector<std::pair<Keystroke, int>>& keys) {
    platform_.Wait(0.1);
    for (auto [key, times] : keys) {
      for (int i = 0; i < times; ++i) platform_.Key(key, 0.005);
    }
  }
  // Whether line k of the number column shows a number (white text).
  bool LineShows(int k) {
    return CountColour(d(), 488, 254 + 19 * k, 519, 254 + 19 * k + 15, 15) > 0;
  }
};

TEST_F(RoundChooserTest, ChoosesTheRoundInTheBarWithinOneToNinetyNine) {
  struct Case {
    std::vector<std::pair<Keystroke, int>> keys;
    int round;
  };
  const Case cases[] = {
      {{{kReturn, 1}}, 1},
      {{{kDown, 3}, {kReturn, 1}}, 4},
      {{{kUp, 2}, {kDown, 1}, {kReturn, 1}}, 2},  // up at round 1 does nothing
      {{{kDown, 120}, {kReturn, 1}}, 99},         // nor down at round 99
      {{{kDown, 120}, {kUp, 1}, {kReturn, 1}}, 98},
      {{{Keystroke::Ordinary('P'), 2}, {kReturn, 1}}, 3},  // P has the code of the down arrow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    Keys(c.keys);
    // All cases share one machine, yet each call begins at round 1 again. Choosing a round leaves
    // the choice as it was.
    int choice = 2;
    s().ChooseRound(choice);
    EXPECT_EQ(m().vars.RoundNumber, c.round);
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(platform_.pending_keys(), 0);
  }
}

TEST_F(RoundChooserTest, ColumnScrollsUnderTheBar) {
  std::vector<bool> at_start, at_end;
  auto lines = [&] {
    std::vector<bool> v;
    for (int k = 0; k < 7; ++k) v.push_back(LineShows(k));
    return v;
  };
  platform_.At(0.05, [&] { at_start = lines(); });
  // 98 steps lead from round 1 to round 99.
  Keys({{kDown, 98}});
  platform_.At(platform_.ScriptTime() + 0.05, [&] { at_end = lines(); });
  platform_.Wait(0.1).Key(kReturn);
  int choice = 0;
  s().ChooseRound(choice);
  // Round 1 in the bar with nothing above it; at round 99 nothing below it.
  EXPECT_EQ(at_start, (std::vector<bool>{false, false, false, true, true, true, true}));
  EXPECT_EQ(at_end, (std::vector<bool>{true, true, true, true, false, false, false}));
  EXPECT_EQ(CountColour(d(), 400, 310, 527, 326, 4) > 0, true);  // the bar stays
}

TEST_F(RoundChooserTest, EscapeLeavesNoRoundAndRestoresTheScreen) {
  const auto screen = Screen(d());
  Keys({{kDown, 5}, {kEsc, 1}});
  int choice = 1;
  s().ChooseRound(choice);
  // Escape reports itself twice: the choice becomes 7 and the round -2.
  EXPECT_EQ(choice, 7);
  EXPECT_EQ(m().vars.RoundNumber, -2);
  EXPECT_EQ(Screen(d()), screen);
}

}  // namespace
}  // namespace keltar
