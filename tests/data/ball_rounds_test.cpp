// The committed Ball boxes.
#include <array>
#include <numeric>

#include "tests/data/data_fixture.h"

namespace keltar::testing {
namespace {

constexpr int kColumns = 20, kRows = 18;

std::vector<std::string> Rounds() {
  return Records("KELTA1-B.PQ", 360);
}

int Free(const std::string& r) {
  return int(std::count(r.begin(), r.end(), '0'));
}

TEST(BallRounds, HoldOnlyBlocksAndFreeCellsWithTheEntryRowsFree) {
  const std::vector<std::string> rounds = Rounds();
  ASSERT_EQ(rounds.size(), 99u);
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    const std::string& r = rounds[n];
    for (char c : r) ASSERT_TRUE(c == '0' || c == '1') << "round " << n + 1;
    // Rows 1 and 2, where every snake comes in at cell (1, 1).
    EXPECT_EQ(r.substr(0, 2 * kColumns), std::string(2 * kColumns, '0')) << "round " << n + 1;
  }
}

TEST(BallRounds, EveryFreeCellCanBeReachedFromTheEntry) {
  // A cell no snake can reach would count as room for snakes that never
  // fits them.
  const std::vector<std::string> rounds = Rounds();
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    const std::string& r = rounds[n];
    std::vector<bool> seen(r.size());
    std::vector<int> todo = {0};
    seen[0] = true;
    int reached = 0;
    while (!todo.empty()) {
      const int cell = todo.back();
      todo.pop_back();
      ++reached;
      const int c = cell % kColumns, row = cell / kColumns;
      const int next[4] = {c > 0 ? cell - 1 : -1, c + 1 < kColumns ? cell + 1 : -1,
                           row > 0 ? cell - kColumns : -1, row + 1 < kRows ? cell + kColumns : -1};
      for (int m : next) {
        if (m >= 0 && !seen[m] && r[m] == '0') seen[m] = true, todo.push_back(m);
      }
    }
    EXPECT_EQ(reached, Free(r)) << "round " << n + 1;
  }
}

TEST(BallRounds, BoxesGetTighterFromRoundToRound) {
  // The free cells size the snakes: 20 balls with 320 free cells or more,
  // 15 from 240, 10 from 160, else 6. The first boxes give long snakes, the
  // last ones short snakes, and on the way the room shrinks.
  const std::vector<std::string> rounds = Rounds();
  ASSERT_EQ(rounds.size(), 99u);
  auto average = [&](int from, int to) {
    int sum = 0;
    for (int n = from; n <= to; ++n) sum += Free(rounds[n - 1]);
    return sum / double(to - from + 1);
  };
  for (int n = 1; n <= 5; ++n) EXPECT_GE(Free(rounds[n - 1]), 320) << "round " << n;
  for (int n = 95; n <= 99; ++n) EXPECT_LT(Free(rounds[n - 1]), 240) << "round " << n;
  for (int from = 1; from + 19 <= 99; from += 10) {
    EXPECT_GT(average(from, from + 9), average(from + 10, from + 19)) << "rounds from " << from;
  }
  for (int n = 1; n <= 99; ++n) EXPECT_GE(Free(rounds[n - 1]), 160) << "round " << n;
}

}  // namespace
}  // namespace keltar::testing
