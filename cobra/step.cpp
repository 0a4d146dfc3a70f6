// Placing, drawing and moving the snake; its colours and its step click.
#include <array>

#include "cobra/layout.h"
#include "cobra/monsters.h"
#include "cobra/panel.h"
#include "cobra/snake.h"
#include "machine/machine.h"

namespace keltar::cobra {

namespace {
constexpr int kStartLength = 10;
constexpr int kStartHeadColumn = 10;
constexpr int kOrangeLength = 40, kRedLength = 70;
constexpr int kPointsPerMonster = 10;

// The click's pitch by counter 1..5 (index 0 unused); the first is longer.
constexpr std::array<int, 6> kClickHz = {0, 600, 800, 1000, 1200, 1400};
constexpr double kFirstClickTicks = 0.06, kClickTicks = 0.04;

struct Palette2 {
  Rgb6 dark, light;  // entries 2 and 10
};
constexpr std::array<Palette2, 4> kSnakeColours = {{
    {},
    {{0, 42, 0}, {21, 63, 21}},   // green
    {{42, 21, 0}, {63, 42, 21}},  // orange
    {{42, 0, 0}, {63, 21, 21}},   // red
}};

std::size_t At(int k) {
  return std::size_t(k);
}

Direction SegmentDirection(const Machine& m, int k) {
  return Direction(m.tables.segment_direction.at(At(k)));
}

void SetSegment(Machine& m, int k, Cell cell, Direction d) {
  m.tables.segment_x.at(At(k)) = std::int16_t(cell.x);
  m.tables.segment_y.at(At(k)) = std::int16_t(cell.y);
  m.tables.segment_direction.at(At(k)) = std::int16_t(d);
}

void DrawPiece(Machine& m, Point piece, int k) {
  // A negative x in the piece tables means there is nothing to draw.
  if (piece.x < 0) return;
  const Cell cell = SegmentCell(m, k);
  m.display.CopyBlock(piece.x, piece.y, cell.x, cell.y, kPieceBytes, kCell);
}

void DrawHead(Machine& m) {
  DrawPiece(m, kHeadPieces[DirectionIndex(SegmentDirection(m, 1))], 1);
}

// Entry k - 1 tells how the snake left cell k, so k must be at least 2. For a cell entered to the
// right and left downwards the piece is kBodyPieces[2][0].
void DrawBody(Machine& m, int k) {
  const int in = DirectionIndex(SegmentDirection(m, k));
  const int out = DirectionIndex(SegmentDirection(m, k - 1));
  DrawPiece(m, kBodyPieces[std::size_t(in)][std::size_t(out)], k);
}

// What a step and the first drawing of the snake have in common.
void DrawMovedEnds(Machine& m, CobraGame& g) {
  PlayStepClick(m, g);
  DrawHead(m);
  // Entry 2 holds the cell the head stood in before the step, which now needs a body piece.
  DrawBody(m, 2);
  DrawTailEnd(m, g.snake.length);
}
}  // namespace

void DrawTailEnd(Machine& m, int length) {
  // The tail end points the way the snake left its cell, which is the direction of the next entry
  // towards the head. At length 10, entry 8 chooses the piece drawn at entry 9, and entry 10 is
  // blanked.
  DrawPiece(m, kTailPieces[DirectionIndex(SegmentDirection(m, length - 2))], length - 1);
  DrawPiece(m, kBlankPiece, length);
}

Cell SegmentCell(const Machine& m, int k) {
  return {m.tables.segment_x.at(At(k)), m.tables.segment_y.at(At(k))};
}

void PlaceSnake(Machine& m, CobraGame& g) {
  g.snake.length = kStartLength;
  for (int k = 1; k <= kStartLength; ++k)
    SetSegment(m, k, CellAt(kStartHeadColumn + 1 - k, 0), Direction::kRight);
  g.snake.blocked = {};
}

void DrawSnake(Machine& m, CobraGame& g) {
  DrawMovedEnds(m, g);
  SnakeStuckTest(m, g);
  // The ends are already drawn; at length 10 this fills in entries 3 to 8.
  for (int k = 3; k <= g.snake.length - 2; ++k) DrawBody(m, k);
}

bool StepSnake(Machine& m, CobraGame& g, Direction d) {
  Snake& s = g.snake;
  const Cell target = Neighbour(SegmentCell(m, 1), d);
  if (MonsterAt(m.display, target, d)) {
    s.ate = true;  // a monster cell is always free
  } else if (BlockedAt(m.display, target, d)) {
    s.blocked[DirectionIndex(d)] = true;
    return false;
  }
  if (s.ate) {
    // Raised before the entries shift. From 10 to 11, entry 10 takes the cell of the old entry 9,
    // so the tail end is drawn where it stood, and entry 11 takes the cell that was already blank.
    // The shift runs from the tail towards the head so that no entry is overwritten before it is
    // copied.
    ++s.length;
    WriteLength(m.display, s.length);
    // Lowered now for the monster animation below; the recount after the drawing replaces it.
    --g.monsters_left;
    // The length grows by one at a time, so equality meets each threshold once in a life: 40 after
    // 30 monsters, 70 after 60.
    if (s.length == kOrangeLength) SetSnakeColour(m, 2);
    if (s.length == kRedLength) SetSnakeColour(m, 3);
    m.vars.Score += kPointsPerMonster;
    WritePoints(m.display, m.vars.Score);
  }
  // After a monster the old tail end stays where it is: the snake grows.
  for (int k = s.length; k >= 2; --k)
    SetSegment(m, k, SegmentCell(m, k - 1), SegmentDirection(m, k - 1));
  s.blocked = {};
  StepMonsterAnimation(m, g.monsters_left);
  SetSegment(m, 1, target, d);
  DrawMovedEnds(m, g);
  if (s.ate) {
    s.ate = false;
    g.monsters_left = CountMonsters(m);
  }
  // The test reads the board, so it must follow the drawing: the cell just blanked behind the tail
  // end then counts as free.
  SnakeStuckTest(m, g);
  return true;
}

void SetSnakeColour(Machine& m, int colour) {
  const Palette2& p = kSnakeColours.at(std::size_t(colour));
  m.display.SetPaletteEntry(2, p.dark.r, p.dark.g, p.dark.b);
  m.display.SetPaletteEntry(10, p.light.r, p.light.g, p.light.b);
}

void PlayStepClick(Machine& m, const CobraGame& g) {
  if (!g.clicks_on) {
    m.Delay(1);
    return;
  }
  int& click = ProgramCounters(m).click;
  // The counter runs from 1 to 5 and back to 1, so the pitch climbs from 600 to 1400 Hz and starts
  // over.
  click = click >= 5 ? 1 : click + 1;
  // The pass takes the click's time, as it takes Delay 1 with the clicks off.
  m.PacedTone(kClickHz[std::size_t(click)], click == 1 ? kFirstClickTicks : kClickTicks);
}

CobraCounters& ProgramCounters(Machine& m) {
  return m.RunState<CobraCounters>();
}

}  // namespace keltar::cobra
