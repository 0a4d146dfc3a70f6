// The game's clearing rules held against the plain model of them
// (clearing_model.h) on the same boxes: random boxes of every kind, and the
// 99 committed boxes filled with balls. Each box goes through every rule
// that works on balls at rest (a landing, the line scan alone, the settling
// pile in EASY and in SUPER, a bomb, the sweep with and without points);
// the box, the points, the extra lives, the side preference and the clicks
// must come out the same, or the test prints the box before and both
// results.
#include "clearing_model.h"

#include <random>
#include <sstream>

#include "ball/clearing.h"
#include "ball/panel.h"
#include "ball_fixture.h"

namespace keltar::testing {
namespace {

namespace model = ballmodel;

enum class Rule { kLanding, kLinesOnly, kSettleEasy, kSettleSuper, kBomb, kSweep, kSweepNoPoints };
constexpr Rule kRules[] = {Rule::kLanding,      Rule::kLinesOnly, Rule::kSettleEasy,
                           Rule::kSettleSuper,  Rule::kBomb,      Rule::kSweep,
                           Rule::kSweepNoPoints};
const char* Name(Rule r) {
  switch (r) {
    case Rule::kLanding:
      return "a landing (drop, then lines)";
    case Rule::kLinesOnly:
      return "the line scan on a loose box";
    case Rule::kSettleEasy:
      return "settling in EASY";
    case Rule::kSettleSuper:
      return "settling in SUPER";
    case Rule::kBomb:
      return "a bomb";
    case Rule::kSweep:
      return "the sweep at the end of a round";
    default:
      return "the sweep after a life lost";
  }
}

// Where a box starts from.
struct Start {
  model::Board board;
  std::int32_t score = 0, extra_life_points = 0;
  int lives = 3;
  int side_preference = 0;
  std::vector<std::array<int, 2>> snake;  // the cells of the bombed snake
};

// What a rule leaves.
struct Result {
  model::Board board;
  std::int32_t score = 0, extra_life_points = 0;
  int lives = 0, side_preference = 0;
  long clicks = 0;
  bool lives_field_shows_lives = true;
  friend bool operator==(const Result&, const Result&) = default;
};

std::string Describe(const Result& r) {
  std::ostringstream o;
  o << "score " << r.score << ", towards a life " << r.extra_life_points << ", lives " << r.lives
    << (r.lives_field_shows_lives ? "" : " (not on the lives field)") << ", side preference "
    << r.side_preference << ", clicks " << r.clicks << "\n"
    << model::Show(r.board);
  return o.str();
}

class ClearingModelTest : public BallBoardTest {
 protected:
  // Hundreds of bursts take hours of virtual time.
  ClearingModelTest() { platform_.SetTimeLimit(1e9); }

  Result Game(Rule rule, const Start& s) {
    Box rows(s.board.rows.begin(), s.board.rows.end());
    Draw(rows);
    if (rule == Rule::kBomb) {
      for (const auto& [c, r] : s.snake) {
        // The snake as the bomb finds it: balls of its own on the cells it covers.
        ball::DrawPiece(d(), ball::BallPiece(1 + (c + r) % 6, 2), ball::CellX(c), ball::CellY(r));
      }
    }
    GameVariables& v = m().vars;
    v.Score = s.score;
    v.Lives = std::int16_t(s.lives);
    v.PlayMode = rule == Rule::kSettleSuper ? 2 : 1;
    g_.ExtraLifePoints = s.extra_life_points;
    session_.side_preference = std::int16_t(s.side_preference);
    ball::WriteLivesField(d(), s.lives);
    const std::size_t tones_before = platform_.tones().size();
    switch (rule) {
      case Rule::kLanding:
        ball::Gravity(m(), g_);
        ball::ClearLines(m(), g_);
        break;
      case Rule::kLinesOnly:
        ball::ClearLines(m(), g_);
        break;
      case Rule::kSettleEasy:
      case Rule::kSettleSuper:
        ball::Settle(m(), g_);
        break;
      case Rule::kBomb:
        g_.SnakeLength = std::int16_t(s.snake.size());
        for (std::size_t i = 0; i < s.snake.size(); ++i) {
          m().tables.segment_x[i + 1] = std::int16_t(ball::CellX(s.snake[i][0]));
          m().tables.segment_y[i + 1] = std::int16_t(ball::CellY(s.snake[i][1]));
        }
        ball::Bomb(m(), g_);
        break;
      case Rule::kSweep:
      case Rule::kSweepNoPoints:
        ball::SweepBoard(m(), g_, rule == Rule::kSweep);
        break;
    }
    Result r;
    const Box after = Bottom(ball::kRows);
    r.board = model::Board::FromRows(after);
    r.score = v.Score;
    r.extra_life_points = g_.ExtraLifePoints;
    r.lives = v.Lives;
    r.side_preference = session_.side_preference;
    r.clicks = long(platform_.tones().size() - tones_before);
    r.lives_field_shows_lives =
        ShowsText(ball::kLivesField.x, ball::kLivesField.y, std::to_string(v.Lives) + " ");
    return r;
  }

  static Result Model(Rule rule, const Start& s) {
    model::Game g;
    g.board = s.board;
    g.tally.score = s.score;
    g.tally.extra_life_points = s.extra_life_points;
    g.tally.lives = s.lives;
    g.super_mode = rule == Rule::kSettleSuper;
    g.side_preference = s.side_preference;
    switch (rule) {
      case Rule::kLanding:
        model::Drop(g);
        model::Burst(g);
        break;
      case Rule::kLinesOnly:
        model::Burst(g);
        break;
      case Rule::kSettleEasy:
      case Rule::kSettleSuper:
        model::Settle(g);
        break;
      case Rule::kBomb:
        model::Bomb(g, s.snake);
        break;
      case Rule::kSweep:
      case Rule::kSweepNoPoints:
        model::Sweep(g, rule == Rule::kSweep);
        break;
    }
    // A burst plays a click after each of its steps but the last.
    constexpr int kBurstClicks = 28;
    return {g.board,       g.tally.score,     g.tally.extra_life_points,
            g.tally.lives, g.side_preference, g.tally.falls + long(kBurstClicks) * g.tally.bursts,
            true};
  }

  // Every rule on one box; false (with the report) on the first difference.
  // The line scan and a landing take the box as it is; the rules that work
  // on a pile at rest take it as a landing leaves it (dropped, no line left).
  ::testing::AssertionResult AgreeOn(const Start& loose, const std::string& box_name) {
    Start at_rest = loose;
    {
      model::Game g;
      g.board = loose.board;
      model::Drop(g);
      model::Burst(g);
      at_rest.board = g.board;
    }
    for (Rule rule : kRules) {
      const Start& s = rule == Rule::kLanding || rule == Rule::kLinesOnly ? loose : at_rest;
      const Result game = Game(rule, s), expected = Model(rule, s);
      if (game == expected) continue;
      return ::testing::AssertionFailure()
             << box_name << ", " << Name(rule) << " (side preference " << s.side_preference
             << ", score " << s.score << ", towards a life " << s.extra_life_points << ")\n"
             << "before:\n"
             << model::Show(s.board) << "the model:\n"
             << Describe(expected) << "the game:\n"
             << Describe(game);
    }
    return ::testing::AssertionSuccess();
  }

  // The rest of a start, drawn at random: the points (now and then just
  // short of an extra life), the side preference and a snake on the box.
  Start RandomStart(std::mt19937& rng, const model::Board& board) {
    Start s;
    s.board = board;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    s.extra_life_points = pick(0, 3) == 0 ? pick(4900, 4999) : pick(0, 4999);
    s.score = s.extra_life_points + 5000 * pick(0, 3);
    s.side_preference = pick(0, 1);
    const int length = std::array{6, 10, 15, 20}[std::size_t(pick(0, 3))];
    for (int i = 0; i < length; ++i) {
      // Segments may lie on one cell, as they do at the entry.
      int c = pick(1, ball::kColumns), r = pick(1, ball::kRows);
      while (board.At(c, r) == model::kWall) c = pick(1, ball::kColumns), r = pick(1, ball::kRows);
      s.snake.push_back({c, r});
    }
    return s;
  }
};

// Balls of `colours` colours on the free cells of a box, each cell a ball
// with the chance given.
model::Board Fill(model::Board b, std::mt19937& rng, double ball_chance, int colours) {
  std::bernoulli_distribution ball(ball_chance);
  std::uniform_int_distribution<int> colour(1, colours);
  for (int r = 1; r <= model::kRows; ++r)
    for (int c = 1; c <= model::kColumns; ++c)
      if (b.At(c, r) == model::kFree && ball(rng)) b.Set(c, r, char('0' + colour(rng)));
  return b;
}

TEST_F(ClearingModelTest, RandomBoxesComeOutAsTheModelSays) {
  std::mt19937 rng(20);
  constexpr int kBoxes = 50;
  for (int n = 0; n < kBoxes; ++n) {
    // From sparse boxes with a few colours to crowded ones with six.
    const double blocks = std::array{0.0, 0.05, 0.15, 0.3}[std::size_t(n % 4)];
    const double balls = 0.15 + 0.1 * (n % 7);
    const int colours = 2 + n % 5;
    model::Board walls;
    std::bernoulli_distribution block(blocks);
    for (int r = 1; r <= model::kRows; ++r)
      for (int c = 1; c <= model::kColumns; ++c)
        if (block(rng)) walls.Set(c, r, model::kWall);
    const model::Board box = Fill(walls, rng, balls, colours);
    ASSERT_TRUE(AgreeOn(RandomStart(rng, box), "random box " + std::to_string(n)));
  }
}

TEST_F(ClearingModelTest, TheCommittedBoxesFilledWithBallsComeOutAsTheModelSays) {
  const std::string all = ReadFile(CommittedDataDir() / "KELTA1-B.PQ");
  ASSERT_EQ(all.size(), 99u * ball::kRecordLength);
  std::mt19937 rng(99);
  for (int round = 1; round <= 99; ++round) {
    model::Board walls;
    for (int r = 1; r <= model::kRows; ++r)
      for (int c = 1; c <= model::kColumns; ++c)
        if (all[std::size_t((round - 1) * ball::kRecordLength + (r - 1) * ball::kColumns + c -
                            1)] == '1')
          walls.Set(c, r, model::kWall);
    const model::Board box = Fill(walls, rng, 0.25 + 0.04 * (round % 6), 4 + round % 3);
    ASSERT_TRUE(AgreeOn(RandomStart(rng, box), "round " + std::to_string(round)));
  }
}

}  // namespace
}  // namespace keltar::testing
