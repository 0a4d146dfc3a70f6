// What the player sees of the Cobra animations that draw with no wait between
// their states: a death's frames and the pause after them, and a box drawn
// column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box_fixture.h"
#include "cobra/layout.h"
#include "cobra/snake.h"

namespace keltar::testing {
namespace {

constexpr double kRefresh = 1 / 60.0;

class AnimationTest : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    p_.SetRefreshInterval(kRefresh);
  }
  // True when the cell at (x, y) shows the store piece at (px, py).
  bool ShowsPiece(cobra::Cell cell, int px, int py) const {
    const Display& d = machine_->display;
    for (int j = 0; j < cobra::kCell; ++j)
      for (int i = 0; i < cobra::kCell; ++i)
        if (d.ReadPixel(cell.x + i, cell.y + j) != d.ReadPixel(px + i, py + j)) return false;
    return true;
  }
  // The death frame a cell shows (its store x), or -1 for none.
  int DeathFrame(cobra::Cell cell) const {
    for (int x = 0; x <= 288; x += cobra::kCell)
      if (ShowsPiece(cell, x, cobra::kDeathFrameY)) return x;
    return -1;
  }
  // The monster frame a cell shows (its store x), or -1 for none.
  int MonsterFrame(cobra::Cell cell) const {
    for (int x : cobra::kMonsterFrameX)
      if (x > 0 && ShowsPiece(cell, x, cobra::kMonsterFrameY)) return x;
    return -1;
  }
  // Calls look at every frame shown, with the screen as that frame shows it.
  void Watch(std::function<void()> look) {
    p_.WatchPresents([look = std::move(look)](const FrameView&) { look(); });
  }
};

TEST_F(AnimationTest, ADeathShowsEachOfItsFramesAndThenThePauseOfTheMonsters) {
  struct Case {
    const char* what;
    std::vector<std::string> box;
    int pause_frames;  // 80 monster steps, a new frame on every fifth
  };
  const Case cases[] = {
      {"a monster left", {"", "", "", "", ".....M"}, 16},
      {"no monster left: no pause", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cobra::CobraGame g = StartOn(Box(c.box));
    m().ShowScreen();
    p_.SleepUntil(p_.Now() + 1);
    const cobra::Cell head = cobra::SegmentCell(m(), 1), monster = cobra::CellAt(5, 4);
    struct Shown {
      int death, monster;
      bool empty;  // the head's cell shows the empty piece
      double at;
    };
    std::vector<Shown> shown;
    Watch([&] {
      shown.push_back({DeathFrame(head), MonsterFrame(monster),
                       ShowsPiece(head, cobra::kEmptyCell.x, cobra::kEmptyCell.y), p_.Now()});
    });
    cobra::KillSnake(m(), g);
    // The flashes come first, each after its own wait.
    std::size_t k = 0;
    while (k < shown.size() && shown[k].death < 0) ++k;
    ASSERT_GE(k, 20u) << "the 10 flashes, bright and dim";
    ASSERT_EQ(shown.size(), k + 19 + 1 + std::size_t(c.pause_frames));
    for (std::size_t f = 0; f < 19; ++f)
      EXPECT_EQ(shown[k + f].death, cobra::kDeathFrameOrder[f]) << "death frame " << f;
    EXPECT_TRUE(shown[k + 19].empty) << "the snake is gone";
    for (std::size_t f = k + 20; f < shown.size(); ++f) {
      EXPECT_TRUE(shown[f].empty);
      EXPECT_NE(shown[f].monster, shown[f - 1].monster) << "pause frame " << f - k - 20;
    }
    // A refresh each, and the pause ends with its last frame's refresh.
    for (std::size_t f = k + 1; f < shown.size(); ++f)
      EXPECT_NEAR(shown[f].at - shown[f - 1].at, kRefresh, 1e-9) << f;
    p_.WatchPresents(nullptr);
    TearDown();
    SetUp();
  }
}

TEST_F(AnimationTest, ABoxIsDrawnColumnByColumnFromTheOutsideIn) {
  UseBoxes({Box({"", "", "", "", "", "", "", "", "", "", "", "", "", "MMMMMMMMMMMMMMM"})});
  std::vector<std::string> rows;
  Watch([&] { rows.push_back(ShownRow(13)); });
  int round = 1;
  cobra::CobraBoard(m(), s(), cobra::BoardMode::kBoardOnly, round);
  // Columns 0, 14, 1, 13, ... 7; the middle column drawn a second time looks
  // the same.
  std::string expected(cobra::kColumns, '.');
  std::vector<std::string> order;
  for (int k = 0; k < cobra::kColumns / 2; ++k) {
    for (int col : {k, cobra::kColumns - 1 - k}) {
      expected[std::size_t(col)] = 'M';
      order.push_back(expected);
    }
  }
  expected[cobra::kColumns / 2] = 'M';
  order.push_back(expected);
  EXPECT_EQ(rows, order);

  // Behind a black palette, as when a game screen is built, nothing waits.
  m().display.BlackPalette();
  m().ShowAndHold();
  m().display.ClearScreen();
  const double t0 = p_.Now();
  cobra::CobraBoard(m(), s(), cobra::BoardMode::kBoardOnly, round);
  EXPECT_EQ(p_.Now(), t0);
}

}  // namespace
}  // namespace keltar::testing
