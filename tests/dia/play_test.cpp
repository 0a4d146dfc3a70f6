#include "dia/play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dia/column.h"
#include "dia_fixture.h"

namespace keltar::testing {
namespace {

using dia::DiaMode;

// Thrown by a hook to stop the game where it is.
struct StopGame {};

class DiaPlayTest : public WellTest {
 protected:
  void Press(double at, char c) {
    p_.PressAt(at, Keystroke::Ordinary(static_cast<unsigned char>(c)));
  }
  void Press(double at, int scan_code) { p_.PressAt(at, Keystroke::Extended(scan_code)); }
  void At(double t, std::function<void()> look) { p_.At(t, std::move(look)); }
  // Plays until the game ends (true) or a hook stops it at `stop` (false).
  bool Play(double stop) {
    p_.At(stop, [] { throw StopGame{}; });
    try {
      dia::PlayDia(m(), s(), g());
      return true;
    } catch (const StopGame&) {
      return false;
    }
  }
};

// Only the code of a key counts: a capital P has the Down arrow's scan code
// and turns the column; a capital S is no key of the game; lower-case s and
// p switch the sound and pause.
TEST_F(DiaPlayTest, KeysActByTheirCode) {
  Build(DiaMode::kMammut);
  dia::FallingColumn before;
  At(0.5, [&] { before = g().column; });
  Press(0.6, 'P');
  At(0.7, [&] {
    EXPECT_FALSE(g().paused);
    EXPECT_EQ(g().column.top, before.bottom);
    EXPECT_EQ(g().column.middle, before.top);
  });
  Press(0.8, 'S');
  At(0.9, [&] { EXPECT_EQ(m().vars.SoundOn, 1); });
  Press(1.0, 's');
  At(1.1, [&] {
    EXPECT_EQ(m().vars.SoundOn, 0);
    EXPECT_TRUE(ShowsLabel(536, 330, "ON "));
  });
  int paused_y = 0;
  Press(1.2, 'p');
  At(1.3, [&] {
    EXPECT_TRUE(g().paused);
    EXPECT_TRUE(ShowsLabel(536, 350, "OFF"));
    paused_y = g().column.Y;
  });
  Press(2.0, 'p');
  At(1.9, [&] { EXPECT_EQ(g().column.Y, paused_y) << "the column stands still"; });
  At(2.2, [&] {
    EXPECT_FALSE(g().paused);
    EXPECT_TRUE(ShowsLabel(536, 350, "ON "));
    EXPECT_GT(g().column.Y, paused_y);
  });
  Press(2.3, scan::kLeft);
  Press(2.4, '4');
  Press(2.5, '6');
  At(2.6, [&] { EXPECT_EQ(g().column.X, dia::CellX(4)); });
  EXPECT_FALSE(Play(2.7));
}

// Keys typed before a column appears are dropped; keys typed while it
// appears wait for it.
TEST_F(DiaPlayTest, KeysTypedWhileAColumnAppearsAreKept) {
  Build(DiaMode::kMammut);
  Press(0.0, scan::kRight);
  Press(0.1, scan::kLeft);
  At(0.4, [&] { EXPECT_EQ(g().column.X, dia::CellX(4)); });
  EXPECT_FALSE(Play(0.5));
}

// A column that appears over a full middle column ends the game in its first
// fall step, even with a key typed while it appeared: the key cannot move it
// out of the way first. The first column (1 2 1) lands on column 5's stack
// (rows 5..16) and fills it up to row 2; the next one is blocked.
TEST_F(DiaPlayTest, AKeyTypedWhileABlockedColumnAppearsDoesNotSaveTheGame) {
  Build(DiaMode::kMammut);
  for (int r = 5; r < dia::kRows; ++r) PutCell(5, r, r % 2 ? '3' : '4');
  At(0.1, [&] {
    g().column.top = 1, g().column.middle = 2, g().column.bottom = 1;
    dia::DrawColumn(m().display, g().column);
  });
  // Left, as soon as the second column is appearing over the landed one.
  double pressed = -1;
  for (double t = 0.2; t < 2; t += 0.002) {
    At(t, [&] {
      if (pressed < 0 && !g().falling && Cell(5, 2) == '1') {
        pressed = p_.Now();
        Press(pressed, scan::kLeft);
      }
    });
  }
  Press(2.5, 'x');  // leaves the highscore table
  EXPECT_TRUE(Play(20));
  EXPECT_GT(pressed, 0);
  EXPECT_TRUE(g().ended);
  EXPECT_LT(p_.Now(), 3.0);
  EXPECT_EQ(g().column.X, dia::kSpawnX);
}

// RETURN drops the column at once; the landing clears a row laid before, and
// keys typed while it is cleared do not move the next column.
TEST_F(DiaPlayTest, QuickDropAndTheKeysOfALanding) {
  Build(DiaMode::kMammut);
  PutWell({"333........"});
  Press(0.5, char(key::kEnter));
  for (double t = 0.52; t < 0.7; t += 0.04) Press(t, scan::kLeft);
  At(0.51, [&] {
    EXPECT_NE(Cell(5, 16), '.') << "dropped at once";
    EXPECT_NE(Cell(0, 16), '3') << "bursting";
    EXPECT_EQ(m().vars.Score, 0);
  });
  At(1.5, [&] {
    EXPECT_EQ(m().vars.Score, 30);
    EXPECT_EQ(Well(1)[0].substr(0, 5), ".....");
    EXPECT_NE(Cell(5, 14), '.');
    EXPECT_EQ(g().column.X, dia::kSpawnX);
    EXPECT_TRUE(g().falling);
  });
  EXPECT_FALSE(Play(1.6));
}

// A landing whose clearing met the last pattern of the task's quota sets
// the next task (a column of three, five times) and raises the round, before
// the next column appears.
TEST_F(DiaPlayTest, ACompletedTaskSetsTheNextTaskAndRaisesTheRound) {
  Build(DiaMode::kArcade);
  g().task.TasksLeft = 1;
  PutWell({"111........"});
  At(0.4, [&] { EXPECT_EQ(m().vars.RoundNumber, 1); });
  Press(0.5, char(key::kEnter));
  At(2.0, [&] {
    EXPECT_EQ(m().vars.RoundNumber, 2);
    EXPECT_TRUE(ShowsLabel(464, 60, "ROUND  2"));
    EXPECT_EQ(g().task.TaskDirection, dia::direction::kVertical);
    EXPECT_EQ(g().task.TasksLeft, 5);
    EXPECT_TRUE(ShowsLabel(480, 140, " 5 X "));
    EXPECT_TRUE(g().falling) << "the next column falls";
  });
  EXPECT_FALSE(Play(2.1));
}

// In MAMMUT the round rises as the 5th, 9th, ... column appears. Each column
// is heard appearing (its tones start again at 70 Hz); while it falls, the
// round shown is that of its number. Every column is dropped at once into
// the middle of the well until the well is full; each is looked at as it
// begins to fall.
TEST_F(DiaPlayTest, MammutRaisesTheRoundAsEveryFourthColumnAfterTheFirstAppears) {
  Build(DiaMode::kMammut);
  for (double t = 0.3; t < 15; t += 0.3) Press(t, char(key::kEnter));
  int columns = 0, checked = 0;
  std::function<void()> look = [&] {
    if (p_.Now() < 15) At(p_.Now() + 0.01, look);
    if (!g().falling || g().ended) return;
    columns = int(std::count_if(p_.tones().begin(), p_.tones().end(),
                                [](const HeadlessPlatform::Tone& x) { return x.hz == 70; }));
    if (columns == checked) return;
    checked = columns;
    const int round = 1 + (columns - 1) / 4;
    ASSERT_EQ(m().vars.RoundNumber, round) << "column " << columns;
    ASSERT_TRUE(ShowsLabel(464, 60, "ROUND  " + std::to_string(round))) << "column " << columns;
  };
  At(0.01, look);
  Play(15.5);
  EXPECT_GE(columns, 5) << "the round rose at least once";
}

// ESC asks BREAK / CONTINUE GAME: other keys wait, y goes on, n ends the
// game at once without the highscore table.
TEST_F(DiaPlayTest, TheBreakDialog) {
  Build(DiaMode::kArcade);
  Press(0.5, char(key::kEsc));
  Press(2.0, 'x');
  int y = 0;
  At(2.5, [&] { y = g().column.Y; });
  Press(3.0, 'Y');
  At(5.0, [&] { EXPECT_GT(g().column.Y, y) << "the game goes on"; });
  Press(5.1, char(key::kEsc));
  Press(7.0, 'n');
  EXPECT_TRUE(Play(20));
  EXPECT_LT(p_.Now(), 9.0);
  EXPECT_TRUE(g().ended);
}

}  // namespace
}  // namespace keltar::testing
