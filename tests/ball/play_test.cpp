#include "ball/play.h"

#include <gtest/gtest.h>

#include "ball/panel.h"
#include "ball_fixture.h"

namespace keltar::testing {
namespace {

using ball::CellX;
using ball::CellY;

TEST(SizeRound, FreeCellsGiveTheBombsTheSnakeLengthAndTheNumberOfSnakes) {
  struct Case {
    const char* what;
    int free, round, carried;
    ball::RoundSizing expected;
  };
  const Case cases[] = {
      {"120 free cells in round 5", 120, 5, 0, {3, 6, 22}},
      {"5 carried and 3 new: 5.5 rounds to 6", 120, 5, 5, {6, 6, 22}},
      {"3 carried and 2 new: 3.5 rounds to 4", 50, 1, 3, {4, 6, 10}},
      {"1 carried and 2 new: 2.5 rounds to 2", 50, 1, 1, {2, 6, 10}},
      {"never more than 20 bombs", 360, 1, 40, {20, 20, 20}},
      {"320 free cells: snakes of 20", 320, 1, 0, {5, 20, 18}},
      {"159 free cells: snakes of 6", 159, 1, 0, {3, 6, 28}},
      {"160 free cells: snakes of 10", 160, 1, 0, {3, 10, 18}},
      {"after round 10 one more snake", 120, 11, 0, {3, 6, 23}},
      {"after round 20 two more", 120, 21, 0, {3, 6, 24}},
      {"after round 30 three more", 120, 31, 0, {3, 6, 25}},
      {"no free cell at all", 0, 1, 0, {2, 6, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ball::RoundSizing z = ball::SizeRound(c.free, c.round, c.carried);
    EXPECT_EQ(z.bombs, c.expected.bombs);
    EXPECT_EQ(z.snake_length, c.expected.snake_length);
    EXPECT_EQ(z.snakes_left, c.expected.snakes_left);
  }
}

// PlayBall on a box of the test's own, with keys at virtual times (seconds
// from the start of the game; a pass of the snake takes 1/15 s).
class PlayTest : public BallBoardTest {
 protected:
  PlayTest() {
    m().vars.RoundNumber = 1;
    m().vars.PlayMode = 1;
  }
  void Press(double at, Keystroke k) { platform_.PressAt(at, k); }
  void At(double t, std::function<void()> look) { platform_.At(t, std::move(look)); }
  int HeadX() const { return m_->tables.segment_x[1]; }
  int HeadY() const { return m_->tables.segment_y[1]; }
  void Play(bool test_play) { ball::PlayBall(m(), *s_, session_, test_play); }
};

// The rows of a box from the top; the rest are empty.
Box Top(Box rows) {
  rows.resize(ball::kRows, "....................");
  return rows;
}

// The way right from the entry cell is blocked; row 3 holds a block under
// the entry cell.
const Box kShelfUnderEntry =
    Top({".#..................", "....................", "#..................."});

TEST_F(PlayTest, ASnakeHeadingDownInRowsOneAndTwoWaitsInsteadOfComingToRest) {
  UseLevels({LevelRecord(kShelfUnderEntry)});
  // Down turns the snake blocked on the right, and it stops above the block,
  // in row 2.
  Press(0.05, kDown);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  At(2.0, [&] { x1 = HeadX(), y1 = HeadY(); });
  Press(2.1, kRight);
  At(2.6, [&] { x2 = HeadX(), y2 = HeadY(); });
  Press(2.7, kEsc);  // a test play ends at once
  Play(true);
  EXPECT_EQ(x1, CellX(1));
  EXPECT_EQ(y1, CellY(2));
  EXPECT_GT(x2, CellX(2));
  EXPECT_EQ(y2, CellY(2));
}

TEST_F(PlayTest, ASnakeStoppedFromBelowInRowThreeOrLowerComesToRest) {
  // The snake's first step goes right; down then takes it into column 2,
  // which is open down to row 5. In SUPER no two neighbours share a colour,
  // so nothing bursts.
  Box box(ball::kRows, ".#..................");
  for (int r = 1; r <= 5; ++r) box[std::size_t(r - 1)] = "....................";
  UseLevels({LevelRecord(box)});
  m().vars.PlayMode = 2;
  Press(0.05, kDown);
  int moving_y = 0, next_x = 0, next_y = 0;
  At(0.2, [&] { moving_y = HeadY(); });
  At(1.0, [&] { next_x = HeadX(), next_y = HeadY(); });
  Press(1.1, kEsc);
  Play(true);
  EXPECT_GT(moving_y, CellY(1));
  // A new snake waits in the entry cell; the first one's balls fill column 2
  // from row 1 to row 5.
  EXPECT_EQ(next_x, CellX(1));
  EXPECT_EQ(next_y, CellY(1));
  for (int r = 1; r <= 5; ++r) EXPECT_NE(CellChar(2, r), '.') << r;
  EXPECT_EQ(CellChar(2, 6), '#');
}

TEST_F(PlayTest, ATurnAskedForWhileBlockedHappensAsSoonAsTheWayIsFree) {
  Box box(ball::kRows, "....................");
  box[1] = "#####...............";  // row 2 blocked under columns 1..5
  UseLevels({LevelRecord(box)});
  Press(0.05, kDown);
  int x = 0, y = 0;
  At(1.0, [&] { x = HeadX(), y = HeadY(); });
  Press(1.05, kEsc);
  Play(true);
  EXPECT_EQ(x, CellX(6));
  EXPECT_GT(y, CellY(2));
}

// The entry cell is shut in: every snake comes to rest in the top row.
const Box kShutIn = Top({".#..................", "#..................."});

TEST_F(PlayTest, ASnakeThatCannotLeaveTheTopRowCostsALifeAndTheLastOneEndsTheGame) {
  std::vector<std::string> rounds(3, std::string(ball::kRecordLength, '0'));
  rounds[1] = LevelRecord(kShutIn);
  UseLevels(rounds);
  m().vars.RoundNumber = 2;
  std::vector<int> lives;
  for (double t = 0.3; t < 3; t += 0.3) At(t, [&] { lives.push_back(m_->vars.Lives); });
  Press(4, Char('x'));  // leaves the highscore table
  Play(false);
  EXPECT_EQ(m().vars.Lives, 0);
  EXPECT_EQ(m().vars.RoundNumber, 2);  // the same round every time
  EXPECT_EQ(lives.front(), 3);
  EXPECT_EQ(lives.back(), 0);
  // Each explosion plays its falling blips.
  EXPECT_GE(platform_.tones().size(), 3u * 25u);
}

TEST_F(PlayTest, ATestPlayEndsWithTheFirstLifeLost) {
  UseLevels({LevelRecord(kShutIn)});
  Play(true);
  EXPECT_EQ(m().vars.Lives, 3);
  EXPECT_LT(platform_.Now(), 2.0);
}

TEST_F(PlayTest, TrainerAsksAfterTheLastLifeAndYesStartsAgainAtZeroPointsWithThreeLives) {
  UseLevels({LevelRecord(kShutIn)});
  m().vars.PlayMode = 3;
  // As if the game had scored: the score enters the table under the name typed.
  At(0.1, [&] { m_->vars.Score = 120; });
  Press(3.0, kEnter);     // the name: none, so UNKNOWN
  Press(4.0, Char('x'));  // leaves the table
  Press(6.0, Char('y'));  // TRAINER: go on
  std::int32_t score = -1;
  int lives = 0;
  bool five_bombs = false, zero_points = false;
  At(6.3, [&] {
    score = m_->vars.Score;
    lives = m_->vars.Lives;
    five_bombs = ShowsText(ball::kBombsField.x, ball::kBombsField.y, "5 ");
    zero_points = ShowsText(ball::kPointsField.x, ball::kPointsField.y, "0     ");
  });
  Press(9.0, Char('x'));  // no new entry this time (0 points): leaves the table
  Press(10.0, Char('n'));
  Play(false);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(lives, 3);
  EXPECT_TRUE(five_bombs) << "358 free cells give 5 new bombs and none are carried";
  EXPECT_TRUE(zero_points);
  EXPECT_EQ(m().vars.Lives, 0);
  const std::string table = ReadFile(dir_ / "BALLSCR.PQ");
  EXPECT_EQ(table.substr(7, 20), "UNKNOWN   120    1  ");
}

TEST_F(PlayTest, EscThenYesGoesOnWhereTheGameWasAndEscThenNoEndsWithoutTheTable) {
  UseLevels({LevelRecord({})});
  int x_during = 0, x_later = 0, x_after = 0;
  Press(0.5, kEsc);
  At(1.0, [&] { x_during = HeadX(); });
  At(3.0, [&] { x_later = HeadX(); });
  Press(3.1, Char('Y'));
  // The box slides out in 161 steps of Delay 0.2, and the snake goes on.
  At(3.1 + 161 * 0.2 / 300 + 0.01, [&] { x_after = HeadX(); });
  Press(4.0, kEsc);
  Press(5.0, Char('n'));
  Play(false);
  EXPECT_EQ(x_later, x_during);
  EXPECT_GT(x_during, CellX(2));
  EXPECT_LE(x_after - x_during, ball::kCellSize);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "BALLSCR.PQ"));
  EXPECT_LT(platform_.Now(), 7.0);
}

TEST_F(PlayTest, TheSKeyStopsAndStartsTheClicksAndTheFieldShowsWhatItWouldSwitchTo) {
  UseLevels({LevelRecord({})});
  bool shows_off = false, shows_on = false;
  std::size_t tones_at_1 = 0, tones_at_2 = 0, tones_at_3 = 0;
  At(0.5, [&] { shows_off = ShowsText(ball::kSoundField.x, ball::kSoundField.y, "OFF"); });
  Press(0.6, Char('s'));
  At(1.0, [&] {
    shows_on = ShowsText(ball::kSoundField.x, ball::kSoundField.y, "ON ");
    tones_at_1 = platform_.tones().size();
  });
  At(2.0, [&] { tones_at_2 = platform_.tones().size(); });
  Press(2.05, Char('s'));
  Press(2.1, kDown);  // away from the right edge, where the snake stands still
  At(3.0, [&] { tones_at_3 = platform_.tones().size(); });
  Press(3.05, kEsc);
  Press(4.0, Char('n'));
  Play(false);
  EXPECT_TRUE(shows_off);
  EXPECT_TRUE(shows_on);
  EXPECT_EQ(tones_at_2, tones_at_1);
  EXPECT_GT(tones_at_3, tones_at_2 + 10);  // a click per step, 15 steps a second
}

TEST_F(PlayTest, ABombReplacesTheSnakeAndKeepsTheCountOfTheRound) {
  UseLevels({LevelRecord({})});
  bool before = false, after = false, bombs_after = false;
  int head_after = 0;
  // 360 free cells: 5 bombs, snakes of 20, 19 snakes, so 18 after the first.
  At(0.9, [&] { before = ShowsText(ball::kSnakesField.x, ball::kSnakesField.y, "18"); });
  Press(1.0, kSpace);
  At(1.2, [&] {
    after = ShowsText(ball::kSnakesField.x, ball::kSnakesField.y, "18");
    bombs_after = ShowsText(ball::kBombsField.x, ball::kBombsField.y, "4 ");
    head_after = HeadX();
  });
  Press(1.3, kEsc);
  Play(true);
  EXPECT_TRUE(before);
  EXPECT_TRUE(after);
  EXPECT_TRUE(bombs_after);
  EXPECT_LE(head_after, CellX(4));                             // a new snake has just come in
  EXPECT_EQ(m().display.GetPaletteEntry(0), (Rgb6{0, 0, 0}));  // the flash is over
}

// Five free cells: the entry column down to row 3, and beside its foot a
// cell with a free cell below it. A snake steered down comes to rest in row 3
// and is the round's only snake.
const Box kOneSnakeBox = [] {
  Box box(ball::kRows, "####################");
  box[0] = ".###################";
  box[1] = ".###################";
  box[2] = "..##################";
  box[3] = "#.##################";
  return box;
}();

// The entry cell has a free cell below it, in row 2, and nothing else: a
// snake steered down comes to rest there, in row 2; the next one has nowhere
// to go and costs a life. A snake not steered waits in the entry cell.
const Box kRowTwoPocket =
    Top({".#..................", ".#..................", "#..................."});

TEST_F(PlayTest, TheRoundEndsBySettlingThePileAndThenSweepingItForPoints) {
  // SUPER: no two neighbours of the snake match, so nothing bursts. At the
  // end the ball in row 3 slides down beside the column into the free cell
  // of row 4, and only the cell it left scores: 1 point. Sweeping first
  // would score that cell and the one below it.
  UseLevels({LevelRecord(kOneSnakeBox)});
  m().vars.PlayMode = 2;
  Press(0.05, kDown);
  Play(true);
  EXPECT_EQ(m().vars.Score, 1);
  EXPECT_EQ(CellChar(2, 3), '.');
  EXPECT_EQ(CellChar(2, 4), '.');
}

TEST_F(PlayTest, HalfTheBombsCarryOverIntoEveryNewStartOfARoundAndALostLifePlaysTheRoundAgain) {
  // Round 1 (5 free cells): 2 bombs, one snake, 1 point. Round 2 (357 free
  // cells) gives 5 new bombs at each start: 2 / 2 + 5 = 6; after a life lost
  // 6 / 2 + 5 = 8; after another 8 / 2 + 5 = 9. Each life in round 2 is lost
  // by steering the snake down.
  UseLevels({LevelRecord(kOneSnakeBox), LevelRecord(kRowTwoPocket)});
  m().vars.PlayMode = 2;
  struct Look {
    int bombs = -1, lives = -1, round = -1;
    std::int32_t score = -2;
    bool pocket_empty = false;
  };
  std::vector<Look> looks;
  auto look = [&] {
    Look l;
    for (int n = 0; n <= 20 && l.bombs < 0; ++n)
      if (ShowsText(ball::kBombsField.x, ball::kBombsField.y,
                    std::to_string(n) + (n < 10 ? " " : "")))
        l.bombs = n;
    l.lives = m_->vars.Lives;
    l.round = m_->vars.RoundNumber;
    l.score = m_->vars.Score;
    l.pocket_empty = CellChar(1, 2) == '.';
    looks.push_back(l);
  };
  Press(0.05, kDown);  // round 1: the snake comes to rest in row 3
  At(1.5, look);
  Press(1.6, kDown);  // round 2: a life
  At(4.0, look);
  Press(4.1, kDown);  // and another
  At(6.5, look);
  Press(6.6, kEsc);
  Press(7.0, Char('n'));
  Play(false);
  ASSERT_EQ(looks.size(), 3u);
  const int bombs[] = {6, 8, 9}, lives[] = {3, 2, 1};
  for (std::size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(looks[i].bombs, bombs[i]);
    EXPECT_EQ(looks[i].lives, lives[i]);
    EXPECT_EQ(looks[i].round, 2);
    EXPECT_EQ(looks[i].score, 1);  // a lost life scores nothing
    EXPECT_TRUE(looks[i].pocket_empty) << "the round is drawn again from its layout";
  }
}

TEST_F(PlayTest, ASnakeComingToRestInRowTwoBringsTheNextSnakeAndCostsNoLife) {
  // Row 1 is free, row 2 only in the last column. The first snake runs to
  // the end of row 1 and, steered down, comes to rest below it in row 2; the
  // next one runs along row 1 towards the first one's balls.
  Box box(ball::kRows, "####################");
  box[0] = "....................";
  box[1] = "###################.";
  UseLevels({LevelRecord(box)});
  m().vars.PlayMode = 2;
  Press(0.1, kDown);
  int lives = 0, head_x = 0, head_y = 0;
  bool rested = false, snakes_field = false;
  // The first snake comes to rest after 20 steps (1.33 s); at 2 s the next
  // one is on its way.
  At(2.0, [&] {
    lives = m_->vars.Lives;
    head_x = HeadX();
    head_y = HeadY();
    rested = CellChar(20, 2) != '.';
    // 21 free cells: snakes of 6, SnakesLeft 5, so 4 snakes; 2 after the second.
    snakes_field = ShowsText(ball::kSnakesField.x, ball::kSnakesField.y, "2 ");
  });
  Press(2.05, kEsc);
  Press(2.3, Char('n'));
  Play(false);
  EXPECT_EQ(lives, 3);
  EXPECT_TRUE(rested);
  EXPECT_EQ(head_y, CellY(1));
  EXPECT_GT(head_x, CellX(3));
  EXPECT_TRUE(snakes_field);
}

TEST_F(PlayTest, TheSKeyTakesNoPassOfTheSnake) {
  // The snake runs right along the top row of an empty box; at the same
  // moment the keys are typed, and down turns it where it is then. The s
  // keys before down must not carry it further.
  UseLevels({LevelRecord({})});
  const std::vector<std::vector<Keystroke>> cases = {
      {kDown}, {Char('s'), Char('s'), kDown}, {Char('s'), Char('s'), Char('s'), Char('s'), kDown}};
  std::vector<int> columns;
  for (const auto& keys : cases) {
    const double t0 = platform_.Now();
    for (const Keystroke& k : keys) Press(t0 + 0.3, k);
    int x = 0;
    At(t0 + 1.0, [&] { x = HeadX(); });
    Press(t0 + 1.1, kEsc);
    Play(true);
    columns.push_back(ball::ColumnOf(x));
  }
  EXPECT_GT(columns[0], 2);
  EXPECT_EQ(columns[1], columns[0]);
  EXPECT_EQ(columns[2], columns[0]);
}

TEST_F(PlayTest, TheSnakeExplosionSoundsOnlyWhileTheClicksAreOn) {
  // The first snake is steered into the pocket; the second has nowhere to
  // go and explodes. The clicks are switched off (s) or left on; another
  // game may have left the shared sound switch on.
  struct Case {
    const char* what;
    bool clicks_on;
    int sound_on_before;
    std::size_t blips;
  };
  const Case cases[] = {
      {"clicks on: 13 blips growing, 12 shrinking", true, 0, 25},
      {"clicks off", false, 0, 0},
      {"clicks off, the shared switch left on by another game", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLevels({LevelRecord(kRowTwoPocket)});
    m().vars.SoundOn = std::int16_t(c.sound_on_before);
    const double t0 = platform_.Now();
    if (!c.clicks_on) Press(t0 + 0.1, Char('s'));
    Press(t0 + 0.2, kDown);
    std::size_t tones_before = 0;
    At(t0 + 0.15, [&] { tones_before = platform_.tones().size(); });
    Play(true);
    // The falling blips: 0.03 ticks at 390 Hz and below (the clicks of
    // the snake are not among them).
    std::size_t blips = 0;
    for (std::size_t i = tones_before; i < platform_.tones().size(); ++i) {
      const auto& t = platform_.tones()[i];
      if (t.hz <= 390 && std::abs(t.seconds - 0.03 / 18.2) < 1e-9) ++blips;
    }
    EXPECT_EQ(blips, c.blips);
    EXPECT_EQ(m().vars.SoundOn, 0);
  }
}

TEST_F(PlayTest, KeysTypedBeforeASnakeComesInAreDropped) {
  // Down while the second snake explodes: the round starts again, and the
  // new snake waits in the entry cell instead of taking that key.
  UseLevels({LevelRecord(kRowTwoPocket)});
  Press(0.05, kDown);
  Press(0.3, kDown);
  int lives = 0, head_x = 0, head_y = 0;
  At(2.5, [&] {
    lives = m_->vars.Lives;
    head_x = HeadX();
    head_y = HeadY();
  });
  Press(2.6, kEsc);
  Press(3.0, Char('n'));
  Play(false);
  EXPECT_EQ(lives, 2);
  EXPECT_EQ(head_x, CellX(1));
  EXPECT_EQ(head_y, CellY(1));
}

}  // namespace
}  // namespace keltar::testing
