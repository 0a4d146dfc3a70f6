// The snake's rules played on real boards, and held against the independent
// model of them that proves the committed boxes finishable: the same boxes
// and keys must end the same way in both.
#include <random>

#include "box_fixture.h"
#include "cobra/monsters.h"
#include "tools/datagen/cobra_rules.h"
#include "tools/datagen/cobra_solver.h"

namespace keltar::testing {
namespace {

using cobra::Direction;
using cobra::PassEnd;

// Both sides of a comparison end up in this one form. The defaulted equality takes in each field,
// so two runs agree only if they also took the same number of passes and left the head in the same
// cell.
struct Outcome {
  bool finished = false, stuck = false;
  int passes = 0, length = 0, head_column = 0, head_row = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};
// Lets a failed EXPECT_EQ print the fields by name.
std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  return o << "finished " << x.finished << " stuck " << x.stuck << " passes " << x.passes
           << " length " << x.length << " head (" << x.head_column << ", " << x.head_row << ")";
}

class StepTest : public BoxTest {
 protected:
  // One life of a new game on the box, one key per pass (a direction digit,
  // or 0 for none), until the keys are used up, the round is complete or
  // the snake is stuck.
  Outcome PlayLife(const std::string& record, const std::vector<int>& requests) {
    cobra::CobraGame g = StartOn(record);
    Outcome out;
    for (std::size_t pass = 0;; ++pass) {
      // This comes before the check for used-up keys, so a box whose last monster falls to the
      // last key still counts as finished.
      if (g.monsters_left <= 0) {
        out.finished = true;
        break;
      }
      if (pass >= requests.size()) break;
      // Counted before the pass is played, so the pass that loses the life is included. With keys
      // {2, 0} into a dead end, the first pass eats the monster and the second reports the loss:
      // passes is 2.
      ++out.passes;
      if (requests[pass] != 0) Press('0' + requests[pass]);
      if (cobra::PlayPass(m(), s(), g) == PassEnd::kLifeLost) {
        out.stuck = true;
        break;
      }
    }
    out.length = g.snake.length;
    std::tie(out.head_column, out.head_row) = Head();
    return out;
  }

  static Outcome Model(const std::string& record, const std::vector<int>& requests) {
    const datagen::CobraOutcome o =
        datagen::PlayCobraLife(datagen::CobraRound::FromRecord(record), requests);
    // Filled by position, so this order has to follow the declaration of Outcome.
    return {o.finished, o.stuck, o.passes, o.length, o.head_column, o.head_row};
  }
};

// No results are written down here: a case passes when game and model agree. The `what` text only
// labels a failure.
TEST_F(StepTest, PlaysBoxCasesAsTheModelDoes) {
  struct Case {
    const char* what;
    std::vector<std::string> box;
    std::vector<int> requests;
  };
  // In the tail end case nine keys eat nine monsters, so the length is 19 and the head is in (2,
  // 1). Entry 18, the tail end, is then in (2, 0) right above it, and the final 8 is refused.
  const Case cases[] = {
      {"runs on to the right and eats a monster ahead", {"...........M..."}, {6}},
      {"keeps its direction without keys", {"..............M"}, {0, 0, 0, 0}},
      {"turns down into an open cell", {"", "..........M"}, {2}},
      {"a turn back into its own body is a blocked step", {"M"}, {4, 4, 4}},
      {"a refused turn keeps the current direction",
       {"", "", "............M"},
       {6, 6, 6, 6, 6, 4, 4, 2, 2, 4, 4}},
      {"grows by one per monster", {"", "..........MMM."}, {2, 6, 6}},
      {"a walled-in monster is entered, and the snake is stuck",
       {"", ".........#M#", "..........#", "M"},
       {2, 0}},
      {"the last monster ends the round even in a dead end",
       {"", ".........#M#", "..........#"},
       {2, 0}},
      {"the tail end blocks the head as it is about to leave",
       {"", "..MMMMMMMMM", "", "", "", "", "", "", "", "", "", "", "", "......M"},
       {2, 4, 4, 4, 4, 4, 4, 4, 4, 8}},
      {"runs into the frame and stands until turned", {"", "", "", "M"}, {0, 0, 0, 0, 0, 2, 2, 2}},
      {"a monster in the start row under the snake is overdrawn and not counted",
       {"....M.........M", "", "M"},
       {0, 0, 0, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    const std::string record = Box(c.box);
    EXPECT_EQ(PlayLife(record, c.requests), Model(record, c.requests)) << c.what;
  }
}

TEST_F(StepTest, FinishesEveryCommittedBoxOnTheSolversWayAsTheModelDoes) {
  const std::string all = ReadAll(CommittedDataDir() / "KELTA1-C.PQ");
  ASSERT_EQ(all.size(), 99u * 225u);
  // And random keys on each.
  std::mt19937 rng(7);
  // The seed is fixed and the generator runs on from round to round, so each run of the test uses
  // the same keys for the same box.
  for (int n = 1; n <= 99; ++n) {
    const std::string record = all.substr(std::size_t(n - 1) * 225, 225);
    const auto way = datagen::SolveCobraRound(datagen::CobraRound::FromRecord(record));
    // The way is dereferenced below, so a round without one has to stop the test here.
    ASSERT_TRUE(way.has_value()) << "round " << n;
    const Outcome game = PlayLife(record, *way);
    // Equality alone would also hold if both sides failed in the same way.
    EXPECT_TRUE(game.finished) << "round " << n;
    EXPECT_EQ(game, Model(record, *way)) << "round " << n;

    std::vector<int> keys(300);
    // Three of the seven choices are 0, so a good part of the passes go without a key.
    for (int& k : keys) k = std::array{0, 0, 0, 2, 4, 6, 8}[rng() % 7];
    EXPECT_EQ(PlayLife(record, keys), Model(record, keys)) << "round " << n << ", random keys";
  }
}

// --- the rules one at a time -------------------------------------------------

TEST_F(StepTest, AStepOntoAWalledInMonsterSucceedsAndLeavesTheSnakeStuckOnlyWhileMonstersRemain) {
  for (const bool other_monster : {true, false}) {
    // Both turns of the loop use the same machine. Clearing the score makes the 10 expected below
    // the points of this one monster.
    m().vars.Score = 0;
    cobra::CobraGame g =
        StartOn(Box({"", ".........#M#", "..........#", other_monster ? "M" : ""}));
    Press('2');
    EXPECT_EQ(cobra::PlayPass(m(), s(), g), PassEnd::kGoOn);
    EXPECT_EQ(Head(), std::make_pair(10, 1));
    EXPECT_EQ(g.snake.length, 11);
    EXPECT_EQ(m().vars.Score, 10);
    EXPECT_EQ(g.snake.stuck, other_monster);
    EXPECT_EQ(g.monsters_left, other_monster ? 1 : 0);
    // The step onto the monster itself still returned kGoOn; what it led to is reported by the
    // next pass.
    EXPECT_EQ(cobra::PlayPass(m(), s(), g),
              other_monster ? PassEnd::kLifeLost : PassEnd::kRoundComplete);
  }
}

TEST_F(StepTest, ANeighbourHoldingAMonsterNeverCountsAsBlocked) {
  // Head in (10, 1) after one step down: walls left, right and below it,
  // a monster to its right.
  cobra::CobraGame g = StartOn(Box({"", ".........#.M", "..........#", "M"}));
  Press('2');
  cobra::PlayPass(m(), s(), g);
  EXPECT_EQ(Head(), std::make_pair(10, 1));
  EXPECT_FALSE(g.snake.blocked[cobra::DirectionIndex(Direction::kRight)]);
  EXPECT_TRUE(g.snake.blocked[cobra::DirectionIndex(Direction::kLeft)]);
  // The way up is the snake's own body, so the monster on the right is the only way out.
  EXPECT_FALSE(g.snake.stuck);
}

TEST_F(StepTest, TheReverseOfTheCurrentDirectionIsRefusedAfterAStep) {
  cobra::CobraGame g = StartOn(Box({"", "", "M"}));
  Press('2');
  cobra::PlayPass(m(), s(), g);  // down into (10, 1)
  Press('8');
  cobra::PlayPass(m(), s(), g);
  EXPECT_EQ(g.current, Direction::kDown);
  // The refused 8 does not cost the step: the snake goes on down from row 1 to row 2.
  EXPECT_EQ(Head(), std::make_pair(10, 2));
}

TEST_F(StepTest, TheCellTheTailEndIsAboutToLeaveBlocksTheHead) {
  // Grown to ten cells and curled under itself: the head in (6, 1) right
  // under the tail end in (6, 0), which the next step would leave.
  cobra::CobraGame g =
      StartOn(Box({"", "..........M", "", "", "", "", "", "", "", "", "", "", "", "M"}));
  // The first step eats the monster, so the length is 11 and the tail end is entry 10. After four
  // steps left, entries 1 to 5 lie in row 1 and entries 6 to 10 in row 0 from column 10 to column
  // 6. Without the growth the tail end would be in column 7.
  for (int k : {2, 4, 4, 4, 4}) {
    Press('0' + k);
    cobra::PlayPass(m(), s(), g);
  }
  ASSERT_EQ(Head(), std::make_pair(6, 1));
  EXPECT_TRUE(g.snake.blocked[cobra::DirectionIndex(Direction::kUp)]);
  Press('8');
  cobra::PlayPass(m(), s(), g);
  EXPECT_EQ(Head(), std::make_pair(5, 1));
}

TEST_F(StepTest, GrowingTo40And70TurnsTheSnakeOrangeAndThenRed) {
  // Rows 1..5 full of monsters, eaten in a serpentine.
  std::vector<std::string> box = {""};
  for (int r = 1; r <= 5; ++r) box.push_back(std::string(15, 'M'));
  cobra::CobraGame g = StartOn(Box(box));
  std::vector<int> keys = {2};
  keys.insert(keys.end(), 10, 4);
  // The first 11 keys clear columns 10 to 0 of row 1. Each further row takes one key down and 14
  // across, right in even rows and left in odd ones. All 71 keys eat a monster, so the length
  // passes through every value from 11 to 81, and the four monsters left in row 1 keep the round
  // from ending.
  for (int row = 2; row <= 5; ++row) {
    keys.push_back(2);
    keys.insert(keys.end(), 14, row % 2 == 0 ? 6 : 4);
  }
  // These stay empty if the length is never reached, and the comparisons at the end then fail.
  std::vector<Rgb6> at_40, at_70;
  for (int k : keys) {
    Press('0' + k);
    cobra::PlayPass(m(), s(), g);
    // One cell before the first change the colour must still be the green one.
    if (g.snake.length == 39) {
      EXPECT_EQ(m().display.GetPaletteEntry(2), (Rgb6{0, 42, 0}));
    }
    if (g.snake.length == 40)
      at_40 = {m().display.GetPaletteEntry(2), m().display.GetPaletteEntry(10)};
    if (g.snake.length == 70)
      at_70 = {m().display.GetPaletteEntry(2), m().display.GetPaletteEntry(10)};
  }
  EXPECT_EQ(g.snake.length, 81);
  EXPECT_EQ(at_40, (std::vector<Rgb6>{{42, 21, 0}, {63, 42, 21}}));
  EXPECT_EQ(at_70, (std::vector<Rgb6>{{42, 0, 0}, {63, 21, 21}}));
}

}  // namespace
}  // namespace keltar::testing
