#include "dia/modes.h"

#include <gtest/gtest.h>

#include "dia_fixture.h"

namespace keltar::testing {
namespace {

using dia::DiaMode;

class DiaModesTest : public WellTest {
 protected:
  // The three task balls of the task's colour at these places, the rest of
  // the task box in the panel colour.
  bool ShowsTask(int colour, std::array<std::pair<int, int>, 3> at) {
    const Display& d = m().display;
    for (int y = 200; y < 272; ++y) {
      for (int x = 488; x < 560; ++x) {
        int want = 8;
        for (auto [bx, by] : at)
          if (x >= bx && x < bx + 24 && y >= by && y < by + 24)
            want = d.ReadPixel(dia::BallStoreX(colour) + x - bx, dia::kTaskBallStoreY + y - by);
        if (d.ReadPixel(x, y) != want) return false;
      }
    }
    return true;
  }
};

TEST_F(DiaModesTest, AnArcadeGameStartsWithFiveRowsOfColourOne) {
  Build(DiaMode::kArcade);
  EXPECT_TRUE(ShowsLabel(464, 100, "LECTION"));
  EXPECT_TRUE(ShowsLabel(480, 140, " 5 X "));
  EXPECT_TRUE(ShowsTask(1, {{{488, 224}, {512, 224}, {536, 224}}}));
  EXPECT_EQ(g().task.TaskPixel, 12);
  EXPECT_TRUE(ShowsLabel(464, 60, "ROUND  1"));
  EXPECT_TRUE(ShowsLabel(496, 16, "ARCADE"));
}

TEST_F(DiaModesTest, MammutShowsNoTask) {
  Build(DiaMode::kMammut);
  EXPECT_TRUE(ShowsLabel(496, 16, "MAMMUT"));
  for (int y = 100; y < 280; ++y)
    for (int x = 464; x < 600; ++x) ASSERT_EQ(m().display.ReadPixel(x, y), 8) << x << "," << y;
}

// Each landing with no task left sets the next task and raises the round:
// the four directions for each colour in turn, and after 24 tasks the quota
// rises by 5. A count gone below 0 (two waves of one landing) advances too,
// and a count above 0 does not.
TEST_F(DiaModesTest, TheTaskCycle) {
  Build(DiaMode::kArcade);
  m().vars.RoundNumber = 1;
  struct Expected {
    int task, direction, colour, quota;
  };
  const Expected expected[] = {{2, 2, 1, 5},  {3, 3, 1, 5},   {4, 4, 1, 5},
                               {5, 1, 2, 5},  {8, 4, 2, 5},   {9, 1, 3, 5},
                               {24, 4, 6, 5}, {25, 1, 1, 10}, {26, 2, 1, 10}};
  std::size_t next = 0;
  for (int task = 2; task <= 26; ++task) {
    g().task.TasksLeft = 1;
    dia::AdvanceTaskAtLanding(m(), g());
    ASSERT_EQ(m().vars.RoundNumber, task - 1) << "a task still to do stays";
    g().task.TasksLeft = task % 2 == 0 ? 0 : -1;
    dia::AdvanceTaskAtLanding(m(), g());
    EXPECT_EQ(m().vars.RoundNumber, task);
    if (next < std::size(expected) && expected[next].task == task) {
      const Expected& e = expected[next++];
      SCOPED_TRACE(task);
      EXPECT_EQ(g().task.TaskDirection, e.direction);
      EXPECT_EQ(g().task.TaskColour, e.colour);
      EXPECT_EQ(g().task.TaskQuota, e.quota);
      EXPECT_EQ(g().task.TasksLeft, e.quota);
      EXPECT_EQ(g().task.TaskPixel, dia::kBallCentreColour[std::size_t(e.colour)]);
    }
  }
  EXPECT_TRUE(ShowsLabel(464, 60, "ROUND  26"));
  EXPECT_TRUE(ShowsLabel(480, 140, " 10 X "));
  EXPECT_TRUE(ShowsTask(1, {{{512, 200}, {512, 224}, {512, 248}}}));
  // The next ARCADE game starts the cycle from the beginning.
  dia::ResetTask(g().task);
  dia::SetTask(m().display, g().task);
  EXPECT_EQ(g().task.TaskCounter, 1);
  EXPECT_EQ(g().task.TaskQuota, 5);
  EXPECT_TRUE(ShowsTask(1, {{{488, 224}, {512, 224}, {536, 224}}}));
}

TEST_F(DiaModesTest, TheDiagonalTasksArePictured) {
  Build(DiaMode::kArcade);
  g().task.TasksLeft = 0;
  dia::AdvanceTaskAtLanding(m(), g());
  g().task.TasksLeft = 0;
  dia::AdvanceTaskAtLanding(m(), g());
  EXPECT_TRUE(ShowsTask(1, {{{488, 248}, {512, 224}, {536, 200}}}));  // rising
  g().task.TasksLeft = 0;
  dia::AdvanceTaskAtLanding(m(), g());
  EXPECT_TRUE(ShowsTask(1, {{{488, 200}, {512, 224}, {536, 248}}}));  // falling
}

TEST_F(DiaModesTest, MammutRaisesTheRoundWithEveryFourthColumnAfterTheFirst) {
  Build(DiaMode::kMammut);
  m().vars.RoundNumber = 1;
  for (int column = 1; column <= 9; ++column) {
    dia::CountColumn(m(), g());
    EXPECT_EQ(m().vars.RoundNumber, column < 5 ? 1 : column < 9 ? 2 : 3) << column;
    if (column == 5) {
      EXPECT_TRUE(ShowsLabel(464, 60, "ROUND  2"));
    }
  }
}

}  // namespace
}  // namespace keltar::testing
