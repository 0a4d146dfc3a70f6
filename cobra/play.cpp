/*
 * Plays one game as a state machine: Run holds the part that comes next, calls its method and
 * takes the Next value it returns, until kEnd. NewGame leads to NewLife, which starts the snake;
 * Play then repeats PlayPass until a round is complete, a life is lost or the game is broken off.
 * RoundComplete and LifeLost normally lead back to NewLife, where zero lives turn into GameOver.
 * The parts share the game state, the score and lives in the machine's variables, and the caller's
 * round number.
 */
#include "cobra/play.h"

#include "cobra/board.h"
#include "cobra/errors.h"
#include "cobra/monsters.h"
#include "cobra/panel.h"
#include "cobra/snake.h"
#include "cobra/steering.h"
#include "services/dialog_box.h"
#include "services/services.h"

namespace keltar::cobra {

namespace {
constexpr int kCobraGame = 2;  // the game number of the highscore table
constexpr int kStartLives = 3;
constexpr double kPassDelay = 20;
constexpr int kSoundKey = 's';

bool IsYes(int code) {
  return code == 'y' || code == 'Y';
}
bool IsNo(int code) {
  return code == 'n' || code == 'N';
}

// The break dialog: true when the player goes on ("Y"), false for "N".
bool AskToGoOn(Machine& m, Services& s) {
  s.ShowDialog(dialog::kBreak, dialog::kOpen);
  int code = 0;
  // Other keys, ESC among them, are dropped, so the dialog can be left only with Y or N.
  do {
    code = m.PollKey().code;
  } while (!IsYes(code) && !IsNo(code));
  s.ShowDialog(0, dialog::kClose);
  return IsYes(code);
}

// Where the game goes after each part of it.
enum class Next { kNewGame, kNewLife, kPlay, kRoundComplete, kLifeLost, kGameOver, kEnd };

class Game {
 public:
  Game(Machine& m, Services& s, int& round, bool test_play) : m_(m), s_(s), round_(round) {
    g_.test_play = test_play;
  }

  void Run() {
    Start();
    Next next = Next::kNewGame;
    while (next != Next::kEnd) {
      switch (next) {
        case Next::kNewGame:
          next = NewGame();
          break;
        case Next::kNewLife:
          next = NewLife();
          break;
        case Next::kPlay:
          next = Play();
          break;
        case Next::kRoundComplete:
          next = RoundComplete();
          break;
        case Next::kLifeLost:
          next = LifeLost();
          break;
        case Next::kGameOver:
          next = GameOver();
          break;
        case Next::kEnd:
          break;
      }
    }
  }

 private:
  void Step(int location, auto&& step) { Guarded(m_, location, step); }

  void Start() {
    Step(where::kStart + 1, [&] { m_.SeedRandom(); });
    Step(where::kStart + 2, [&] { InitMonsterPhases(m_); });
    Step(where::kStart + 3, [&] {
      CobraBoard(m_, s_, BoardMode::kWithGamePanel, round_);
      // A round below 1 is raised to 1 between the two board calls, so that the second never gets
      // less than 1.
      if (round_ < 1) round_ = 1;
      CobraBoard(m_, s_, BoardMode::kBoardOnly, round_);
    });
    Step(where::kStart + 4, [&] { m_.display.StandardPalette(); });
    Step(where::kStart + 5, [&] {
      g_.clicks_on = true;
      WriteSound(m_.display, g_.clicks_on);
    });
  }

  Next NewGame() {
    Step(where::kNewGame + 1, [&] {
      m_.vars.Score = 0;
      ClearPoints(m_.display);
    });
    Step(where::kNewGame + 2, [&] {
      m_.vars.Lives = kStartLives;
      WriteLives(m_.display, m_.vars.Lives);
    });
    // The same state object serves each game of a run, and StartLife resets neither flag.
    g_.snake.stuck = false;
    g_.snake.ate = false;
    return Next::kNewLife;
  }

  Next NewLife() {
    // With no lives left no snake is started; the zero is still written to the panel before
    // GameOver follows.
    if (m_.vars.Lives != 0) {
      Step(where::kNewLife + 2, [&] { StartLife(m_, g_, round_); });
      monsters_at_start_ = g_.monsters_left;
    }
    Step(where::kNewLife + 6, [&] { WriteLives(m_.display, m_.vars.Lives); });
    return m_.vars.Lives == 0 ? Next::kGameOver : Next::kPlay;
  }

  Next Play() {
    for (;;) {
      PassEnd end = PassEnd::kGoOn;
      Step(where::kPlayLoop, [&] { end = PlayPass(m_, s_, g_); });
      switch (end) {
        case PassEnd::kGoOn:
          break;
        case PassEnd::kRoundComplete:
          return Next::kRoundComplete;
        case PassEnd::kLifeLost:
          return Next::kLifeLost;
        case PassEnd::kGameEnds:
          return Next::kEnd;
      }
    }
  }

  Next RoundComplete() {
    Step(where::kRoundComplete + 1, [&] { RetractSnake(m_, g_); });
    if (g_.test_play) return Next::kEnd;
    // A last box without monsters would be complete again at once, for ever,
    // with no pass that reads a key: the game is over there instead.
    if (round_ >= 99 && monsters_at_start_ <= 0) return Next::kGameOver;
    Step(where::kRoundComplete + 3, [&] { CobraBoard(m_, s_, BoardMode::kNextRound, round_); });
    return Next::kNewLife;
  }

  Next LifeLost() {
    Step(where::kLifeLost + 1, [&] { KillSnake(m_, g_); });
    // The stuck test only sets this flag. Left set, it would make the next life's first pass
    // report another lost life.
    g_.snake.stuck = false;
    // From 3 lives the count goes 2, 1, 0; at 0 the box is not reloaded, since NewLife goes on to
    // GameOver.
    m_.vars.Lives = std::int16_t(m_.vars.Lives - 1);
    if (g_.test_play) return Next::kEnd;
    if (m_.vars.Lives != 0) {
      // The box comes back from the file, every monster of the lost life too.
      Step(where::kLifeLost + 5, [&] { CobraBoard(m_, s_, BoardMode::kBoardOnly, round_); });
    }
    return Next::kNewLife;
  }

  Next GameOver() {
    int again = 0;
    Step(where::kGameOver + 1,
         [&] { s_.ShowHighscores(0, round_, kCobraGame, m_.vars.PlayMode, 1, again); });
    if (again == 0) return Next::kEnd;
    // The round is not reset, so a new game starts in the box reached, with fresh points and
    // lives.
    Step(where::kGameOver + 3, [&] { CobraBoard(m_, s_, BoardMode::kBoardOnly, round_); });
    return Next::kNewGame;
  }

  Machine& m_;
  Services& s_;
  int& round_;
  CobraGame g_;
  int monsters_at_start_ = 0;
};
}  // namespace

// PlaceSnake fills the segment tables that DrawSnake reads, so their order is fixed. The requested
// direction is reset with the current one, or a turn asked for in the last life could be taken in
// the first pass. The monsters are counted after the snake is drawn, since the count reads the
// board.
void StartLife(Machine& m, CobraGame& g, int round) {
  g.snake.length = 10;
  WriteLength(m.display, g.snake.length);
  SetSnakeColour(m, 1);
  WriteRound(m.display, round);
  WritePoints(m.display, m.vars.Score);
  PlaceSnake(m, g);
  DrawSnake(m, g);
  g.current = g.requested = Direction::kRight;
  g.monsters_left = CountMonsters(m);
}

PassEnd PlayPass(Machine& m, Services& s, CobraGame& g) {
  if (g.monsters_left <= 0) return PassEnd::kRoundComplete;
  StepMonsterAnimation(m, g.monsters_left);
  const int code = m.PollKey().code;
  m.Delay(kPassDelay);
  if (code == key::kEsc) {
    // A test play ends without the dialog, as the first condition already decides.
    if (g.test_play || !AskToGoOn(m, s)) return PassEnd::kGameEnds;
    return PassEnd::kGoOn;  // back to the round-complete check
  }
  if (auto d = DirectionOfKey(code)) g.requested = *d;
  if (code == kSoundKey) {
    g.clicks_on = !g.clicks_on;
    WriteSound(m.display, g.clicks_on);
    return PassEnd::kGoOn;  // the snake does not move in this pass
  }
  // The flag comes from the stuck test after an earlier step or in DrawSnake. It is read before
  // the turn and the step, so a snake with no way out does not try another move.
  if (g.snake.stuck) return PassEnd::kLifeLost;
  TakeRequestedTurn(g);
  StepSnake(m, g, g.current);
  return PassEnd::kGoOn;
}

void PlayCobra(Machine& m, Services& s, int& round, bool test_play) {
  Game(m, s, round, test_play).Run();
}

}  // namespace keltar::cobra
