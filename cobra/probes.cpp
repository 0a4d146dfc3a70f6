/*
 * Finds the cell a step would enter and reads its probe pixels from the display. MonsterAt and
 * BlockedAt check the playfield first; ColourAt does not.
 */
#include "cobra/probes.h"

namespace keltar::cobra {

Cell Neighbour(Cell cell, Direction d) {
  switch (d) {
    case Direction::kDown:
      return {cell.x, cell.y + kCell};
    case Direction::kLeft:
      return {cell.x - kCell, cell.y};
    case Direction::kRight:
      return {cell.x + kCell, cell.y};
    case Direction::kUp:
      break;
  }
  return {cell.x, cell.y - kCell};
}

bool OnPlayfield(Cell cell) {
  // Cells are compared by their top-left pixels, so the last column and row are included.
  return cell.x >= CellX(0) && cell.x <= CellX(kColumns - 1) && cell.y >= CellY(0) &&
         cell.y <= CellY(kRows - 1);
}

int ColourAt(const Display& d, Cell cell, Point probe) {
  return d.ReadPixel(cell.x + probe.x, cell.y + probe.y);
}

bool MonsterAt(const Display& d, Cell cell, Direction dir) {
  if (!OnPlayfield(cell)) return false;
  return ColourAt(d, cell, kProbes[DirectionIndex(dir)].monster) == kMonsterColour;
}

// A monster's own pixels can count as blocking here, so StepSnake and SnakeStuckTest ask MonsterAt
// first.
bool BlockedAt(const Display& d, Cell cell, Direction dir) {
  if (!OnPlayfield(cell)) return true;  // the frame
  const DirectionProbes& p = kProbes[DirectionIndex(dir)];
  for (int i = 0; i < p.block_count; ++i) {
    if (ColourAt(d, cell, p.block[std::size_t(i)]) != kEmptyColour) return true;
  }
  return false;
}

}  // namespace keltar::cobra
