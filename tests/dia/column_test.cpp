#include "dia/column.h"

#include <gtest/gtest.h>

#include "dia_fixture.h"

namespace keltar::testing {
namespace {

using dia::FallResult;

class DiaColumnTest : public WellTest {
 protected:
  void SetUp() override { Build(dia::DiaMode::kMammut); }
  // A column of colours 1, 2, 3 with its top-left corner at (x, y), drawn.
  void PlaceColumn(int c, int y) {
    g().column = {std::int16_t(dia::CellX(c)), std::int16_t(y), 1, 2, 3};
    dia::DrawColumn(m().display, g().column);
    g().falling = true;
  }
  // Fall steps until the column lands; how many steps that took.
  int FallUntilLanded() {
    int steps = 0;
    FallResult r = FallResult::kFalling;
    while (r == FallResult::kFalling && steps < 1000) {
      r = dia::FallStep(m(), s(), g(), false);
      ++steps;
    }
    EXPECT_EQ(r, FallResult::kLanded);
    return steps;
  }
};

struct LandingCase {
  const char* what;
  std::string stack;  // balls under the column in column 5, the last one on row 16
  int y;              // where the column's top comes to rest
};

// Whatever stands below, the column comes to rest on the rows, landing in
// the step that brings it down on a ball. On an empty well its top reaches
// y 384 after 180 steps of 2 pixels and Delay 5 each, and it lands there in
// the next step.
TEST_F(DiaColumnTest, AColumnLandsOnTheRows) {
  const LandingCase cases[] = {
      {"empty well", "", 384},
      {"ball on the floor", "6", dia::CellY(13)},
      {"stack of seven", "4545454", dia::CellY(7)},
  };
  for (const LandingCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (std::size_t i = 0; i < c.stack.size(); ++i)
      PutCell(5, dia::kRows - int(c.stack.size() - i), c.stack[i]);
    PlaceColumn(5, dia::kSpawnY);
    const double t0 = p_.Now();
    const int steps = FallUntilLanded();
    EXPECT_EQ(g().column.Y, c.y);
    const int moves = (c.y - dia::kSpawnY) / 2;
    EXPECT_EQ(steps, c.stack.empty() ? moves + 1 : moves);
    EXPECT_NEAR(p_.Now() - t0, steps * 5.0 / 300, 1e-9);
    const int top_row = (c.y - dia::kRowTop) / dia::kCell;
    EXPECT_EQ(std::string({Cell(5, top_row), Cell(5, top_row + 1), Cell(5, top_row + 2)}), "123");
  }
}

struct SideCase {
  const char* what;
  int c, y;            // the column's cell and top edge
  int side;            // -1 left, +1 right
  int ball_c, ball_r;  // a ball beside it (ball_c -1: none)
  bool moves;
};

// The column probes the centre line of the cells beside it from its second
// line down to the line below it; a wall or any ball there keeps it where it is.
TEST_F(DiaColumnTest, SidewaysMovesAreRefusedByWallsAndBalls) {
  const int y = dia::CellY(5);  // the column on rows 5..7
  const SideCase cases[] = {
      {"free to the left", 5, y, -1, -1, 0, true},
      {"free to the right", 5, y, +1, -1, 0, true},
      {"left wall", 0, y, -1, -1, 0, false},
      {"right wall", 10, y, +1, -1, 0, false},
      {"ball beside the top", 5, y, -1, 4, 5, false},
      {"ball beside the bottom", 5, y, +1, 6, 7, false},
      {"ball half a cell below", 5, y + 12, -1, 4, 8, false},
      {"ball reaching into the line below", 5, y - 22, +1, 6, 7, false},
      {"ball on the row under it", 5, y, -1, 4, 8, true},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.ball_c >= 0) PutCell(c.ball_c, c.ball_r, '4');
    PlaceColumn(c.c, c.y);
    if (c.side < 0)
      dia::MoveColumnLeft(m().display, g().column);
    else
      dia::MoveColumnRight(m().display, g().column);
    const int c_after = c.moves ? c.c + c.side : c.c;
    EXPECT_EQ(g().column.X, dia::CellX(c_after));
    if (c.y == y) {
      EXPECT_EQ(Cell(c_after, 5), '1');
    }
    if (c.moves) {
      EXPECT_EQ(Cell(c.c, 6), '.') << "old place emptied";
    }
  }
}

// Moved beside a ball just as it stands on the rows, the column stands on
// that ball: it lands where it is instead of sinking into it.
TEST_F(DiaColumnTest, AColumnMovedOntoABallLandsOnTheRows) {
  PutCell(4, 16, '6');
  PlaceColumn(5, dia::CellY(13));
  dia::MoveColumnLeft(m().display, g().column);
  ASSERT_EQ(g().column.X, dia::CellX(4));
  EXPECT_EQ(dia::FallStep(m(), s(), g(), false), FallResult::kLanded);
  EXPECT_EQ(g().column.Y, dia::CellY(13));
  EXPECT_EQ(Well(4),
            (std::vector<std::string>{"....1......", "....2......", "....3......", "....6......"}));
}

TEST_F(DiaColumnTest, ATurnMovesTheBottomBallToTheTopAndThreeTurnsRestoreTheColumn) {
  PlaceColumn(5, dia::CellY(5));
  auto shown = [&] { return std::string({Cell(5, 5), Cell(5, 6), Cell(5, 7)}); };
  dia::TurnColumn(m().display, g().column);
  EXPECT_EQ(shown(), "312");
  dia::TurnColumn(m().display, g().column);
  dia::TurnColumn(m().display, g().column);
  EXPECT_EQ(shown(), "123");
  EXPECT_EQ(g().column.top, 1);
  EXPECT_EQ(g().column.bottom, 3);
}

// Each column appears through 13 frames, each with a tone: 70 Hz rising by
// 10 Hz a frame, from the bottom again for every column; with the sound off
// it appears in silence.
TEST_F(DiaColumnTest, EachColumnAppearsWithThirteenRisingTones) {
  std::vector<double> expected;
  for (int f = 0; f < 13; ++f) expected.push_back(70 + 10 * f);
  for (int column = 0; column < 2; ++column) {
    const std::size_t before = p_.tones().size();
    dia::SpawnColumn(m(), s(), g());
    std::vector<double> heard;
    for (std::size_t i = before; i < p_.tones().size(); ++i) heard.push_back(p_.tones()[i].hz);
    EXPECT_EQ(heard, expected) << "column " << column;
  }
  m().vars.SoundOn = 0;
  const std::size_t before = p_.tones().size();
  dia::SpawnColumn(m(), s(), g());
  EXPECT_EQ(p_.tones().size(), before);
}

// The new column feels row 2 below the spawn row: taken, the game is over and
// after its fall step's Delay 5 and a Delay 100 the highscore table comes (it
// waits for a key); row 3 taken, the column still drops one cell and lands.
TEST_F(DiaColumnTest, ABlockedSpawnEndsTheGame) {
  struct {
    int row;
    FallResult result;
  } const cases[] = {{2, FallResult::kGameOver}, {3, FallResult::kLanded}};
  for (const auto& c : cases) {
    SetUp();
    PutCell(5, c.row, '5');
    dia::SpawnColumn(m(), s(), g());
    const double table_at = p_.Now() + 105.0 / 300;
    bool table_early = true, table_then = false;
    p_.At(table_at - 0.002, [&] { table_early = m().files.Channel(2).IsOpen(); });
    p_.At(table_at + 0.002, [&] { table_then = m().files.Channel(2).IsOpen(); });
    p_.PressAt(p_.Now() + 2, Keystroke::Ordinary(key::kEnter));
    FallResult r = FallResult::kFalling;
    while (r == FallResult::kFalling) r = dia::FallStep(m(), s(), g(), false);
    EXPECT_EQ(r, c.result) << "row " << c.row;
    EXPECT_EQ(g().ended, r == FallResult::kGameOver);
    if (r == FallResult::kGameOver) {
      EXPECT_FALSE(table_early) << "the table comes after Delay 5 and Delay 100";
      EXPECT_TRUE(table_then) << "the table comes after Delay 5 and Delay 100";
    }
  }
}

}  // namespace
}  // namespace keltar::testing
