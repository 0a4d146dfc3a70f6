/*
 * Moves the snake through the segment tables and draws it, with the screen itself as the map of
 * occupied cells. In a pass the caller tests for landing, probes the wanted direction and then
 * steps. The probes share the flags in g.blocked, which add up while the head stands still and are
 * cleared by a real step or a new snake.
 */
#include "ball/snake.h"

#include "ball/board.h"
#include "ball/clearing.h"
#include "ball/layout.h"
#include "ball/modes.h"
#include "ball/probes.h"
#include "ball/sound.h"

namespace keltar::ball {

namespace {
constexpr int kPhases = 8;    // a new ball starts in phase 1..8
constexpr int kFrames = 6;    // of the rolling ball
constexpr int kLowRowY = 54;  // a head below this is in row 3 or lower

std::size_t At(int i) {
  return std::size_t(i);
}

struct Offset {
  int dc, dr;
};
Offset StepOf(Direction d) {
  switch (d) {
    case Direction::kDown:
      return {0, 1};
    case Direction::kUp:
      return {0, -1};
    case Direction::kLeft:
      return {-1, 0};
    default:
      return {1, 0};
  }
}

Point HeadPiece(Direction d, int colour) {
  Point p = d == Direction::kUp     ? kHeadUp
            : d == Direction::kDown ? kHeadDown
            : d == Direction::kLeft ? kHeadLeft
                                    : kHeadRight;
  // The pieces lie side by side by colour: colour 1 is the base piece, colour 3 is two cells
  // further right.
  p.x += kCellSize * (colour - 1);
  return p;
}
}  // namespace

void StartSnake(Machine& m, BallGame& g) {
  WorkingTables& t = m.tables;
  g.Landed = false;
  g.blocked = {};
  // All segments start stacked in the entry cell and spread out behind the head, one per step.
  for (int i = g.SnakeLength; i >= 1; --i) {
    t.segment_x[At(i)] = kEntryX;
    t.segment_y[At(i)] = kEntryY;
    t.ball_phase[At(i)] = std::int16_t(m.rnd.Whole(kPhases));
    t.ball_spin[At(i)] = std::int16_t(m.rnd.Whole(2));
  }
  ColourSnake(m.rnd, Mode(m.vars.PlayMode), t, g.SnakeLength);
  g.Heading = g.WantedHeading = Direction::kRight;
}

bool ProbeBlocked(Machine& m, BallGame& g, Direction d) {
  const int x = m.tables.segment_x[1], y = m.tables.segment_y[1];
  const Offset o = StepOf(d);
  bool& flag = g.blocked[d];
  if (CellContent(m.display, ColumnOf(x) + o.dc, RowOf(y) + o.dr) != kEmpty) flag = true;
  if (d == Direction::kDown && y == kBottomRowY) flag = true;
  return flag;
}

void DrawSegment(Machine& m, const BallGame& g, int i) {
  WorkingTables& t = m.tables;
  const int x = t.segment_x[At(i)], y = t.segment_y[At(i)];
  const int colour = t.ball_colour[At(i)];
  if (i == 1 && !g.Landed) {
    const Point p = HeadPiece(g.Heading, colour);
    if (g.Heading == Direction::kUp) {
      m.display.CopyBlock(p.x, p.y, x, y + 1, kCellBytes, kHeadUpLines);
    } else {
      DrawPiece(m.display, p, x, y);
    }
    return;
  }
  std::int16_t& phase = t.ball_phase[At(i)];
  phase = std::int16_t(phase + 1 > kFrames ? 1 : phase + 1);
  // Spin 1 plays the frames forward, otherwise phase 2 shows frame 5 and the ball rolls backwards.
  // A starting phase of 6, 7 or 8 has wrapped to 1 above.
  const int frame = t.ball_spin[At(i)] == 1 ? phase : kFrames + 1 - phase;
  DrawPiece(m.display, BallPiece(colour, frame), x, y);
}

void StepSnake(Machine& m, BallGame& g, Direction d) {
  WorkingTables& t = m.tables;
  const int length = g.SnakeLength;
  if (ProbeBlocked(m, g, d)) {
    for (int i = 1; i <= length; ++i) DrawSegment(m, g, i);
    return;
  }
  // Emptied before the redraw, since in the first steps other segments still share the tail's
  // cell.
  DrawPiece(m.display, kEmptyPiece, t.segment_x[At(length)], t.segment_y[At(length)]);
  // Runs from the tail forward, so that each segment reads its predecessor's place before that is
  // overwritten.
  for (int i = length; i >= 2; --i) {
    t.segment_x[At(i)] = t.segment_x[At(i - 1)];
    t.segment_y[At(i)] = t.segment_y[At(i - 1)];
    DrawSegment(m, g, i);
  }
  // The flags belong to the old head cell; if kept, they would block free ways from the new one.
  g.blocked = {};
  const Offset o = StepOf(d);
  t.segment_x[1] = std::int16_t(t.segment_x[1] + kCellSize * o.dc);
  t.segment_y[1] = std::int16_t(t.segment_y[1] + kCellSize * o.dr);
  DrawSegment(m, g, 1);
  BallSound(m, g, click::kStep);
}

bool CheckLanding(Machine& m, BallGame& g) {
  ProbeBlocked(m, g, Direction::kDown);
  bool landed = false;
  // A snake passing sideways over a ball does not land here; it must also be heading down.
  if (m.tables.segment_y[1] > kLowRowY && g.blocked.down && g.Heading == Direction::kDown) {
    landed = true;
  } else {
    ProbeBlocked(m, g, Direction::kLeft);
    ProbeBlocked(m, g, Direction::kRight);
    ProbeBlocked(m, g, Direction::kUp);
    landed = g.blocked.All();
  }
  if (!landed) return false;

  g.Landed = true;
  WorkingTables& t = m.tables;
  // The balls stop rolling: drawn once more, each shows frame 5 or frame 1.
  for (int i = g.SnakeLength; i >= 1; --i) {
    // DrawSegment adds one before drawing, so 4 gives frame 5 and 0 gives frame 1. Landed is
    // already set, which makes the head a ball too.
    t.ball_phase[At(i)] = std::int16_t(m.rnd.Whole(2) == 1 ? 4 : 0);
    t.ball_spin[At(i)] = 1;
    DrawSegment(m, g, i);
  }
  Gravity(m, g);
  ClearLines(m, g);
  return true;
}

}  // namespace keltar::ball
