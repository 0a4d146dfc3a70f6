#include "ball/clearing.h"

#include <array>

#include "ball/board.h"
#include "ball/layout.h"
#include "ball/modes.h"
#include "ball/panel.h"
#include "ball/probes.h"
#include "ball/sound.h"
#include "services/sound_effects.h"

namespace keltar::ball {

namespace {
constexpr std::int32_t kExtraLifeAt = 5000;
constexpr int kLinePoints = 10, kCellPoints = 1;
constexpr int kFirstBaseRow = kEntryRows + 1;
constexpr int kBurstEnd = 28;  // the third cell's counter passes this after 29 steps
constexpr int kBurstEmptyStep = 27;
constexpr int kBombFlashes = 11;
constexpr int kFlashGrey = 50;
constexpr double kExplosionHold = 100;

struct Cell {
  int c, r;
};

// The four lines of three that are looked for from a base cell, in the order
// they are tried: up, right, up-right, up-left.
constexpr std::array<Cell, 4> kLineSteps = {{{0, -1}, {1, 0}, {1, -1}, {-1, -1}}};

// The three cells burst side by side, each with its own counter: 29 steps,
// a click after each but the last.
void Burst(Machine& m, BallGame& g, const std::array<Cell, 3>& cells) {
  std::array<int, 3> counters{};
  for (;;) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      BurstStep(m, CellX(cells[i].c), CellY(cells[i].r), counters[i]);
    if (counters[2] > kBurstEnd) return;
    BallSound(m, g, click::kBurst);
  }
}

// One scan of the base cells; true when something burst.
bool ScanAndBurst(Machine& m, BallGame& g) {
  const Display& d = m.display;
  bool any_burst = false;
  for (int r = kLastRow; r >= kFirstBaseRow; --r) {
    for (int c = 1; c <= kColumns; ++c) {
      const int colour = CellContent(d, c, r);
      if (colour == kEmpty || colour == kBlock) continue;
      // The later lines of a base still compare with its colour after an
      // earlier one has burst the base itself, so a cross or an L of five
      // goes at once.
      bool scored = false;
      for (const Cell& s : kLineSteps) {
        const Cell a = {c + s.c, r + s.r}, b = {c + 2 * s.c, r + 2 * s.r};
        if (CellContent(d, a.c, a.r) == colour && CellContent(d, b.c, b.r) == colour) {
          scored = any_burst = true;
          Burst(m, g, {Cell{c, r}, a, b});
        }
      }
      if (scored) AddPoints(m, g, kLinePoints);
    }
  }
  return any_burst;
}

// Lets the ball at (c, r) slide down as far as it can; true when it moved.
bool Slide(Machine& m, BallGame& g, int c, int r) {
  Display& d = m.display;
  bool moved = false;
  auto move_to = [&](int tc, int tr) {
    MoveCell(d, CellX(c), CellY(r), CellX(tc), CellY(tr));
    BallSound(m, g, click::kFall);
    c = tc;
    r = tr;
    moved = true;
  };
  // A side is open when the neighbour there is no block and the cell below
  // the neighbour is empty; the frame never is.
  auto side_open = [&](int dc) {
    return CellContent(d, c + dc, r) != kBlock && CellContent(d, c + dc, r + 1) == kEmpty;
  };
  while (r < kLastRow) {
    if (CellContent(d, c, r + 1) == kEmpty) {
      move_to(c, r + 1);
      continue;
    }
    std::int16_t& preference = g.session.side_preference;
    preference = std::int16_t(preference == 1 ? 0 : 1);
    const int first = preference == 1 ? 1 : -1;
    if (side_open(first)) {
      move_to(c + first, r + 1);
    } else if (side_open(-first)) {
      move_to(c - first, r + 1);
    } else {
      break;
    }
  }
  return moved;
}

void DrawAtSegments(Machine& m, int length, Point piece) {
  const WorkingTables& t = m.tables;
  for (int i = length; i >= 1; --i)
    DrawPiece(m.display, piece, t.segment_x[std::size_t(i)], t.segment_y[std::size_t(i)]);
}
}  // namespace

void AddPoints(Machine& m, BallGame& g, int points) {
  m.vars.Score += points;
  g.ExtraLifePoints += points;
  WritePointsField(m.display, m.vars.Score);
  if (g.ExtraLifePoints >= kExtraLifeAt) {
    g.ExtraLifePoints = 0;
    ++m.vars.Lives;
    WriteLivesField(m.display, m.vars.Lives);
  }
}

void Gravity(Machine& m, BallGame& g) {
  Display& d = m.display;
  // The balls fall column by column; each column's fall is held a refresh
  // (one per cell would take seconds), so the player sees the pile come down
  // across the box. A column where nothing fell costs nothing.
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = kLastRow; r >= 1; --r) {
      if (!IsBall(CellContent(d, c, r))) continue;
      for (int at = r; at < kLastRow && CellContent(d, c, at + 1) == kEmpty; ++at) {
        MoveCell(d, CellX(c), CellY(at), CellX(c), CellY(at + 1));
        BallSound(m, g, click::kFall);
      }
    }
    m.ShowAndHold();
  }
}

void ClearLines(Machine& m, BallGame& g) {
  while (ScanAndBurst(m, g)) Gravity(m, g);
}

void BurstStep(Machine& m, int x, int y, int& counter) {
  const int n = counter;
  if (n >= 1 && n <= kExplosionFrames) {
    DrawPiece(m.display, ExplosionPiece(n), x, y);
  } else if (n > kExplosionFrames && n < kBurstEmptyStep) {
    DrawPiece(m.display, ExplosionPiece(kBurstEmptyStep - n), x, y);
  } else if (n == kBurstEmptyStep) {
    DrawPiece(m.display, kEmptyPiece, x, y);
  }
  m.Delay(1);
  ++counter;
}

void Settle(Machine& m, BallGame& g) {
  for (;;) {
    bool moved = false;
    // A pass slides the balls row by row from the bottom up; each row's
    // slides are held a refresh, as the falling is.
    for (int r = kLastRow; r >= 1; --r) {
      for (int c = 1; c <= kColumns; ++c) {
        if (IsBall(CellContent(m.display, c, r)) && Slide(m, g, c, r)) moved = true;
      }
      m.ShowAndHold();
    }
    ClearLines(m, g);
    if (SettlesInOnePass(Mode(m.vars.PlayMode)) || !moved) return;
  }
}

void Bomb(Machine& m, BallGame& g) {
  Display& d = m.display;
  // Grey and black follow each other with no wait: each is held a refresh.
  for (int i = 0; i < kBombFlashes; ++i) {
    d.SetPaletteEntry(0, kFlashGrey, kFlashGrey, kFlashGrey);
    m.ShowAndHold();
    d.SetPaletteEntry(0, 0, 0, 0);
    m.ShowAndHold();
    m.PollKey();  // the key is dropped
  }
  DrawAtSegments(m, g.SnakeLength, kEmptyPiece);
  Settle(m, g);
}

void SweepBoard(Machine& m, BallGame& g, bool scoring) {
  Display& d = m.display;
  // Row by row: the row's scored cells show their balls and the points
  // counted so far for a refresh, then the row is emptied (one refresh a
  // cell would make a sweep last seconds).
  for (int r = kLastRow; r >= kFirstBaseRow; --r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (scoring && CellContent(d, c, r) == kEmpty) {
        DrawPiece(d, kSweepBall, CellX(c), CellY(r));
        AddPoints(m, g, kCellPoints);
      }
    }
    m.ShowAndHold();
    for (int c = 1; c <= kColumns; ++c) {
      if (CellContent(d, c, r) != kBlock) DrawPiece(d, kEmptyPiece, CellX(c), CellY(r));
    }
  }
  m.ShowAndHold();
}

void SnakeExplosion(Machine& m, Services& s, BallGame& g) {
  const int length = g.SnakeLength;
  for (int f = 1; f <= kExplosionFrames; ++f) {
    DrawAtSegments(m, length, ExplosionPiece(f));
    m.Delay(1);
    // The blips follow the game's clicks: off means silent, even when the
    // shared switch was left on by another game.
    m.vars.SoundOn = std::int16_t(g.BallSoundOn == 1 ? 1 : 0);
    s.PlayEffect(effect::kFallingBlip);
  }
  m.Delay(kExplosionHold);
  for (int f = kExplosionFrames; f >= 2; --f) {
    DrawAtSegments(m, length, ExplosionPiece(f));
    m.Delay(1);
    s.PlayEffect(effect::kFallingBlip);
  }
  m.vars.SoundOn = 0;
  DrawAtSegments(m, length, kEmptyPiece);
}

}  // namespace keltar::ball
