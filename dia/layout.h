#pragma once
// Where KELTAR-DIA puts things: the well and its cells on the screen, the
// tiles in the off-screen store, the panel's boxes and labels.
//
// The well is 11 cells wide: column c spans x 32 + 24c .. 55 + 24c. Above
// its 17 rows lies the spawn row (y 24..47), where each column appears; row
// r spans y 48 + 24r .. 71 + 24r, so row 16 ends at 455. Only rows 0..16
// take part in clearing.
//
// The store (rows 480..818 of display memory) while a game runs:
//   x 8..151,   y 500..523  the six well balls; y 524..547 the six task balls
//   x 296..319, y 500..531  the empty cell, all colour 0
//   x 8..31,    y 600..671  the falling column, rebuilt whenever it changes
//   x 0..,      y 650..665  the digits of the points sliding down the points box
//                           (they cover part of the column copy; the column is
//                           redrawn before it moves again)
//   x 0..311,   y 700..723  the 13 appear and burst frames
//   x 0..255,   y 762..809  the letter sheet
//   x 400..423, y 780..803  the frame tiles (put there by the main menu)
//   x 160..319, y 500..691  the screen under the submenu box
//   x 320..463, y 760..775  the screen under the submenu bar
// The dialog boxes and the highscore table use x 320..639, y 500..779.
namespace keltar::dia {

// --- the well ---
inline constexpr int kColumns = 11, kRows = 17;
inline constexpr int kCell = 24;         // cells are 24 x 24 pixels
inline constexpr int kCellBytes = 3;     // ... copied as 3 byte columns
inline constexpr int kWellLeft = 32;     // left edge of column 0
inline constexpr int kSpawnRowTop = 24;  // top of the spawn row
inline constexpr int kRowTop = 48;       // top of row 0
inline constexpr int CellX(int c) {
  return kWellLeft + kCell * c;
}
inline constexpr int CellY(int r) {
  return kRowTop + kCell * r;
}
// The probe points of a cell: its centre pixel.
inline constexpr int CentreX(int c) {
  return CellX(c) + kCell / 2;
}
inline constexpr int CentreY(int r) {
  return CellY(r) + kCell / 2;
}

// --- the falling column ---
inline constexpr int kSpawnX = CellX(5);  // the middle column
inline constexpr int kSpawnY = kSpawnRowTop;
inline constexpr int kColumnHeight = 3 * kCell;
inline constexpr int kFallPixels = 2;  // one fall step
inline constexpr int kLowestY = 384;   // a column with its top here stands on the floor
inline constexpr int kLeftmostX = CellX(0), kRightmostX = CellX(kColumns - 1);

// --- tiles in the store ---
inline constexpr int kColours = 6;                        // ball colours 1..6
inline constexpr int kBallStoreX = 8, kBallStoreY = 500;  // ball k at x 8 + 24(k - 1)
inline constexpr int kTaskBallStoreY = 524;
inline constexpr int kEmptyStoreX = 296, kEmptyStoreY = 500;
inline constexpr int kFrameStoreY = 700;  // appear/burst frame f at x 24f
inline constexpr int kFrames = 13;
inline constexpr int kColumnStoreX = 8, kColumnStoreY = 600;
inline constexpr int kDigitsStoreX = 0, kDigitsStoreY = 650;
inline constexpr int BallStoreX(int colour) {
  return kBallStoreX + kCell * (colour - 1);
}

// --- the picture pieces copied into the store ---
inline constexpr int kBallStripX = 8, kBallStripY = 0, kBallStripBytes = 40, kBallStripLines = 48;
inline constexpr int kFrameStripX = 320, kFrameStripY = 0, kFrameStripBytes = 40,
                     kFrameStripLines = 24;

// --- the screen ---
inline constexpr int kWellFrameX = 24, kWellFrameY = 0, kWellFrameW = 34, kWellFrameH = 57;
inline constexpr int kPanelLeft = 301, kPanelBottom = 463, kPanelColour = 8;
inline constexpr int kPointsBoxX = 304, kPointsBoxW = 17, kPointsBoxH = 38;
inline constexpr int kModeBoxX = 452, kModeBoxW = 23, kModeBoxH = 38;
inline constexpr int kKeyBoxX = 304, kKeyBoxY = 312, kKeyBoxW = 41, kKeyBoxH = 18;

// Labels of the panel (DrawLabel positions).
inline constexpr int kPointsTitleX = 328, kPointsTitleY = 16;
inline constexpr int kModeNameX = 496, kModeNameY = 16;
inline constexpr int kRoundX = 464, kRoundY = 60;
inline constexpr int kLectionX = 464, kLectionY = 100;
inline constexpr int kTasksLeftX = 480, kTasksLeftY = 140;
inline constexpr int kSoundStateX = 536, kSoundStateY = 330;
inline constexpr int kPauseStateX = 536, kPauseStateY = 350;
inline constexpr int kLegendX = 328, kLegendY = 330, kLegendSpacing = 20;

// The task picture: three task balls in the box x 488..560, y 200..272.
inline constexpr int kTaskBoxX1 = 488, kTaskBoxY1 = 200, kTaskBoxX2 = 560, kTaskBoxY2 = 272;

// The points box: each wave's points slide from y 48 down to y 272, right
// aligned at x 407, where the score stands over them. A score of six digits
// fills the box's inside from x 312 to 407; one of seven starts at 312 too
// and reaches past 407.
inline constexpr int kPointsRight = 408;                // one past the last pixel of the numbers
inline constexpr int kPointsInsideX = kPointsBoxX + 8;  // the box's frame ends at 311
inline constexpr int kPointsTopY = 48, kScoreY = 272;
inline constexpr int kSlideSteps = kScoreY - kPointsTopY;  // 224
inline constexpr int kPanelBackgroundX = 320, kPanelBackgroundY = 8;

}  // namespace keltar::dia
