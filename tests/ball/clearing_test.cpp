#include "ball/clearing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ball/panel.h"
#include "ball/sound.h"
#include "ball_fixture.h"

namespace keltar::testing {
namespace {

using ball::ClearLines;
using ball::Gravity;
using ball::Settle;
using ball::SweepBoard;

class ClearingTest : public BallBoardTest {
 protected:
  ClearingTest() { m().vars.PlayMode = 1; }
  std::int32_t Score() const { return m_->vars.Score; }
};

// Each case: the bottom rows before, after ClearLines, and the points.
struct LineCase {
  const char* what;
  Box before, after;
  int points;
};

TEST_F(ClearingTest, LinesOfThreeBurstFromTheirBaseAndScoreTenPerBase) {
  const std::vector<LineCase> cases = {
      {"four in a row: the leftmost three burst, the fourth stays",
       {"....................", "....................", "11112..............."},
       {"....................", "....................", "...12..............."},
       10},
      {"a column of three, found from its lowest ball",
       {"3...................", "3...................", "3..................."},
       {"....................", "....................", "...................."},
       10},
      {"diagonals up-right and up-left",
       {"..4...5.............", ".4#...#5............", "4##...##5..........."},
       {"....................", "..#...#.............", ".##...##............"},
       20},
      {"a V of five, both diagonals of one base, bursts whole",
       {"2...2...............", ".2.2................", "..2................."},
       {"....................", "....................", "...................."},
       10},
      {"an L of five bursts whole from its corner",
       {"6...................", "6...................", "666................."},
       {"....................", "....................", "...................."},
       10},
      {"balls that drop into a line burst in the next scan",
       {"5...................", "1...................", "1...................",
        "155................."},
       {"....................", "....................", "....................",
        "...................."},
       20},
      {"blocks never burst and hold the balls above",
       {"###3................", "1233................", "###3................"},
       {"###.................", "123.................", "###................."},
       10},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    m().vars.Score = 0;
    Draw(c.before);
    ClearLines(m(), g_);
    EXPECT_EQ(Bottom(int(c.after.size())), c.after);
    EXPECT_EQ(Score(), c.points);
  }
}

TEST_F(ClearingTest, ThreeInARowInTheEntryRowsNeverBurst) {
  Box box(ball::kRows, "....................");
  box[1] = "###.................";  // row 2: a shelf of blocks holding the balls
  box[0] = "111.................";
  Draw(box);
  ClearLines(m(), g_);
  EXPECT_EQ(Bottom(ball::kRows), box);
  EXPECT_EQ(Score(), 0);
}

TEST_F(ClearingTest, OnlyLinesWithACellBelowRowTwoBurst) {
  // Each case: the top four rows before and after, and the points; row 5 and
  // below are blocks, so nothing falls away.
  struct Case {
    const char* what;
    Box before, after;
    int points;
  };
  const std::vector<Case> cases = {
      {"three side by side in row 2, on a shelf, stay",
       {"....................", "222.................", "###.................",
        "####################"},
       {"....................", "222.................", "###.................",
        "####################"},
       0},
      {"a column from row 3 up to row 1 bursts",
       {"4...................", "4...................", "4...................",
        "####################"},
       {"....................", "....................", "....................",
        "####################"},
       10},
      {"a diagonal from row 3 up to row 1 bursts",
       {"..5.................", ".5#.................", "5##.................",
        "####################"},
       {"....................", "..#.................", ".##.................",
        "####################"},
       10},
      {"three side by side in row 3 burst",
       {"....................", "....................", "333.................",
        "####################"},
       {"....................", "....................", "....................",
        "####################"},
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().vars.Score = 0;
    Box box = c.before;
    box.resize(ball::kRows, "####################");
    Draw(box);
    ClearLines(m(), g_);
    Box top = Bottom(ball::kRows);
    top.resize(c.after.size());
    EXPECT_EQ(top, c.after);
    EXPECT_EQ(Score(), c.points);
  }
}

TEST_F(ClearingTest, AnExtraLifeShowsOnTheLivesFieldAtOnce) {
  // Each source of points, 10 points short of the next life.
  for (const bool sweep : {false, true}) {
    SCOPED_TRACE(sweep ? "the sweep" : "a burst");
    Box box(ball::kRows, "####################");
    box[17] = sweep ? "..........##########" : "111#################";
    Draw(box);
    m().vars.Lives = 2;
    ball::WriteLivesField(d(), 2);
    g_.ExtraLifePoints = 4990;
    if (sweep) {
      SweepBoard(m(), g_, true);
    } else {
      ClearLines(m(), g_);
    }
    EXPECT_EQ(m().vars.Lives, 3);
    EXPECT_TRUE(ShowsText(ball::kLivesField.x, ball::kLivesField.y, "3 "));
  }
}

TEST_F(ClearingTest, GravityDropsBallsStraightDownOntoBlocksAndBalls) {
  Draw({"1.2.3...............", "....#...............", "..4.................",
        "...................."});
  Gravity(m(), g_);
  EXPECT_EQ(Bottom(4), (Box{"....3...............", "....#...............", "..2.................",
                            "1.4................."}));
}

TEST_F(ClearingTest, ABurstTakesTwentyNineStepsOfThreeWaitsAndClicks) {
  Draw({"111................."});
  const double t0 = platform_.Now();
  ClearLines(m(), g_);
  // 29 passes of three Delay 1 (1/300 s at tempo 5), a click after all but the last.
  EXPECT_NEAR(platform_.Now() - t0, 87 / 300.0, 0.005);
  EXPECT_EQ(platform_.tones().size(), 28u);
  EXPECT_EQ(platform_.tones().front().hz, 390);  // the first burst click of the run
}

TEST_F(ClearingTest, ABallBesideABlockSlidesTheOtherWay) {
  // The preference says right first; the cell diagonally below on the right
  // is free, but a block stands beside the ball.
  session_.side_preference = 0;
  Draw({"...1#...............", "...2................"});
  Settle(m(), g_);
  EXPECT_EQ(Bottom(2), (Box{"....#...............", "..12................"}));
}

TEST_F(ClearingTest, EveryBallThatSitsOnAnotherTurnsTheSidePreferenceOverForTheWholeRun) {
  // Each case: the bottom rows before and after one Settle (EASY), from the
  // preference given; both sides are open to every ball that can slide.
  struct Case {
    const char* what;
    int preference;
    Box before, after;
    int preference_after;
  };
  const std::vector<Case> cases = {
      {"from 0 the first ball goes right, the next one left",
       0,
       {"..1.....2...........", "..3.....4..........."},
       {"....................", "..31...24..........."},
       0},
      {"from 1 the first ball goes left, the next one right",
       1,
       {"..1.....2...........", "..3.....4..........."},
       {"....................", ".13.....42.........."},
       1},
      {"a ball that cannot slide turns it over too, in every pass",
       0,
       {"#1#..2..............", ".3...4.............."},
       {"#1#.................", ".3..24.............."},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.side_preference = std::int16_t(c.preference);
    Draw(c.before);
    Settle(m(), g_);
    EXPECT_EQ(Bottom(2), c.after);
    EXPECT_EQ(session_.side_preference, c.preference_after);
  }
  // It is kept from one Settle to the next: a lone ball goes right, the
  // next lone ball left.
  session_.side_preference = 0;
  Draw({"....1...............", "....2..............."});
  Settle(m(), g_);
  Draw({"....1...............", "....2..............."});
  Settle(m(), g_);
  EXPECT_EQ(Bottom(2), (Box{"....................", "...12..............."}));
}

TEST_F(ClearingTest, ABombEmptiesTheSnakesCellsAndTheRestSlidesIntoTheGapsAndBursts) {
  // The 1 above the 3 can only slide down to the left (preference 1 tries
  // left first), where it makes a row of three 1s; the snake lies in row 10.
  Draw({"....................", "...1................", "11.3................"});
  g_.SnakeLength = 6;
  for (int i = 1; i <= 6; ++i) {
    const int c = 8 + std::min(i, 4);  // segments 4..6 on one cell, as at the entry
    m().tables.segment_x[std::size_t(i)] = std::int16_t(ball::CellX(c));
    m().tables.segment_y[std::size_t(i)] = std::int16_t(ball::CellY(10));
    ball::DrawPiece(d(), ball::BallPiece(2, 1), ball::CellX(c), ball::CellY(10));
  }
  session_.side_preference = 1;
  m().vars.Score = 0;
  ball::Bomb(m(), g_);
  EXPECT_EQ(Bottom(9),
            (Box{"....................", "....................", "....................",
                 "....................", "....................", "....................",
                 "....................", "....................", "...3................"}));
  EXPECT_EQ(Score(), 10);
}

TEST_F(ClearingTest, SuperSettlesOnePassWhileEasySettlesFully) {
  // A burst in the first pass opens a way for the ball above the 3; only a
  // further pass lets it slide there. The 5 moves in the first pass.
  const Box before = {".........5..........", "..2.................", ".#3111.............."};
  Draw(before);
  m().vars.PlayMode = 2;
  session_.side_preference = 0;
  Settle(m(), g_);
  EXPECT_EQ(Bottom(3),
            (Box{"....................", "..2.................", ".#3......5.........."}));

  Draw(before);
  m().vars.PlayMode = 1;
  session_.side_preference = 0;
  Settle(m(), g_);
  EXPECT_EQ(Bottom(3),
            (Box{"....................", "....................", ".#32.....5.........."}));
}

TEST_F(ClearingTest, TheSweepScoresEmptyCellsOfRowsThreeToEighteenAndGivesTheLifeAtOnce) {
  Box box(ball::kRows, "####################");
  box[0] = "1...................";  // row 1: never swept
  box[5] = "..1.2...............";  // row 6: two balls, 18 empty cells
  Draw(box);
  m().vars.Score = 4990;
  m().vars.Lives = 2;
  g_.ExtraLifePoints = 4990;
  SweepBoard(m(), g_, true);
  EXPECT_EQ(Score(), 5008);
  EXPECT_EQ(m().vars.Lives, 3);
  EXPECT_EQ(g_.ExtraLifePoints, 8);  // counting goes on from 0
  box[5] = "....................";
  EXPECT_EQ(Bottom(ball::kRows), box);

  // Without scoring only the balls go.
  box[5] = "..1.2...............";
  Draw(box);
  SweepBoard(m(), g_, false);
  EXPECT_EQ(Score(), 5008);
  box[5] = "....................";
  EXPECT_EQ(Bottom(ball::kRows), box);
}

TEST_F(ClearingTest, ClicksFollowTheirTablesForTheWholeRunAndStopWhileSwitchedOff) {
  for (int i = 0; i < 7; ++i) ball::BallSound(m(), g_, ball::click::kFall);
  g_.BallSoundOn = 0;
  ball::BallSound(m(), g_, ball::click::kStep);
  g_.BallSoundOn = 1;
  ball::BallSound(m(), g_, ball::click::kStep);
  ball::BallSound(m(), g_, 9);  // any other kind plays like a fall
  std::vector<double> hz;
  for (const auto& t : platform_.tones()) hz.push_back(t.hz);
  EXPECT_EQ(hz, (std::vector<double>{600, 800, 2200, 2400, 2600, 400, 600, 450, 800}));
  EXPECT_NEAR(platform_.tones()[7].seconds, 0.04 / 18.2, 1e-9);
}

}  // namespace
}  // namespace keltar::testing
