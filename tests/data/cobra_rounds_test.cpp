// The committed Cobra boxes, and the play of one life by the game's rules
// that proves each of them can be finished.
#include "tests/data/data_fixture.h"
#include "tools/datagen/cobra_rules.h"
#include "tools/datagen/cobra_solver.h"

namespace keltar::testing {
namespace {

using datagen::CobraRound;
using datagen::PlayCobraLife;

std::vector<std::string> Rounds() {
  return Records("KELTA1-C.PQ", 225);
}

TEST(CobraRounds, HoldObstaclesMonstersAndEmptyCellsWithTheStartRowFree) {
  const std::vector<std::string> rounds = Rounds();
  ASSERT_EQ(rounds.size(), 99u);
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    const std::string& r = rounds[n];
    EXPECT_EQ(r.substr(0, 15), std::string(15, '0')) << "round " << n + 1 << ": unused bytes";
    EXPECT_EQ(r.substr(15, 15), std::string(15, '0')) << "round " << n + 1 << ": row 0";
    for (char c : r) ASSERT_TRUE(c == '0' || c == '1' || c == 'M') << "round " << n + 1;
  }
}

TEST(CobraRounds, GoFromAFewMonstersToMany) {
  const std::vector<std::string> rounds = Rounds();
  ASSERT_EQ(rounds.size(), 99u);
  auto monsters = [&](int n) { return CobraRound::FromRecord(rounds[n - 1]).Monsters(); };
  for (int n = 1; n <= 99; ++n) EXPECT_GE(monsters(n), 3) << "round " << n;
  for (int n = 1; n <= 5; ++n) EXPECT_LE(monsters(n), 6) << "round " << n;
  for (int n = 90; n <= 99; ++n) EXPECT_GE(monsters(n), 35) << "round " << n;
}

TEST(CobraRounds, EveryRoundCanBeFinishedInOneLife) {
  const std::vector<std::string> rounds = Rounds();
  ASSERT_EQ(rounds.size(), 99u);
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    const CobraRound round = CobraRound::FromRecord(rounds[n]);
    const auto play = datagen::SolveCobraRound(round);
    ASSERT_TRUE(play.has_value()) << "the solver finds no way through round " << n + 1;
    // The play, one requested direction per pass, run through the game's
    // rules: every monster eaten, the snake never stuck.
    const datagen::CobraOutcome out = PlayCobraLife(round, *play);
    EXPECT_TRUE(out.finished) << "round " << n + 1;
    EXPECT_FALSE(out.stuck) << "round " << n + 1;
    EXPECT_EQ(out.length, 10 + round.Monsters()) << "round " << n + 1;
  }
}

// --- the rules the proofs are played by -------------------------------------

// A box from text: 14 lines of 15 cells ('.' empty, '#' obstacle, 'M'
// monster); lines left out are empty.
CobraRound Box(std::vector<std::string> lines) {
  std::string record(225, '0');
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      const char ch = lines[r][c];
      record[15 + 15 * r + c] = ch == '#' ? '1' : ch == 'M' ? 'M' : '0';
    }
  }
  return CobraRound::FromRecord(record);
}

TEST(CobraRules, PlaysOneLifeAsTheGameDoes) {
  // The snake starts with its head in column 10 of row 0, heading right,
  // its tail end in column 2; requests are the keys of successive passes.
  struct Case {
    const char* what;
    std::vector<std::string> box;
    std::vector<int> requests;
    bool finished, stuck;
    int length, head_column, head_row;
  };
  const Case cases[] = {
      {"runs on to the right and eats a monster ahead",
       {"...........M..."},
       {6},
       true,
       false,
       11,
       11,
       0},
      {"keeps its direction without keys",
       {"..............M"},
       {0, 0, 0, 0},
       true,
       false,
       11,
       14,
       0},
      {"turns down into an open cell", {"", "..........M"}, {2}, true, false, 11, 10, 1},
      {"a turn back into its own body is a blocked step: the snake stands",
       {"M"},
       {4, 4, 4},
       false,
       false,
       10,
       10,
       0},
      {"a refused turn keeps the current direction, a free one is taken",
       // At the right wall: right and left are refused, down is taken.
       {"", "", "............M"},
       {6, 6, 6, 6, 6, 4, 4, 2, 2, 4, 4},
       true,
       false,
       11,
       12,
       2},
      {"grows by one per monster", {"", "..........MMM."}, {2, 6, 6}, true, false, 13, 12, 1},
      {"a monster cell is entered even where walls close it in, and the snake is stuck",
       {"", ".........#M#", "..........#", "M"},
       {2, 0},
       false,
       true,
       11,
       10,
       1},
      {"the last monster ends the round even in a dead end",
       {"", ".........#M#", "..........#"},
       {2, 0},
       true,
       false,
       11,
       10,
       1},
      {"the tail end blocks the head even as it is about to leave its cell",
       // Grown to 18 cells along row 1, the head is under the tail end: up is
       // refused and the snake runs on to the left.
       {"", "..MMMMMMMMM", "", "", "", "", "", "", "", "", "", "", "", "......M"},
       {2, 4, 4, 4, 4, 4, 4, 4, 4, 8},
       false,
       false,
       19,
       1,
       1},
  };
  for (const Case& c : cases) {
    const datagen::CobraOutcome out = PlayCobraLife(Box(c.box), c.requests);
    EXPECT_EQ(out.finished, c.finished) << c.what;
    EXPECT_EQ(out.stuck, c.stuck) << c.what;
    EXPECT_EQ(out.length, c.length) << c.what;
    EXPECT_EQ(out.head_column, c.head_column) << c.what;
    EXPECT_EQ(out.head_row, c.head_row) << c.what;
  }
}

TEST(CobraRules, RefusedTurnsLetTheSnakeRunOnToTheEndOfARow) {
  // Walls under the rest of row 0: every request for down is refused and the
  // snake reaches the monster at the end of the row.
  const CobraRound box = Box({"..............M", "...........####"});
  const datagen::CobraOutcome out = PlayCobraLife(box, {6, 2, 2, 2});
  EXPECT_TRUE(out.finished);
  EXPECT_EQ(out.passes, 4);
}

TEST(CobraSolver, GivesUpOnARoundThatCannotBeFinished) {
  // Two monsters, each in a pocket under row 0: whichever is eaten first
  // leaves the snake stuck, and in row 0 it cannot turn round.
  const CobraRound box = Box({"", "#M###########M#", "###############"});
  EXPECT_FALSE(datagen::SolveCobraRound(box).has_value());
}

}  // namespace
}  // namespace keltar::testing
