#include "ball/play.h"

#include <algorithm>
#include <optional>

#include "ball/board.h"
#include "ball/clearing.h"
#include "ball/layout.h"
#include "ball/panel.h"
#include "ball/probes.h"
#include "ball/snake.h"
#include "display/large_letters.h"
#include "platform/keystroke.h"
#include "platform/number_rules.h"
#include "services/dialog_box.h"

namespace keltar::ball {

namespace {
constexpr double kPassDelay = 20;  // one cell per pass: a fifteenth of a second at tempo 5
constexpr int kStartLives = 3;
constexpr int kMaxBombs = 20;
constexpr int kMinSnake = 6, kMaxSnake = 28;
constexpr int kBallGame = 1;  // the game's number for the highscore tables

enum class RoundEnd { kComplete, kLifeLost, kBroken };

void StartRound(Machine& m, BallGame& g) {
  Display& d = m.display;
  WritePointsField(d, m.vars.Score);
  WriteRoundField(d, m.vars.RoundNumber);
  g.FreeCells = std::int16_t(CountFreeCells(d));
  const RoundSizing z = SizeRound(g.FreeCells, m.vars.RoundNumber, g.Bombs);
  g.Bombs = std::int16_t(z.bombs);
  WriteBombsField(d, g.Bombs);
  g.SnakeLength = std::int16_t(z.snake_length);
  g.SnakesLeft = std::int16_t(z.snakes_left);
  WriteLivesField(d, m.vars.Lives);
  WriteBallsField(d, g.SnakeLength);
}

void NextSnake(Machine& m, BallGame& g) {
  m.FlushKeys();
  --g.SnakesLeft;
  // The field counts the snakes still to come after this one.
  if (g.SnakesLeft > 0) WriteSnakesField(m.display, g.SnakesLeft - 1);
  StartSnake(m, g);
}

// The BREAK box: true when the player goes on (Y), false when the game ends
// (N); other keys are ignored.
bool GoesOn(Machine& m, Services& s) {
  s.ShowDialog(dialog::kBreak, dialog::kOpen);
  for (;;) {
    const int key = m.PollKey().code;
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') {
      s.ShowDialog(0, dialog::kClose);
      return key == 'y' || key == 'Y';
    }
  }
}

// The direction a key asks for, if it is one of the steering keys.
std::optional<Direction> Steering(int code) {
  switch (code) {
    case scan::kDown:
    case '2':
      return Direction::kDown;
    case scan::kLeft:
    case '4':
      return Direction::kLeft;
    case scan::kRight:
    case '6':
      return Direction::kRight;
    case scan::kUp:
    case '8':
      return Direction::kUp;
    default:
      return std::nullopt;
  }
}

RoundEnd PlayRound(Machine& m, Services& s, BallGame& g) {
  NextSnake(m, g);
  for (;;) {
    if (g.SnakesLeft < 1) return RoundEnd::kComplete;
    if (!g.Landed) CheckLanding(m, g);
    if (g.Landed) {
      if (m.tables.segment_y[1] > kEntryY) {
        NextSnake(m, g);
        continue;
      }
      return RoundEnd::kLifeLost;  // it came to rest in the top row
    }
    const int key = m.PollKey().code;
    if ((key == key::kEnter || key == key::kSpace) && g.Bombs > 0) {
      --g.Bombs;
      WriteBombsField(m.display, g.Bombs);
      Bomb(m, g);
      ++g.SnakesLeft;  // the bombed snake is replaced: the round keeps its count
      NextSnake(m, g);
      continue;
    }
    if (key == 's') {
      g.BallSoundOn = std::int16_t(g.BallSoundOn == 0 ? 1 : 0);
      WriteSoundField(m.display, g.BallSoundOn == 1);
      continue;
    }
    if (key == key::kEsc) {
      if (g.test_play || !GoesOn(m, s)) return RoundEnd::kBroken;
      continue;
    }
    if (auto d = Steering(key)) g.WantedHeading = *d;
    // The wish stays: a turn that is blocked now happens as soon as the way
    // is free.
    if (!ProbeBlocked(m, g, g.WantedHeading)) g.Heading = g.WantedHeading;
    m.Delay(kPassDelay);
    StepSnake(m, g, g.Heading);
  }
}

void NewGame(Machine& m, BallGame& g) {
  m.FlushKeys();
  g.Bombs = 0;
  m.vars.Score = 0;
  g.ExtraLifePoints = 0;
  m.vars.Lives = kStartLives;
  ClearPointsField(m.display);
}
}  // namespace

RoundSizing SizeRound(int free_cells, int round, int carried_bombs) {
  const int fresh = std::max(2, IntFloor(free_cells / 100.0) + 2);
  const int bombs = std::min(kMaxBombs, int(RoundHalfEven(carried_bombs / 2.0 + fresh)));
  const int length = std::clamp(IntFloor(free_cells / 80.0) * 5, kMinSnake, kMaxSnake);
  const int extra = round > 30 ? 5 : round > 20 ? 4 : round > 10 ? 3 : 2;
  return {bombs, length, IntFloor(double(free_cells) / length) + extra};
}

void PlayBall(Machine& m, Services& s, BallSession& session, bool test_play) {
  BallGame g(session, test_play);
  Display& d = m.display;
  GameVariables& v = m.vars;
  m.SeedRandom();
  BallBoard(m, s, session, kBoardDraw);
  BallPanel(m, kGamePanel);
  g.BallSoundOn = 1;
  WriteSoundField(d, true);
  d.StandardPalette();

  for (;;) {
    NewGame(m, g);
    for (bool same_game = true; same_game;) {
      StartRound(m, g);
      const RoundEnd end = PlayRound(m, s, g);
      if (end == RoundEnd::kBroken) return;
      if (end == RoundEnd::kComplete) {
        Settle(m, g);
        SweepBoard(m, g, true);
        if (test_play) return;
        BallBoard(m, s, session, kBoardNext);  // score, lives and half the bombs carry over
        continue;
      }
      SnakeExplosion(m, s, g);
      SweepBoard(m, g, false);
      if (test_play) return;
      --v.Lives;
      if (v.Lives > 0) {
        --v.RoundNumber;  // the same round again, from its layout
        BallBoard(m, s, session, kBoardNext);
        continue;
      }
      DrawLabel(d, "0", kLivesField.x, kLivesField.y);
      int again = 0;
      s.ShowHighscores(0, v.RoundNumber, kBallGame, v.PlayMode, 1, again);
      if (again != 1) return;
      // TRAINER: a new game at the same round.
      --v.RoundNumber;
      BallBoard(m, s, session, kBoardNext);
      same_game = false;
    }
  }
}

}  // namespace keltar::ball
