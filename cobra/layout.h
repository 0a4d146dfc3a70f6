#pragma once
// Where KELTAR-COBRA puts things: the board on the screen, its side panels,
// and the pieces it draws from in the off-screen store. Every coordinate of
// the game is named here; the drawing code uses these names only.
//
// The board is 15 x 14 cells of 32 x 32 pixels inside a 16-pixel frame:
// cell (c, r) has its top-left pixel at (16 + 32c, 16 + 32r), so the
// playfield covers x 16..495, y 16..463 and the frame x 0..511, y 0..479.
// The side panel takes x 512..639.
#include <array>

namespace keltar::cobra {

struct Point {
  int x, y;
};

// --- board -------------------------------------------------------------------
inline constexpr int kColumns = 15, kRows = 14;
inline constexpr int kCell = 32;
inline constexpr int kBoardLeft = 16, kBoardTop = 16;
inline constexpr int CellX(int c) {
  return kBoardLeft + kCell * c;
}
inline constexpr int CellY(int r) {
  return kBoardTop + kCell * r;
}
// A piece is 4 byte columns by 32 lines.
inline constexpr int kPieceBytes = kCell / 8;

// The board frame: DrawBoardFrame(0, 0, 62, 58) encloses the playfield.
inline constexpr int kFrameX = 0, kFrameY = 0, kFrameWidth = 62, kFrameHeight = 58;

// --- the level file ----------------------------------------------------------
inline constexpr int kLevelFile = 4;  // data-file number of "KELTA1-C.PQ"
inline constexpr int kLevelChannel = 1;
inline constexpr int kRecordLength = 225;
inline constexpr int kFirstRound = 1, kLastRound = 99;
// Bytes 1..15 of a record are not part of the board; cell (c, r) is byte
// 16 + c + 15r counted from 1, that is index 15 + c + 15r.
inline constexpr int CellByte(int c, int r) {
  return 15 + c + kColumns * r;
}

// --- pieces in the store -----------------------------------------------------
inline constexpr Point kObstacleA{0, 600}, kObstacleB{32, 600};
inline constexpr Point kEmptyCell{96, 600};
inline constexpr Point kMonsterPiece{128, 600};

// Monster animation frames by phase 1..11 (index 0 unused), all at y 600.
inline constexpr int kMonsterFrameY = 600;
inline constexpr std::array<int, 12> kMonsterFrameX = {0,   64,  128, 160, 192, 224,
                                                       256, 288, 256, 224, 192, 160};

// The snake's pieces, by direction index (down, left, right, up): the head
// by the way it went last, the tail end by the way out of its cell.
inline constexpr std::array<Point, 4> kHeadPieces = {{{0, 696}, {32, 696}, {96, 632}, {32, 664}}};
inline constexpr std::array<Point, 4> kTailPieces = {
    {{96, 664}, {192, 664}, {256, 664}, {192, 632}}};
inline constexpr Point kBlankPiece{128, 632};
// The body piece of entry k by (D[k], D[k - 1]): the way into the cell and
// the way out of it. A reversal cannot occur and has no piece.
inline constexpr Point kNoPiece{-1, -1};
inline constexpr std::array<std::array<Point, 4>, 4> kBodyPieces = {{
    {{{0, 664}, {128, 696}, {160, 696}, kNoPiece}},    // in going down
    {{{0, 632}, {32, 632}, kNoPiece, {64, 696}}},      // in going left
    {{{160, 632}, kNoPiece, {192, 696}, {224, 696}}},  // in going right
    {{kNoPiece, {64, 632}, {224, 632}, {64, 664}}},    // in going up
}};

// The snake's death animation: ten frames at x 0..288 step 32, y 500, shown
// in the order of kDeathFrameOrder (there and back again).
inline constexpr int kDeathFrameY = 500;
inline constexpr std::array<int, 19> kDeathFrameOrder = {
    288, 256, 224, 192, 160, 128, 96, 64, 32, 0, 32, 64, 96, 128, 160, 192, 224, 256, 288};

// Board frame pieces: corners 16 x 16, side edges 16 wide by 8 high, top and
// bottom edges 8 wide by 16 high.
inline constexpr Point kFrameTopLeft{40, 582}, kFrameTopRight{64, 582};
inline constexpr Point kFrameBottomLeft{0, 582}, kFrameBottomRight{24, 582};
inline constexpr Point kFrameLeftEdge{0, 574}, kFrameRightEdge{24, 574};
inline constexpr Point kFrameTopEdge{56, 582}, kFrameBottomEdge{16, 582};

// What the game's preparation copies from the first picture into the store
// (the letter sheet goes there through StoreLetterSheet as well).
struct StoreCopy {
  Point from;
  int bytes, lines;
  Point to;
};
inline constexpr std::array<StoreCopy, 4> kStoreCopies = {{
    {{8, 272}, 40, 32, {0, 500}},    // death animation frames
    {{320, 0}, 40, 48, {0, 550}},    // board frame pieces
    {{8, 144}, 40, 148, {0, 600}},   // board, monster and snake pieces
    {{320, 24}, 40, 24, {320, 780}}  // border tiles of DrawFrame
}};

// --- side panels -------------------------------------------------------------
inline constexpr int kPanelLeft = 516, kPanelTop = 0, kPanelRight = 639, kPanelBottom = 472;
inline constexpr int kPanelColour = 8;
inline constexpr int kPanelFrameX = 516;
inline constexpr Point kTitle{536, 10};
inline constexpr Point kEasyLabel{544, 30}, kTrainerLabel{520, 30};
// The round number field of both panels, and its second digit place.
inline constexpr Point kRoundField{528, 143}, kRoundSecondDigit{544, 143};
inline constexpr Point kPointsField{528, 85};
inline constexpr Point kLengthField{528, 197};
inline constexpr Point kLivesField{528, 253};
inline constexpr Point kSoundField{528, 440};

// Large-letter texts of the panels and where they go.
struct Caption {
  const char* text;
  Point at;
};
inline constexpr std::array<Caption, 6> kGameCaptions = {{{"POINTS", {528, 66}},
                                                          {"ROUND", {528, 122}},
                                                          {"LENGHT", {528, 178}},
                                                          {"LIVES", {528, 234}},
                                                          {"-S-", {528, 402}},
                                                          {"SOUND", {528, 421}}}};
// The game panel's framed boxes: seven of 15 x 6 units 56 pixels apart, then
// one of 15 x 10 around the sound switch.
inline constexpr int kGameBoxes = 7, kGameBoxStep = 56, kBoxWidth = 15, kBoxHeight = 6;
inline constexpr int kSoundBoxY = 392, kSoundBoxHeight = 10;

struct PanelBox {
  int y, h;  // in units of 8, all 15 wide
};
inline constexpr std::array<PanelBox, 5> kEditorBoxes = {
    {{0, 6}, {56, 6}, {112, 6}, {168, 21}, {344, 16}}};
// The key legend; "o" and "l u r" are the four arrows.
inline constexpr std::array<Caption, 12> kEditorCaptions = {{{"EDITOR", {528, 30}},
                                                             {"ROUND", {528, 122}},
                                                             {"F2 PLAY", {520, 188}},
                                                             {"F3 FIND", {520, 218}},
                                                             {"F4 NEXT", {520, 248}},
                                                             {"F5 BACK", {520, 278}},
                                                             {"ESC END", {520, 308}},
                                                             {"o", {568, 360}},
                                                             {"l u r", {536, 380}},
                                                             {"SPACE", {536, 410}},
                                                             {"NEW", {552, 430}},
                                                             {"BLOCK", {536, 450}}}};

// --- editor ------------------------------------------------------------------
// The cursor's centre runs over columns 0..14 and rows 1..13 (row 0, where
// the snake starts, cannot be reached); home is cell (0, 1).
inline constexpr int kCursorLeft = 32, kCursorRight = 480;
inline constexpr int kCursorTop = 64, kCursorBottom = 448;
inline constexpr int kCursorHalf = 16;
inline constexpr int kCursorColour = 4;
// The find dialog's input: digits at (256, 104), the mark of the next digit
// at (256 + 16n, 114).
inline constexpr Point kFindInput{256, 104};
inline constexpr int kFindMarkY = 114;

}  // namespace keltar::cobra
