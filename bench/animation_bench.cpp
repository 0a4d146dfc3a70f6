// animation_bench: the animations of the games, one after another, in
// keltar's real window (the SDL back end with the observer of
// bench/observed_platform.h), each counted as the window shows it. For
// bench/animations.sh, which runs it under Xvfb. One line per animation on
// standard error:
//
//   animation NAME DRAWN PRESENTS SEEN SECONDS
//
// DRAWN the states its loop draws (from the rules of the game), PRESENTS the
// frames the window showed while it ran, SEEN how many of its own states
// those frames showed (for the bomb the grey frames, for a death the death
// frames, for the sweep the scores, for a box its columns; otherwise the
// frames shown), SECONDS its time on the real clock. Run it in a run
// directory holding the data files, like keltar.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ball/ball_game.h"
#include "ball/board.h"
#include "ball/clearing.h"
#include "ball/layout.h"
#include "ball/panel.h"
#include "ball/probes.h"
#include "ball/submenu.h"
#include "bench/observed_platform.h"
#include "cobra/board.h"
#include "cobra/cobra_game.h"
#include "cobra/layout.h"
#include "cobra/play.h"
#include "cobra/snake.h"
#include "dia/column.h"
#include "dia/dia_game.h"
#include "dia/layout.h"
#include "dia/removal.h"
#include "dia/well.h"
#include "services/services.h"

namespace {

using namespace keltar;

// Calls a look at every frame shown.
class CountingPlatform : public bench::ObservedPlatform {
 public:
  bool Present(const FrameView& frame) override {
    const bool shown = ObservedPlatform::Present(frame);
    if (shown) {
      ++presents;
      if (look) look();
    }
    return shown;
  }
  int presents = 0;
  std::function<void()> look;

 private:
  bool Playing(const Machine&) const override { return false; }
  void Follow(const Machine&, double) override {}
  void Left() override {}
};

class Bench {
 public:
  Bench(CountingPlatform& p, Machine& m, Services& s) : p_(p), m_(m), s_(s) {}

  // Runs one animation from a screen already shown; `seen` is called at each
  // frame shown, and `count` says how many of its states were seen.
  void Measure(const char* name, int drawn, const std::function<void()>& run,
               const std::function<void()>& seen = {}, const std::function<int()>& count = {}) {
    Settle();
    p_.look = seen;
    const int before = p_.presents;
    const double t0 = p_.Now();
    run();
    const double seconds = p_.Now() - t0;
    const int presents = p_.presents - before;
    p_.look = nullptr;
    std::fprintf(stderr, "animation %s %d %d %d %.4f\n", name, drawn, presents,
                 count ? count() : presents, seconds);
  }
  // Shows what is drawn and lets a few refreshes pass.
  void Settle() {
    m_.Delay(30);
    m_.Delay(30);
  }

 private:
  CountingPlatform& p_;
  Machine& m_;
  Services& s_;
};

bool SamePiece(const Display& d, int x, int y, int px, int py, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (d.ReadPixel(x + i, y + j) != d.ReadPixel(px + i, py + j)) return false;
  return true;
}

void BallAnimations(Bench& b, Machine& m, Services& s) {
  Display& d = m.display;
  ball::PrepareBallScreen(m);
  ball::BallSession session;
  ball::BallGame g(session);
  m.vars.PlayMode = 1;
  m.vars.RoundNumber = 1;
  ball::DrawBoardFrame(d);
  ball::LoadRound(m);
  ball::BallPanel(m, 3);
  d.StandardPalette();
  auto some_balls = [&] {
    for (int c = 1; c <= ball::kColumns; c += 2)
      for (int r = ball::kRows - 1; r <= ball::kRows; ++r)
        if (ball::CellContent(d, c, r) == ball::kEmpty)
          ball::DrawPiece(d, ball::BallPiece(1 + (c / 2 + r) % 6, 1), ball::CellX(c),
                          ball::CellY(r));
  };
  auto snake_at_top = [&](int length) {
    g.SnakeLength = std::int16_t(length);
    for (int i = 1; i <= length; ++i) {
      m.tables.segment_x[std::size_t(i)] = std::int16_t(ball::CellX(length + 1 - i));
      m.tables.segment_y[std::size_t(i)] = std::int16_t(ball::CellY(1));
      ball::DrawPiece(d, ball::BallPiece(1 + i % 6, 1), ball::CellX(length + 1 - i),
                      ball::CellY(1));
    }
  };

  // The bomb: 11 grey states and 11 black ones.
  some_balls();
  snake_at_top(6);
  int grey = 0;
  b.Measure(
      "ball_bomb", 22, [&] { ball::Bomb(m, g); },
      [&] {
        grey += d.GetPaletteEntry(0) == Rgb6{50, 50, 50};
      },
      [&] { return grey; });

  // The sweep: one state a scored cell (ball and points), one a swept cell.
  auto free_cells = [&] {
    int n = 0;
    for (int r = 3; r <= ball::kRows; ++r)
      for (int c = 1; c <= ball::kColumns; ++c) n += ball::CellContent(d, c, r) == ball::kEmpty;
    return n;
  };
  auto swept_cells = [&] {
    int n = 0;
    for (int r = 3; r <= ball::kRows; ++r)
      for (int c = 1; c <= ball::kColumns; ++c) n += ball::CellContent(d, c, r) != ball::kBlock;
    return n;
  };
  some_balls();
  std::set<std::int32_t> scores;
  m.vars.Score = 0;
  const int scored = free_cells();
  b.Measure(
      "ball_sweep_scoring", scored + swept_cells(), [&] { ball::SweepBoard(m, g, true); },
      [&] { scores.insert(m.vars.Score); }, [&] { return int(scores.size()); });
  some_balls();
  b.Measure("ball_sweep_balls_only", swept_cells(), [&] { ball::SweepBoard(m, g, false); });

  // The next round drawn, column by column.
  const int next_round = 7;
  m.vars.RoundNumber = next_round - 1;
  std::set<int> columns_seen;
  auto columns_done = [&] {
    // Columns whose cells show the blocks of the new round's record.
    const std::string record = m.files.Channel(1).Read(next_round, '0').bytes;
    int done = 0;
    for (int c = 1; c <= ball::kColumns; ++c) {
      bool same = true;
      for (int r = 1; r <= ball::kRows && same; ++r)
        same = (record[std::size_t(ball::kColumns * (r - 1) + c - 1)] == '1') ==
               (ball::CellContent(d, c, r) == ball::kBlock);
      done += same;
    }
    return done;
  };
  b.Measure(
      "ball_round_drawn", ball::kColumns, [&] { ball::BallBoard(m, s, session, ball::kBoardNext); },
      [&] { columns_seen.insert(columns_done()); }, [&] { return int(columns_seen.size()); });

  // The same round again, as after a lost life: it looks as before.
  m.vars.RoundNumber = next_round - 1;
  b.Measure("ball_round_drawn_again", ball::kColumns,
            [&] { ball::BallBoard(m, s, session, ball::kBoardNext); });

  // Balls falling (paced by their clicks only), with the clicks on and off:
  // six balls from row 1 to the floor of empty columns.
  auto six_balls_up = [&] {
    int moves = 0;
    for (int c = 14; c <= 19; ++c) {
      ball::DrawPiece(d, ball::BallPiece(1 + c % 6, 1), ball::CellX(c), ball::CellY(1));
      int r = 1;
      while (r < ball::kRows && ball::CellContent(d, c, r + 1) == ball::kEmpty) ++r, ++moves;
    }
    return moves;
  };
  g.BallSoundOn = 1;
  int moves = six_balls_up();
  b.Measure("ball_gravity_clicks", moves, [&] { ball::Gravity(m, g); });
  g.BallSoundOn = 0;
  moves = six_balls_up();
  b.Measure("ball_gravity_silent", moves, [&] { ball::Gravity(m, g); });
  g.BallSoundOn = 1;
  ball::SweepBoard(m, g, false);

  // Animations paced by their own Delays, for comparison.
  for (int c = 4; c <= 6; ++c)
    ball::DrawPiece(d, ball::BallPiece(2, 1), ball::CellX(c), ball::CellY(ball::kRows));
  b.Measure("ball_burst", 29, [&] { ball::ClearLines(m, g); });
  snake_at_top(6);
  g.BallSoundOn = 0;
  b.Measure("ball_snake_explosion", 26, [&] { ball::SnakeExplosion(m, s, g); });
}

void CobraAnimations(Bench& b, Machine& m, Services& s) {
  Display& d = m.display;
  d.BlackPalette();
  m.files.OpenDataFile(1, d);
  cobra::StoreCobraPieces(d);
  d.ClearScreen();
  m.files.OpenDataFile(cobra::kLevelFile, d);
  m.vars.PlayMode = 1;
  int round = 40;  // a box with something in every column
  cobra::CobraBoard(m, s, cobra::BoardMode::kWithGamePanel, round);
  d.StandardPalette();
  cobra::CobraGame g;
  cobra::StartLife(m, g, round);

  // The death: 20 flash states with their waits, then 19 frames, the snake
  // gone, and the monsters' steps (a new frame on every fifth of 80).
  const cobra::Cell head = cobra::SegmentCell(m, 1);
  std::vector<int> frames;
  auto death_frame = [&] {
    for (int x = 0; x <= 288; x += cobra::kCell)
      if (SamePiece(d, head.x, head.y, x, cobra::kDeathFrameY, cobra::kCell, cobra::kCell))
        return x;
    return -1;
  };
  int after = 0;  // frames shown after the snake went
  b.Measure(
      "cobra_death", 20 + 19 + 1 + 16, [&] { cobra::KillSnake(m, g); },
      [&] {
        const int f = death_frame();
        if (f >= 0) frames.push_back(f);
        if (SamePiece(d, head.x, head.y, cobra::kEmptyCell.x, cobra::kEmptyCell.y, cobra::kCell,
                      cobra::kCell))
          ++after;
      },
      [&] {
        const bool in_order =
            std::equal(frames.begin(), frames.end(), cobra::kDeathFrameOrder.begin(),
                       cobra::kDeathFrameOrder.end());
        std::fprintf(stderr, "cobra_death frames %zu in order %d, frames after it %d\n",
                     frames.size(), in_order ? 1 : 0, after);
        return int(frames.size());
      });

  // The box drawn again after the lost life, column by column (the old
  // picture blanked first, so that every column shows when it comes).
  std::set<std::string> columns_seen;
  d.FillBox(16, 16, 495, 463, 0);
  b.Measure(
      "cobra_box_drawn", 16, [&] { cobra::CobraBoard(m, s, cobra::BoardMode::kBoardOnly, round); },
      [&] {
        // Which columns are drawn: their obstacles and monsters show.
        std::string cols;
        for (int c = 0; c < cobra::kColumns; ++c) {
          bool any = false;
          for (int r = 0; r < cobra::kRows; ++r)
            any |= d.ReadPixel(cobra::CellAt(c, r).x + 16, cobra::CellAt(c, r).y + 23) != 0;
          cols += any ? '#' : '.';
        }
        columns_seen.insert(cols);
      },
      [&] { return int(columns_seen.size()); });

  cobra::StartLife(m, g, round);
  b.Measure("cobra_retract", g.snake.length - 2, [&] { cobra::RetractSnake(m, g); });
}

void DiaAnimations(Bench& b, Machine& m, Services& s) {
  Display& d = m.display;
  dia::DiaGameState g(dia::DiaMode::kMammut);
  dia::BuildDiaScreen(m, g.mode);
  d.StandardPalette();
  m.vars.SoundOn = 0;
  b.Measure("dia_appear_silent", 13, [&] { dia::SpawnColumn(m, s, g); });
  m.vars.SoundOn = 1;
  b.Measure("dia_appear", 13, [&] { dia::SpawnColumn(m, s, g); });
  d.FillBox(32, 8, 295, 455, 0);  // an empty well
  // Three balls in the bottom row burst: 13 frames of 3 entries, then the
  // points slide down 224 lines.
  for (int c = 0; c < 3; ++c)
    d.CopyBlock(dia::BallStoreX(2), dia::kBallStoreY, dia::CellX(c), dia::CellY(dia::kRows - 1),
                dia::kCellBytes, dia::kCell);
  b.Measure("dia_burst_and_points", 13 * 3 + 1 + 224, [&] { dia::ClearMatches(m, s, g); });
  // Balls falling after a burst (no wait between the passes): a stack of
  // three in column 8 falls from row 0 to the floor.
  d.FillBox(32, 8, 295, 455, 0);
  for (int r = 0; r < 3; ++r)
    d.CopyBlock(dia::BallStoreX(1 + r), dia::kBallStoreY, dia::CellX(8), dia::CellY(r),
                dia::kCellBytes, dia::kCell);
  b.Measure("dia_falling", dia::kRows - 3, [&] {
    while (dia::FallingPass(d)) {
    }
  });
}

void DialogAnimations(Bench& b, Services& s) {
  b.Measure("dialog_open", 163, [&] { s.ShowDialog(1, 1); });
  b.Measure("dialog_close", 161, [&] { s.ShowDialog(0, 2); });
}

}  // namespace

int main() {
  CountingPlatform platform;
  auto font = bench::BenchFont("animation_bench");
  if (!font) return 1;
  if (!platform.OpenDisplay()) {
    std::fprintf(stderr, "animation_bench: no window\n");
    return 1;
  }
  Machine m(platform, *font, ".");
  Services s(m);
  platform.Attach(&m);
  m.Speed = 1000;
  m.TempoFactor = 200;  // tempo 5
  Bench b(platform, m, s);
  BallAnimations(b, m, s);
  CobraAnimations(b, m, s);
  DiaAnimations(b, m, s);
  DialogAnimations(b, s);
  platform.CloseDisplay();
  return 0;
}
