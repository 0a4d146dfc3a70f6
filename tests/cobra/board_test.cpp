// Drawing a round's box from the level file.
#include "box_fixture.h"

namespace keltar::testing {
namespace {

using cobra::BoardMode;

class BoardTest : public BoxTest {
 protected:
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < cobra::kRows; ++r) rows.push_back(ShownRow(r));
    return rows;
  }
  // The rows of a box as ShownRow gives them.
  static std::vector<std::string> Expected(std::vector<std::string> lines) {
    lines.resize(cobra::kRows);
    for (auto& l : lines) l.resize(cobra::kColumns, '.');
    return lines;
  }
};

TEST_F(BoardTest, TheRoundIsClampedWrittenBackAndDrawnFromItsRecord) {
  std::vector<std::string> records;
  for (int n = 1; n <= 99; ++n)
    records.push_back(Box({"", std::string(std::size_t(n % 15), '#') + "M"}));
  UseBoxes(records);
  struct Case {
    BoardMode mode;
    int round, drawn;
  };
  const Case cases[] = {
      {BoardMode::kBoardOnly, 0, 1},    {BoardMode::kBoardOnly, -5, 1},
      {BoardMode::kBoardOnly, 120, 99}, {BoardMode::kNextRound, 5, 6},
      {BoardMode::kNextRound, 99, 99},  {BoardMode::kWithGamePanel, 42, 42},
  };
  for (const Case& c : cases) {
    int round = c.round;
    cobra::CobraBoard(m(), s(), c.mode, round);
    EXPECT_EQ(round, c.drawn) << "from " << c.round;
    EXPECT_EQ(Rows(), Expected({"", std::string(std::size_t(c.drawn % 15), '#') + "M"}))
        << "from " << c.round;
  }
}

TEST_F(BoardTest, BytesOtherThanObstacleAndMonsterAndMissingBytesAreEmptyCells) {
  // Round 1: bytes 1..15 full of obstacles and monsters, cells of other
  // characters; round 2 cut off after its first two board rows; no round 3.
  std::string one = Box({"1M 0x#", "m.#"}, 'M');
  one.replace(0, 15, "1M1M1M1M1M1M1M1");
  const std::string two = Box({"#M", ".#M", "M#"}).substr(0, 45);
  UseLevelFile(one + two);
  const std::vector<std::string> want[] = {Expected({"#M...#", "..#"}), Expected({"#M", ".#M"}),
                                           Expected({})};
  for (int round = 1; round <= 3; ++round) {
    int r = round;
    cobra::CobraBoard(m(), s(), BoardMode::kBoardOnly, r);
    EXPECT_EQ(Rows(), want[round - 1]) << "round " << round;
  }
}

TEST_F(BoardTest, TheFrameEnclosesThePlayfield) {
  UseBoxes({Box({})});
  int round = 1;
  cobra::CobraBoard(m(), s(), BoardMode::kBoardOnly, round);
  const Display& d = m().display;
  // Every pixel of the 16-pixel border is drawn from the frame pieces, none
  // of the playfield's.
  int blank = 0;
  for (int x = 0; x < 512; ++x)
    for (int y : {0, 8, 15, 464, 471, 479}) blank += d.ReadPixel(x, y) == 0;
  for (int y = 0; y < 480; ++y)
    for (int x : {0, 8, 15, 496, 503, 511}) blank += d.ReadPixel(x, y) == 0;
  EXPECT_LT(blank, 100);
  // Every step out of the playfield is blocked: no probe reads beyond it.
  EXPECT_TRUE(cobra::BlockedAt(d, cobra::Cell{cobra::CellX(14) + 32, cobra::CellY(3)},
                               cobra::Direction::kRight));
  EXPECT_TRUE(cobra::BlockedAt(d, cobra::Cell{cobra::CellX(3), cobra::CellY(0) - 32},
                               cobra::Direction::kUp));
}

}  // namespace
}  // namespace keltar::testing
