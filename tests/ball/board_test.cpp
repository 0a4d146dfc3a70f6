/*
 * Checks how level records become a drawn box and how cells are probed, on the fixture's headless
 * machine. A typical case writes a level file, opens it on channel 1, sets RoundNumber and calls
 * LoadRound, then reads the result back from the screen's pixels through CountFreeCells and
 * CellChar. The drawn picture is thus the state the checks share, and it stays until the next load
 * redraws it.
 */
#include "ball/board.h"

#include <gtest/gtest.h>

#include <set>

#include "ball/level_file.h"
#include "ball/panel.h"
#include "ball_fixture.h"
#include "display/large_letters.h"

namespace keltar::testing {
namespace {

using BoardTest = BallBoardTest;

TEST_F(BoardTest, RecordsDrawBlocksWhereTheyHoldOneAndEmptyCellsForAnyOtherByte) {
  std::string garbage(ball::kRecordLength, '0');
  // Indexing the literal by i % 6 keeps its embedded zero byte, which would end a string built
  // from it; none of the six bytes is '1'.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = "0x2\0 \xFF"[i % 6];
  struct Case {
    const char* what;
    std::string record;
    int free;
  };
  // The last record has a block in column 1 of all 18 rows, so 360 - 18 = 342 cells stay free.
  const std::vector<Case> cases = {
      {"all 0: an empty box", std::string(360, '0'), 360},
      {"all 1: a box full of blocks", std::string(360, '1'), 0},
      {"bytes other than 0 and 1 are empty", garbage, 360},
      {"blocks in rows 1 and 2 are drawn", LevelRecord(Box(18, "#...................")), 342},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLevels({c.record});
    m().vars.RoundNumber = 1;
    ball::LoadRound(m());
    EXPECT_EQ(ball::CountFreeCells(d()), c.free);
  }
  // These read the box left by the last case above, so that case has to stay last.
  EXPECT_EQ(CellChar(1, 1), '#');
  EXPECT_EQ(CellChar(1, 2), '#');
  EXPECT_EQ(CellChar(2, 1), '.');
}

TEST_F(BoardTest, AShortFileReadsAsEmptyCellsBeyondItsEnd) {
  // Round 1 is cut off after its first two rows, round 2 is not there at all.
  WriteFile(LevelPath(), std::string(40, '1'));
  m().files.OpenDataFile(3, d());
  m().vars.RoundNumber = 1;
  ball::LoadRound(m());
  // The 40 bytes fill two rows of 20, leaving 360 - 40 = 320 free. Round 2 would start at byte
  // 360, past the end, and its load must also clear those 40 blocks.
  EXPECT_EQ(ball::CountFreeCells(d()), 320);
  m().vars.RoundNumber = 2;
  ball::LoadRound(m());
  EXPECT_EQ(ball::CountFreeCells(d()), 360);
}

TEST_F(BoardTest, TheRoundIsClampedAndShownWithABlankAfterOneDigit) {
  std::vector<std::string> rounds(99, std::string(360, '0'));
  rounds[0] = std::string(360, '1');         // round 1 full
  rounds[98] = std::string(359, '0') + '1';  // round 99 with one block
  UseLevels(rounds);
  struct Case {
    int asked, shown;
    int free;
  };
  // The free count tells which record was read: 0 for round 1, 359 for round 99, 360 for those
  // between.
  for (const Case c :
       {Case{0, 1, 0}, Case{-2, 1, 0}, Case{7, 7, 360}, Case{12, 12, 360}, Case{100, 99, 359}}) {
    SCOPED_TRACE(c.asked);
    // Old digits in both places show that a one-digit round blanks the second.
    DrawLabel(d(), "88", ball::kRoundField.x, ball::kRoundField.y);
    m().vars.RoundNumber = std::int16_t(c.asked);
    ball::LoadRound(m());
    EXPECT_EQ(m().vars.RoundNumber, c.shown);
    EXPECT_EQ(ball::CountFreeCells(d()), c.free);
    const std::string digits = std::to_string(c.shown);
    EXPECT_TRUE(ShowsLetter(528, 143, digits[0]));
    EXPECT_TRUE(ShowsLetter(544, 143, digits.size() > 1 ? digits[1] : ' '));
  }
}

TEST_F(BoardTest, ProbesOffTheBoxReadAsOccupiedAndTheFrameHasNoFreeOrBallColour) {
  for (int c = 0; c <= 21; ++c) {
    EXPECT_EQ(ball::CellContent(d(), c, 0), ball::kOutside);
    EXPECT_EQ(ball::CellContent(d(), c, 19), ball::kOutside);
  }
  // What the pixel probes of the snake would see beyond the box, on the frame.
  std::set<int> ball_colours;
  // The pixel at offset (12, 12) is the one CellChar tells ball colours by.
  for (int k = 1; k <= 6; ++k) {
    const ball::Point p = ball::BallPiece(k, 1);
    ball_colours.insert(d().ReadPixel(p.x + 12, p.y + 12));
  }
  for (int r = 1; r <= 18; ++r) {
    for (int x : {4, 508}) {
      const int seen = d().ReadPixel(x, ball::CellY(r) + 12);
      EXPECT_NE(seen, 0);
      EXPECT_EQ(ball_colours.count(seen), 0u);
    }
  }
}

TEST_F(BoardTest, ALevelFileRemovedWhileOpenStillGivesItsRoundsAndASaveBringsItBack) {
  const std::string round2 = LevelRecord({"#..................#"});
  UseLevels({std::string(360, '0'), round2});
  std::filesystem::remove(LevelPath());
  m().vars.RoundNumber = 2;
  ball::LoadRound(m());
  EXPECT_EQ(ball::CountFreeCells(d()), 358);
  // Only round 1 is written, yet the file must return with round 2 behind it unchanged.
  ball::WriteLevelRecord(m(), 1, std::string(360, '1'));
  EXPECT_EQ(ReadFile(LevelPath()), std::string(360, '1') + round2);
}

}  // namespace
}  // namespace keltar::testing
