// The snake as the player sees it: every cell it covers shows the piece of
// its shape there (the picture's own drawing of that shape), and at the end
// of a round it runs into its head at one cell per Delay 10.
#include <set>

#include "box_fixture.h"
#include "tools/datagen/pieces.h"

namespace keltar::testing {
namespace {

class SnakeTest : public BoxTest {
 protected:
  // The direction code of the step from cell a to its neighbour b.
  static int StepCode(cobra::Cell a, cobra::Cell b) {
    return b.x > a.x ? 6 : b.x < a.x ? 4 : b.y > a.y ? 2 : 8;
  }
  bool Shows(cobra::Cell cell, const datagen::Canvas& piece) const {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (machine_->display.ReadPixel(cell.x + x, cell.y + y) != piece.Get(x, y)) return false;
    return true;
  }
  // Each cell of the snake against the piece its neighbours call for: the
  // head faces the way it went, a body cell joins the cells before and after
  // it, the tail end joins the cell before it, and the cell left last is
  // blank. What is wrong, or empty; `checked` collects the shapes looked at.
  std::string WrongPieces(int length, std::set<std::string>& checked) const {
    auto cell = [&](int k) { return cobra::SegmentCell(*machine_, k); };
    std::string wrong;
    for (int k = 1; k <= length; ++k) {
      std::string shape;
      datagen::Canvas want(32, 32);
      if (k == 1) {
        const int facing = StepCode(cell(2), cell(1));
        shape = "head facing " + std::to_string(facing);
        want = datagen::CobraHead(facing);
      } else if (k < length - 1) {
        const int tail_side = StepCode(cell(k), cell(k + 1)),
                  head_side = StepCode(cell(k), cell(k - 1));
        shape = "body from " + std::to_string(tail_side) + " to " + std::to_string(head_side);
        want = datagen::CobraBody(tail_side, head_side);
      } else if (k == length - 1) {
        const int head_side = StepCode(cell(k), cell(k - 1));
        shape = "tail towards " + std::to_string(head_side);
        want = datagen::CobraTail(head_side);
      } else {
        shape = "blank";
      }
      checked.insert(shape);
      if (!Shows(cell(k), want)) wrong += " entry " + std::to_string(k) + " (" + shape + ")";
    }
    return wrong;
  }
};

TEST_F(SnakeTest, EveryCellOfTheSnakeShowsThePieceOfItsShape) {
  // A winding way that turns every way there is; a monster far off keeps
  // the round going.
  cobra::CobraGame g = StartOn(Box({"", "", "", "", "", "", "", "", "", "", "", "", "", "M"}));
  std::set<std::string> checked;
  ASSERT_EQ(WrongPieces(g.snake.length, checked), "") << "as placed";
  const int way[] = {6, 2, 2, 6, 8, 8, 6, 2, 2, 2, 4, 4, 2, 2, 4, 8, 8, 4, 4, 4, 4, 4, 4};
  for (std::size_t i = 0; i < std::size(way); ++i) {
    Press('0' + way[i]);
    ASSERT_EQ(cobra::PlayPass(m(), s(), g), cobra::PassEnd::kGoOn);
    ASSERT_EQ(WrongPieces(g.snake.length, checked), "") << "after step " << i + 1;
  }
  // 4 heads, 12 bodies (4 straight, 8 turns), 4 tails and the blank.
  EXPECT_EQ(checked.size(), 21u);
}

TEST_F(SnakeTest, AtTheEndOfARoundTheSnakeRetractsOneCellPerDelay10) {
  cobra::CobraGame g = StartOn(Box({"", "", "", "M"}));
  const int length = g.snake.length;
  p_.SleepUntil(p_.Now() + 0.1);  // the click of drawing the snake is over
  const double t0 = p_.Now(), step = 10.0 / 300;
  // Cells of the snake shown during each wait: the first pass draws what is
  // shown, every later one takes the last cell away.
  std::vector<int> shown, expected;
  for (int j = 0; j < length - 2; ++j) {
    expected.push_back(length - 1 - j);
    p_.At(t0 + (j + 0.5) * step, [&] {
      const std::string row = ShownRow(0);
      shown.push_back(int(std::count(row.begin(), row.end(), 's')));
    });
  }
  cobra::RetractSnake(m(), g);
  EXPECT_NEAR(p_.Now() - t0, (length - 2) * step, 1e-9);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(ShownRow(0), ".........ss....") << "the head and the tail end beside it";
}

}  // namespace
}  // namespace keltar::testing
