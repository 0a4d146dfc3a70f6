// What the player sees of the Ball animations that draw with no wait between
// their states: every state reaches the window and stays there a refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/board.h"
#include "ball/clearing.h"
#include "ball/layout.h"
#include "ball_fixture.h"

namespace keltar::testing {
namespace {

constexpr double kRefresh = 1 / 60.0;

class AnimationTest : public BallBoardTest {
 protected:
  AnimationTest() {
    m().vars.PlayMode = 1;
    m().vars.RoundNumber = 1;
    platform_.SetRefreshInterval(kRefresh);
    m().ShowScreen();
    platform_.SleepUntil(1);
  }
  // Row r of the box as text.
  std::string Row(int r) const {
    std::string s;
    for (int c = 1; c <= ball::kColumns; ++c) s += CellChar(c, r);
    return s;
  }
  // Calls look at every frame shown, with the screen as that frame shows it.
  void Watch(std::function<void()> look) {
    platform_.WatchPresents([look = std::move(look)](const FrameView&) { look(); });
  }
};

TEST_F(AnimationTest, ABombFlashesTheBackgroundGreyElevenTimesEachForARefresh) {
  Draw({"....................", "..1.2..............."});
  ball::DrawPiece(d(), ball::BallPiece(3, 1), ball::CellX(1), ball::CellY(1));
  g_.SnakeLength = 1;
  m().tables.segment_x[1] = std::int16_t(ball::CellX(1));
  m().tables.segment_y[1] = std::int16_t(ball::CellY(1));
  std::vector<bool> grey;
  Watch([&] { grey.push_back(d().GetPaletteEntry(0) == Rgb6{50, 50, 50}); });
  const double t0 = platform_.Now();
  ball::Bomb(m(), g_);
  ASSERT_GE(grey.size(), 22u);
  for (std::size_t k = 0; k < 22; ++k) EXPECT_EQ(grey[k], k % 2 == 0) << "frame " << k;
  EXPECT_EQ(std::count(grey.begin(), grey.end(), true), 11);
  // Grey and black in turn, a refresh each.
  const std::vector<double>& at = platform_.presents();
  const std::size_t first = at.size() - grey.size();
  EXPECT_DOUBLE_EQ(at[first], t0);
  for (std::size_t k = first + 1; k < first + 22; ++k)
    EXPECT_NEAR(at[k] - at[k - 1], kRefresh, 1e-9);
  EXPECT_EQ(Row(1), "....................");  // the snake went without leaving balls
}

TEST_F(AnimationTest, TheSweepShowsEachRowsBallsAndThePointsCountingUp) {
  Box box(ball::kRows, "####################");
  box[9] = "###...##############";   // row 10: 3 free cells
  box[17] = "#.....##########2###";  // row 18: 5 free cells and a ball
  Draw(box);
  m().vars.Score = 0;
  struct Shown {
    std::string row10, row18;
    std::int32_t score;
    bool field;  // the points field shows the score
  };
  std::vector<Shown> shown;
  Watch([&] {
    const std::int32_t s = m().vars.Score;
    shown.push_back({Row(10), Row(18), s,
                     ShowsText(ball::kPointsField.x, ball::kPointsField.y, std::to_string(s))});
  });
  ball::SweepBoard(m(), g_, true);
  // Each row's balls, then the row emptied.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].row18, "#11111##########2###");
  EXPECT_EQ(shown[0].score, 5);
  EXPECT_EQ(shown[1].row18, "#.....##########.###");
  EXPECT_EQ(shown[1].row10, "###...##############");
  EXPECT_EQ(shown[2].row10, "###111##############");
  EXPECT_EQ(shown[2].score, 8);
  EXPECT_EQ(shown[3].row10, "###...##############");
  for (const Shown& s : shown) EXPECT_TRUE(s.field) << s.score;
  EXPECT_NEAR(platform_.Now() - platform_.presents()[platform_.presents().size() - 4], 3 * kRefresh,
              1e-9);

  // Without scoring the balls go row by row.
  box[9] = "###.4.##############";
  Draw(box);
  m().ShowAndHold();
  shown.clear();
  ball::SweepBoard(m(), g_, false);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].row10, "###.4.##############");
  EXPECT_EQ(shown[0].row18, "#.....##########.###");
  EXPECT_EQ(shown[1].row10, "###...##############");
  EXPECT_EQ(shown[1].score, 8);
}

TEST_F(AnimationTest, ARoundIsDrawnColumnByColumnFromTheOutsideIn) {
  UseLevels({LevelRecord({"####################"})});  // a block in every column of row 18
  std::vector<std::string> rows;
  Watch([&] { rows.push_back(Row(18)); });
  ball::LoadRound(m());
  std::string expected(ball::kColumns, '.');
  std::vector<std::string> order;
  for (int k = 1; k <= ball::kColumns / 2; ++k) {
    for (int c : {k, ball::kColumns + 1 - k}) {
      expected[std::size_t(c - 1)] = '#';
      order.push_back(expected);
    }
  }
  EXPECT_EQ(rows, order);

  // The same round again looks no different: nothing to wait for.
  double t0 = platform_.Now();
  ball::LoadRound(m());
  EXPECT_EQ(platform_.Now(), t0);
  // Nor does a round drawn behind a black palette.
  d().BlackPalette();
  m().ShowAndHold();
  Draw({});
  t0 = platform_.Now();
  ball::LoadRound(m());
  EXPECT_EQ(platform_.Now(), t0);
}

TEST_F(AnimationTest, FallingBallsAreShownColumnByColumnAndSlidesRowByRow) {
  Draw({"..1...2.............",  // row 15
        "....................",  // row 16
        "......3.............",  // row 17
        "#.#####.############"});
  m().ShowAndHold();
  std::vector<std::string> shown;
  Watch([&] { shown.push_back(Row(15) + "|" + Row(16) + "|" + Row(17) + "|" + Row(18)); });
  const double t0 = platform_.Now();
  ball::Gravity(m(), g_);
  // Column 3 falls, then column 7: each column's fall is a frame of its own.
  const std::vector<std::string> falls = {
      "......2.............|....................|..1...3.............|#.#####.############",
      "....................|......2.............|..1...3.............|#.#####.############"};
  EXPECT_EQ(shown, falls);
  EXPECT_NEAR(platform_.Now() - t0, 2 * kRefresh, 1e-9);  // each after the frame before it

  // A slide pass of a bomb: row 17 first (both balls go into the gaps of
  // row 18 beside them), then row 16.
  shown.clear();
  m().vars.PlayMode = 1;
  g_.session.side_preference = 0;
  ball::Settle(m(), g_);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0].substr(shown[0].rfind('|') + 1), "#1#####3############");
  EXPECT_EQ(shown[1],
            "....................|....................|......2.............|"
            "#1#####3############");
}

}  // namespace
}  // namespace keltar::testing
