/*
 * Draws the Ball box by copying pieces from the off-screen store onto the screen. BallBoard picks
 * the job by mode: for play it lays the frame and has LoadRound turn a level record into block and
 * empty cells, for editing it hands over to RunEditor. LoadRound corrects the shared RoundNumber
 * itself, so it may be stepped past the last round beforehand.
 */
#include "ball/board.h"

#include <string>

#include "ball/editor.h"
#include "ball/level_file.h"
#include "ball/panel.h"

namespace keltar::ball {

void DrawPiece(Display& d, Point piece, int x, int y) {
  d.CopyBlock(piece.x, piece.y, x, y, kCellBytes, kCellSize);
}

void MoveCell(Display& d, int x, int y, int tx, int ty) {
  // The copy has to come first, because the erase wipes its source; whatever the target cell
  // showed is lost.
  d.CopyBlock(x, y, tx, ty, kCellBytes, kCellSize);
  DrawPiece(d, kEmptyPiece, x, y);
}

void DrawBoardFrame(Display& d) {
  auto corner = [&](Point p, int x, int y) { d.CopyBlock(p.x, p.y, x, y, 2, 16); };
  corner(kFrameTopLeft, 0, 0);
  corner(kFrameTopRight, kFrameRight, 0);
  corner(kFrameBottomLeft, 0, kFrameBottom);
  corner(kFrameBottomRight, kFrameRight, kFrameBottom);
  // 54 pieces of 8 lines make 432, the height of 18 cells; the corners close the ends.
  for (int y = kFrameEdgeFirst; y <= kFrameSideLast; y += kFrameEdgeStep) {
    d.CopyBlock(kFrameLeftEdge.x, kFrameLeftEdge.y, 0, y, 2, 8);
    d.CopyBlock(kFrameRightEdge.x, kFrameRightEdge.y, kFrameRight, y, 2, 8);
  }
  for (int x = kFrameEdgeFirst; x <= kFrameTopLast; x += kFrameEdgeStep) {
    d.CopyBlock(kFrameTopEdge.x, kFrameTopEdge.y, x, 0, 1, 16);
    d.CopyBlock(kFrameBottomEdge.x, kFrameBottomEdge.y, x, kFrameBottom, 1, 16);
  }
}

void LoadRound(Machine& m) {
  // Held by reference, so the clamped number stays in RoundNumber: 100 becomes 99, 0 becomes 1.
  std::int16_t& round = m.vars.RoundNumber;
  if (round < kFirstRound) round = kFirstRound;
  if (round > kLastRound) round = kLastRound;
  WriteRoundField(m.display, round);
  const std::string record = ReadLevelRecord(m, round);
  auto draw_column = [&](int c) {
    for (int r = 1; r <= kRows; ++r) {
      // Cells count from 1 and bytes from 0: cell (20, 18) is byte 20 * 17 + 20 - 1 = 359, the
      // last one.
      const bool block = record[std::size_t(kColumns * (r - 1) + c - 1)] == kBlockByte;
      DrawPiece(m.display, block ? kBlockPiece : kEmptyPiece, CellX(c), CellY(r));
    }
  };
  // From the outside in, each column held a refresh so the order is seen.
  for (int k = 1; k <= kColumns / 2; ++k) {
    for (int c : {k, kColumns + 1 - k}) {
      draw_column(c);
      m.ShowAndHold();
    }
  }
}

void BallBoard(Machine& m, Services& s, BallSession& session, int mode) {
  switch (mode) {
    case kBoardNext:
      ++m.vars.RoundNumber;
      [[fallthrough]];
    case kBoardDraw:
      DrawBoardFrame(m.display);
      LoadRound(m);
      break;
    case kBoardEditor:
    case 3:
      RunEditor(m, s, session);
      break;
    default:
      break;
  }
}

}  // namespace keltar::ball
