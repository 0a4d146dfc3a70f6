#pragma once
// Where KELTAR-BALL draws: the box of 20 x 18 cells inside its thick frame,
// the side panel to its right, and the pieces the submenu puts into the
// off-screen store. Every screen or store position the game uses is named
// here.
namespace keltar::ball {

struct Point {
  int x, y;
};

// --- the box ---------------------------------------------------------------
inline constexpr int kColumns = 20, kRows = 18;
inline constexpr int kCellSize = 24;
inline constexpr int kCellBytes = kCellSize / 8;   // a cell is 3 byte columns wide
inline constexpr int kBoxLeft = 16, kBoxTop = 16;  // top-left pixel of cell (1, 1)
// Rows 1 and 2 are where the snakes come in; lines never burst there and the
// editor cannot reach them.
inline constexpr int kEntryRows = 2;
inline constexpr int kLastRow = kRows;

// Top-left pixel of cell (c, r), c = 1..20, r = 1..18.
constexpr int CellX(int c) {
  return kBoxLeft + kCellSize * (c - 1);
}
constexpr int CellY(int r) {
  return kBoxTop + kCellSize * (r - 1);
}
// The cell whose top-left pixel this is.
constexpr int ColumnOf(int x) {
  return (x - kBoxLeft) / kCellSize + 1;
}
constexpr int RowOf(int y) {
  return (y - kBoxTop) / kCellSize + 1;
}
inline constexpr int kEntryX = CellX(1), kEntryY = CellY(1);  // every snake starts here
inline constexpr int kBottomRowY = CellY(kLastRow);           // 424

// The frame: 16-pixel pieces around the box, x 0..511, y 0..463.
inline constexpr int kFrameRight = 496, kFrameBottom = 448;
inline constexpr int kFrameEdgeFirst = 16, kFrameEdgeStep = 8;
inline constexpr int kFrameSideLast = 440, kFrameTopLast = 488;

// --- pieces in the store -------------------------------------------------
inline constexpr Point kEmptyPiece = {296, 508};        // erases a cell everywhere in the game
inline constexpr Point kEditorEmptyPiece = {296, 500};  // what the editor draws for a removed block
inline constexpr Point kBlockPiece = {296, 620};
inline constexpr Point kCursorOverBlock = {296, 596};

// Ball of colour k = 1..6 in rolling frame 1..6.
constexpr Point BallPiece(int k, int frame) {
  if (frame <= 4) return {8 + kCellSize * (k - 1), 548 + kCellSize * (frame - 1)};
  return {152 + kCellSize * (k - 1), 596 + kCellSize * (frame - 5)};
}
// The editor's cursor over an empty cell is the first frame of ball 1.
inline constexpr Point kCursorOverEmpty = BallPiece(1, 1);
// The ball the end-of-round sweep flashes in each cell it scores.
inline constexpr Point kSweepBall = BallPiece(1, 1);

// The snake's head of colour k moving in a direction; the piece for "up" is
// one line shorter and is drawn one line below the cell's top.
inline constexpr Point kHeadUp = {152, 501};
inline constexpr Point kHeadRight = {152, 524};
inline constexpr Point kHeadDown = {152, 548};
inline constexpr Point kHeadLeft = {152, 572};
inline constexpr int kHeadUpLines = 23;

// Explosion frame f = 1..13.
constexpr Point ExplosionPiece(int f) {
  return {kCellSize * (f - 1), 650};
}
inline constexpr int kExplosionFrames = 13;

// The board frame's pieces: corners 16 x 16, edges 16 x 8 (sides) and 8 x 16
// (top and bottom).
inline constexpr Point kFrameTopLeft = {40, 682}, kFrameTopRight = {64, 682};
inline constexpr Point kFrameBottomLeft = {0, 682}, kFrameBottomRight = {24, 682};
inline constexpr Point kFrameLeftEdge = {0, 674}, kFrameRightEdge = {24, 674};
inline constexpr Point kFrameTopEdge = {56, 682}, kFrameBottomEdge = {16, 682};

// --- the side panel ----------------------------------------------------------
inline constexpr int kPanelLeft = 516, kPanelTop = 0, kPanelRight = 639, kPanelBottom = 454;
inline constexpr int kPanelColour = 8;
inline constexpr int kPanelFrameX = 516, kPanelFrameWidth = 15;
inline constexpr int kFieldX = 528;

// Value fields of the game panel (large letters).
inline constexpr Point kPointsField = {kFieldX, 85};
inline constexpr Point kRoundField = {kFieldX, 143};
inline constexpr Point kSnakesField = {kFieldX, 197};
inline constexpr Point kLivesField = {kFieldX, 253};
inline constexpr Point kBombsField = {kFieldX, 309};
inline constexpr Point kBallsField = {kFieldX, 365};
inline constexpr Point kSoundField = {kFieldX, 440};
inline constexpr int kPointsFieldWidth = 6;  // letters inside the field's frame

// The editor's round input in the FIND ROUND NR. box: the digits, and the
// mark under the place of the next digit.
inline constexpr Point kFindDigits = {256, 104};
inline constexpr int kFindMarkY = 114;

}  // namespace keltar::ball
