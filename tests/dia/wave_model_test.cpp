// The game's clearing held against the plain model of wave_model.h: random
// wells, and the wells that seeded play lays column by column, must clear the
// same way in both, wave by wave, down to the last ball and point.
#include "wave_model.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "dia/column.h"
#include "dia/matching.h"
#include "dia/removal.h"
#include "dia_fixture.h"

namespace keltar::testing {
namespace {

using dia::DiaMode;
using diamodel::Grid;

std::string Describe(const std::vector<HeardWave>& waves) {
  std::ostringstream o;
  for (const HeardWave& w : waves) o << " " << w.recorded << (w.payments > 1 ? "+task" : "");
  return o.str();
}

class DiaWaveModelTest : public WellTest {
 protected:
  DiaWaveModelTest() { p_.SetTimeLimit(1e6); }

  void PutGrid(const Grid& grid) {
    for (int r = 0; r < diamodel::kHeight; ++r)
      for (int c = 0; c < diamodel::kWidth; ++c)
        PutCell(c, r,
                grid[std::size_t(r)][std::size_t(c)] == 0
                    ? '.'
                    : char('0' + grid[std::size_t(r)][std::size_t(c)]));
  }
  // The empty tile at a pixel place (where a column was drawn).
  void PutEmptyAt(int x, int y) {
    m().display.CopyBlock(dia::kEmptyStoreX, dia::kEmptyStoreY, x, y, dia::kCellBytes, dia::kCell);
  }
  // The well as the game shows it; -1 for a cell that shows no ball.
  Grid ShownGrid() const {
    Grid grid{};
    for (int r = 0; r < diamodel::kHeight; ++r) {
      for (int c = 0; c < diamodel::kWidth; ++c) {
        const char ch = Cell(c, r);
        grid[std::size_t(r)][std::size_t(c)] = ch == '.' ? 0 : ch == '?' ? -1 : ch - '0';
      }
    }
    return grid;
  }

  void SetTask(diamodel::Task t) {
    g().task.TaskDirection = std::int16_t(t.direction);
    g().task.TaskColour = std::int16_t(t.colour);
    g().task.TaskPixel = std::int16_t(dia::kBallCentreColour[std::size_t(t.colour)]);
  }
  diamodel::Task TaskOfTheGame() { return {g().task.TaskDirection, g().task.TaskColour}; }

  // Runs `clear` (the game clearing the well, which shows `before`) and
  // compares what it did with the model; empty when they agree.
  std::string Compare(const Grid& before, const std::function<void()>& clear) {
    const bool arcade = g().mode == DiaMode::kArcade;
    const diamodel::Clearing want = diamodel::Clear(before, TaskOfTheGame(), arcade);
    const std::int32_t score = m().vars.Score;
    const int tasks_left = g().task.TasksLeft;
    const std::size_t tones = p_.tones().size();
    clear();
    const Grid after = ShownGrid();
    std::vector<HeardWave> expected;
    for (const diamodel::Wave& w : want.waves)
      if (!w.recorded.empty())
        expected.push_back({int(w.recorded.size()), arcade && w.task ? 2 : 1});
    const std::vector<HeardWave> heard = HeardWaves(p_.tones(), tones, p_.Now());

    std::ostringstream o;
    if (after != want.after) o << "the well after differs\n";
    if (m().vars.Score - score != want.points)
      o << "points " << m().vars.Score - score << ", the model " << want.points << "\n";
    if (tasks_left - g().task.TasksLeft != want.tasks_paid)
      o << "tasks counted down " << tasks_left - g().task.TasksLeft << ", the model "
        << want.tasks_paid << "\n";
    if (heard != expected)
      o << "waves heard (balls per wave):" << Describe(heard)
        << ", the model:" << Describe(expected) << "\n";
    if (o.str().empty()) return {};
    o << "task direction " << g().task.TaskDirection << " colour " << g().task.TaskColour
      << (arcade ? " ARCADE" : " MAMMUT") << "\nthe well before:\n"
      << diamodel::Show(before) << "the model after:\n"
      << diamodel::Show(want.after) << "the game after:\n"
      << diamodel::Show(after);
    return o.str();
  }
};

// Balls of the first `colours` colours stacked from the foot of each column
// to a random height; now and then with holes, so that balls float.
Grid RandomGrid(std::mt19937& rng) {
  static constexpr int kColourChoices[] = {2, 3, 3, 4, 6};
  const int colours = kColourChoices[rng() % 5];
  const bool holes = rng() % 4 == 0;
  Grid grid{};
  for (int c = 0; c < diamodel::kWidth; ++c) {
    const int height = int(rng() % (diamodel::kHeight + 1));
    for (int r = diamodel::kHeight - height; r < diamodel::kHeight; ++r)
      grid[std::size_t(r)][std::size_t(c)] = holes && rng() % 5 == 0 ? 0 : 1 + int(rng() % colours);
  }
  return grid;
}

// The scan first: the game must record the same cells in the same order and
// find the task where the model does; then the whole clearing.
TEST_F(DiaWaveModelTest, RandomWellsClearAsTheModelDoes) {
  constexpr int kWells = 200;
  std::mt19937 rng(20);
  Build(DiaMode::kArcade);
  for (int n = 0; n < kWells; ++n) {
    const Grid before = RandomGrid(rng);
    g().mode = n % 3 == 2 ? DiaMode::kMammut : DiaMode::kArcade;
    SetTask({1 + int(rng() % 4), 1 + int(rng() % 6)});
    g().task.TasksLeft = 20;
    PutGrid(before);

    const dia::ScanResult scan = dia::FindMatches(m().display, g().task);
    const diamodel::Wave first = diamodel::Scan(before, TaskOfTheGame());
    std::vector<dia::MatchEntry> expected;
    for (const diamodel::Cell& c : first.recorded)
      expected.push_back({std::int16_t(dia::CellX(c.column)), std::int16_t(dia::CellY(c.row))});
    const bool same_order =
        std::equal(scan.entries.begin(), scan.entries.end(), expected.begin(), expected.end(),
                   [](const dia::MatchEntry& a, const dia::MatchEntry& b) {
                     return a.x == b.x && a.y == b.y;
                   });
    ASSERT_TRUE(same_order) << "well " << n << ": the game records " << scan.entries.size()
                            << " balls, the model " << expected.size() << "\n"
                            << diamodel::Show(before);
    ASSERT_EQ(scan.task_done, first.task)
        << "well " << n << ", task direction " << g().task.TaskDirection << " colour "
        << g().task.TaskColour << "\n"
        << diamodel::Show(before);

    const std::string differs = Compare(before, [&] { dia::ClearMatches(m(), s(), g()); });
    ASSERT_TRUE(differs.empty()) << "well " << n << ": " << differs;
  }
}

// Seeded play: columns of three random balls appear, are turned and moved
// towards the lower of two random columns of the well and dropped; every landing must clear as
// the model clears that well with the new column in it. A well whose chosen
// column cannot take a column any more starts empty again.
TEST_F(DiaWaveModelTest, TheLandingsOfSeededPlayClearAsTheModelDoes) {
  constexpr int kLandings = 400;  // per mode
  for (const DiaMode mode : {DiaMode::kArcade, DiaMode::kMammut}) {
    Build(mode);
    m().rnd.SeedWith(mode == DiaMode::kArcade ? 5 : 6);
    std::mt19937 rng(mode == DiaMode::kArcade ? 7 : 8);
    int wells = 1, waves = 0;
    auto top_of = [](const Grid& grid, int c) {
      int top = 0;
      while (top < diamodel::kHeight && grid[std::size_t(top)][std::size_t(c)] == 0) ++top;
      return top;
    };
    for (int landing = 0; landing < kLandings; ++landing) {
      Grid before = ShownGrid();
      if (top_of(before, 5) < 3) {  // a new column would end the game: a new well
        PutGrid(before = Grid{});
        ++wells;
      }
      dia::SpawnColumn(m(), s(), g());
      for (int turns = int(rng() % 3); turns > 0; --turns) dia::TurnColumn(m().display, g().column);
      // Mostly towards the lower of two columns, as a player keeps the well even.
      const int a = int(rng() % diamodel::kWidth), b = int(rng() % diamodel::kWidth);
      const int target = top_of(before, a) >= top_of(before, b) ? a : b;
      for (int k = 0; k < 10; ++k) {
        if (g().column.X < dia::CellX(target)) dia::MoveColumnRight(m().display, g().column);
        if (g().column.X > dia::CellX(target)) dia::MoveColumnLeft(m().display, g().column);
      }
      const int c = (g().column.X - dia::kWellLeft) / dia::kCell;
      const int top = top_of(before, c);
      if (top < 3) {  // that column is full: a new well
        for (int k = 0; k < 3; ++k) PutEmptyAt(g().column.X, g().column.Y + dia::kCell * k);
        PutGrid(Grid{});
        ++wells;
        continue;
      }
      before[std::size_t(top - 3)][std::size_t(c)] = g().column.top;
      before[std::size_t(top - 2)][std::size_t(c)] = g().column.middle;
      before[std::size_t(top - 1)][std::size_t(c)] = g().column.bottom;
      const std::size_t tones = p_.tones().size();
      const std::string differs = Compare(before, [&] {
        dia::FallResult r = dia::FallResult::kFalling;
        while (r == dia::FallResult::kFalling) r = dia::FallStep(m(), s(), g(), true);
        ASSERT_EQ(r, dia::FallResult::kLanded);
      });
      ASSERT_TRUE(differs.empty()) << (mode == DiaMode::kArcade ? "ARCADE" : "MAMMUT")
                                   << " landing " << landing << ": " << differs;
      waves += p_.tones().size() > tones;
      dia::AdvanceTaskAtLanding(m(), g());  // as the play loop does next
    }
    // Enough happened to mean something: wells filled up, and landings burst.
    EXPECT_GE(wells, 3);
    EXPECT_GE(waves, kLandings / 10);
  }
}

}  // namespace
}  // namespace keltar::testing
