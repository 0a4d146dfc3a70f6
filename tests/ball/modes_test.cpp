/*
 * Colours snakes of four lengths under each mode and checks the rule between neighbouring
 * segments, not exact colours.
 */
#include "ball/modes.h"

#include <gtest/gtest.h>

namespace keltar::testing {
namespace {

using ball::Mode;

TEST(ModesTest, EasyAndTrainerColourPairsFromTheTailAndSuperNeverTwoNeighboursAlike) {
  Random rnd(7);
  WorkingTables t;
  for (int length : {6, 10, 15, 20}) {
    for (int n = 0; n < 200; ++n) {
      SCOPED_TRACE(length);
      for (Mode mode : {Mode::kEasy, Mode::kTrainer}) {
        ball::ColourSnake(rnd, mode, t, length);
        // Pairs count from the tail, so at length 15 they run 15-14 down to 3-2 and segment 1 has
        // no partner.
        for (int i = length; i >= 2; i -= 2) EXPECT_EQ(t.ball_colour[i], t.ball_colour[i - 1]);
        for (int i = 1; i <= length; ++i)
          EXPECT_TRUE(t.ball_colour[i] >= 1 && t.ball_colour[i] <= 6);
      }
      ball::ColourSnake(rnd, Mode::kSuper, t, length);
      for (int i = length; i >= 2; --i) EXPECT_NE(t.ball_colour[i], t.ball_colour[i - 1]);
    }
  }
  // Pairs really are random: across many snakes, neighbouring pairs differ now and then.
  int differ = 0;
  for (int n = 0; n < 50; ++n) {
    ball::ColourSnake(rnd, Mode::kEasy, t, 6);
    differ += t.ball_colour[6] != t.ball_colour[4];
  }
  // Six equally likely colours would differ in about 42 of 50 snakes, so 20 leaves wide room for
  // chance.
  EXPECT_GT(differ, 20);
}

}  // namespace
}  // namespace keltar::testing
