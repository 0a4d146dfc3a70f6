#include "cobra/board.h"

#include <algorithm>

#include "cobra/editor.h"
#include "cobra/layout.h"
#include "cobra/panel.h"
#include "display/large_letters.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar::cobra {

namespace {
void Piece(Display& d, Point piece, int x, int y) {
  d.CopyBlock(piece.x, piece.y, x, y, kPieceBytes, kCell);
}

// One cell as its record character shows it; an obstacle takes its second
// look on about one drawing in five.
void DrawCell(Machine& m, char ch, int c, int r) {
  Point piece = kEmptyCell;
  if (ch == '1') {
    piece = m.rnd.Whole(5) == 5 ? kObstacleB : kObstacleA;
  } else if (ch == 'M') {
    piece = kMonsterPiece;
  }
  Piece(m.display, piece, CellX(c), CellY(r));
}
}  // namespace

void StoreCobraPieces(Display& d) {
  for (const StoreCopy& c : kStoreCopies)
    d.CopyBlock(c.from.x, c.from.y, c.to.x, c.to.y, c.bytes, c.lines);
  StoreLetterSheet(d);
}

void DrawBoardFrame(Display& d, int x, int y, int w, int h) {
  auto corner = [&](Point p, int px, int py) { d.CopyBlock(p.x, p.y, px, py, 2, 16); };
  corner(kFrameTopLeft, x, y);
  corner(kFrameTopRight, x + 8 * w, y);
  corner(kFrameBottomLeft, x, y + 8 * h);
  corner(kFrameBottomRight, x + 8 * w, y + 8 * h);
  for (int yy = y + 16; yy <= y + 8 * h - 8; yy += 8) {
    d.CopyBlock(kFrameLeftEdge.x, kFrameLeftEdge.y, x, yy, 2, 8);
    d.CopyBlock(kFrameRightEdge.x, kFrameRightEdge.y, x + 8 * w, yy, 2, 8);
  }
  for (int xx = x + 16; xx <= x + 8 * w - 8; xx += 8) {
    d.CopyBlock(kFrameTopEdge.x, kFrameTopEdge.y, xx, y, 1, 16);
    d.CopyBlock(kFrameBottomEdge.x, kFrameBottomEdge.y, xx, y + 8 * h, 1, 16);
  }
}

std::string DrawRound(Machine& m, int& round) {
  round = std::clamp(round, kFirstRound, kLastRound);
  DrawRoundNumber(m.display, round);
  // Bytes the file does not have read as "0": empty cells.
  const std::string record = m.files.Channel(kLevelChannel).Read(round, '0').bytes;
  // Each column is held a refresh, so the order is seen.
  auto column = [&](int c) {
    for (int r = 0; r < kRows; ++r) DrawCell(m, record[std::size_t(CellByte(c, r))], c, r);
    m.ShowAndHold();
  };
  // From the outside in; the middle column is drawn twice.
  for (int k = 0; k <= kColumns / 2; ++k) {
    column(k);
    column(kColumns - 1 - k);
  }
  return record;
}

void CobraBoard(Machine& m, Services& s, BoardMode mode, int& round) {
  m.SeedRandom();
  if (mode == BoardMode::kNextRound) round += 1;
  DrawBoardFrame(m.display, kFrameX, kFrameY, kFrameWidth, kFrameHeight);
  std::string record = DrawRound(m, round);
  if (mode == BoardMode::kWithGamePanel) DrawGamePanel(m.display, m.vars.PlayMode);
  if (mode == BoardMode::kWithEditor) {
    DrawEditorPanel(m.display, round);
    m.display.StandardPalette();
    RunEditor(m, s, round, std::move(record));
  }
}

}  // namespace keltar::cobra
