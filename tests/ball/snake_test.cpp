#include "ball/snake.h"

#include <gtest/gtest.h>

#include "ball_fixture.h"

namespace keltar::testing {
namespace {

using ball::Direction;

class SnakeTest : public BallBoardTest {
 protected:
  SnakeTest() { m().vars.PlayMode = 2; }

  // A snake of six with its head at (c, r) heading d, its body on the cell
  // behind the head (the last segments on one cell, as at the entry), drawn
  // on the box as the game draws it.
  void PlaceSnake(int c, int r, Direction d) {
    const int back_c = d == Direction::kRight ? c - 1 : d == Direction::kLeft ? c + 1 : c;
    const int back_r = d == Direction::kDown ? r - 1 : d == Direction::kUp ? r + 1 : r;
    g_.SnakeLength = 6;
    g_.Heading = g_.WantedHeading = d;
    g_.Landed = false;
    g_.blocked = {};
    for (int i = 1; i <= 6; ++i) {
      const int sc = i == 1 ? c : back_c, sr = i == 1 ? r : back_r;
      m().tables.segment_x[std::size_t(i)] = std::int16_t(ball::CellX(sc));
      m().tables.segment_y[std::size_t(i)] = std::int16_t(ball::CellY(sr));
      m().tables.ball_colour[std::size_t(i)] = std::int16_t(i);
      m().tables.ball_phase[std::size_t(i)] = 1;
      m().tables.ball_spin[std::size_t(i)] = 1;
      ball::DrawSegment(m(), g_, i);
    }
  }
};

TEST_F(SnakeTest, ASnakeComesToRestWhenStoppedFromBelowWhileHeadingDownOrWhenItCanMoveNowhere) {
  struct Case {
    const char* what;
    Box top;  // the top rows of the box; the rest are empty
    int c, r;
    Direction heading;
    bool lands;
  };
  const std::vector<Case> cases = {
      {"heading down onto a block in row 3", {"", "", "", "####"}, 2, 3, Direction::kDown, true},
      {"heading down onto the bottom of the box", {}, 5, 18, Direction::kDown, true},
      {"heading right over a floor of blocks",
       {"", "", "", "", "", "##########"},
       5,
       5,
       Direction::kRight,
       false},
      {"heading left along the bottom row", {}, 5, 18, Direction::kLeft, false},
      {"heading up, with its own body below", {}, 5, 8, Direction::kUp, false},
      {"heading down onto a block in row 2", {"", "", "###"}, 2, 2, Direction::kDown, false},
      {"heading right in row 1, shut in on every side",
       {"..#", ".#"},
       2,
       1,
       Direction::kRight,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Box box = c.top;
    for (auto& row : box) row.resize(ball::kColumns, '.');
    box.resize(ball::kRows, "....................");
    Draw(box);
    PlaceSnake(c.c, c.r, c.heading);
    EXPECT_EQ(ball::CheckLanding(m(), g_), c.lands);
    EXPECT_EQ(g_.Landed, c.lands);
  }
}

}  // namespace
}  // namespace keltar::testing
