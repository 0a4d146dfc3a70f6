// The first picture: every piece at the place from which the menus and the
// games copy it.
//
// Ball and Dia pieces sit at the picture place of their store place 500 rows
// higher; the Cobra pieces are copied from the rows 144..303 block to the
// store at (0, 600) and (0, 500), so a Cobra store place (x, y) is the picture
// place (x + 8, y - 456), and the death frames (x + 8, y - 228).
#include "tools/datagen/pictures.h"
#include "tools/datagen/pieces.h"

namespace keltar::datagen {

namespace {

// Cobra snake pieces by store place: what each of the three store rows
// holds at x = 0, 32, ..., 288.
enum class SnakeKind { kNone, kBody, kHead, kTail, kBlank };
struct SnakeSlot {
  int store_x, store_y;
  SnakeKind kind;
  int a, b;  // body: tail side, head side; head: facing; tail: head side
};
constexpr SnakeSlot kSnakeSlots[] = {
    {0, 632, SnakeKind::kBody, 6, 2},    {32, 632, SnakeKind::kBody, 6, 4},
    {64, 632, SnakeKind::kBody, 2, 4},   {96, 632, SnakeKind::kHead, 6, 0},
    {128, 632, SnakeKind::kBlank, 0, 0}, {160, 632, SnakeKind::kBody, 4, 2},
    {192, 632, SnakeKind::kTail, 8, 0},  {224, 632, SnakeKind::kBody, 2, 6},
    {0, 664, SnakeKind::kBody, 8, 2},    {32, 664, SnakeKind::kHead, 8, 0},
    {64, 664, SnakeKind::kBody, 2, 8},   {96, 664, SnakeKind::kTail, 2, 0},
    {192, 664, SnakeKind::kTail, 4, 0},  {256, 664, SnakeKind::kTail, 6, 0},
    {0, 696, SnakeKind::kHead, 2, 0},    {32, 696, SnakeKind::kHead, 4, 0},
    {64, 696, SnakeKind::kBody, 6, 8},   {128, 696, SnakeKind::kBody, 8, 4},
    {160, 696, SnakeKind::kBody, 8, 6},  {192, 696, SnakeKind::kBody, 4, 6},
    {224, 696, SnakeKind::kBody, 4, 8},
};

void PlaceBallAndDiaPieces(Canvas& p) {
  for (int k = 1; k <= 6; ++k) {
    const int left = 8 + 24 * (k - 1), right = 152 + 24 * (k - 1);
    p.Paste(DiaBall(k), left, 0);
    p.Paste(DiaTaskBall(k), left, 24);
    for (int f = 1; f <= 4; ++f) p.Paste(BallBall(k, f), left, 48 + 24 * (f - 1));
    p.Paste(BallBall(k, 5), right, 96);
    p.Paste(BallBall(k, 6), right, 120);
    // The head moving up is copied from row 1 and drawn one row into the
    // cell, so its picture rows are its cell rows; row 0 stays blank.
    p.Paste(BallHead(k, 8), right, 0);
    p.Paste(BallHead(k, 6), right, 24);
    p.Paste(BallHead(k, 2), right, 48);
    p.Paste(BallHead(k, 4), right, 72);
  }
  // x 296..319, y 0..31: the empty cell and the editor's empty cell, all 0.
  p.FillRect(296, 0, 24, 32, 0);
  p.Paste(BallBlockCursor(), 296, 96);
  p.Paste(BallBlock(), 296, 120);
}

void PlaceSharedPieces(Canvas& p) {
  for (int f = 1; f <= 13; ++f) p.Paste(Explosion(f), 320 + 24 * (f - 1), 0);
  p.Paste(BoardFramePieces(), 320, 24);
  p.Paste(FrameTiles(), 400, 24);
  p.Paste(LetterSheet(), 360, 80);
}

void PlaceCobraPieces(Canvas& p) {
  constexpr int kRow = 144;
  p.Paste(CobraObstacle(false), 8, kRow);
  p.Paste(CobraObstacle(true), 40, kRow);
  p.Paste(CobraMonster(1), 72, kRow);
  p.FillRect(104, kRow, 32, 32, 0);  // empty cell
  for (int f = 2; f <= 7; ++f) p.Paste(CobraMonster(f), 136 + 32 * (f - 2), kRow);
  for (const SnakeSlot& s : kSnakeSlots) {
    const int x = s.store_x + 8, y = s.store_y - 456;
    switch (s.kind) {
      case SnakeKind::kBody:
        p.Paste(CobraBody(s.a, s.b), x, y);
        break;
      case SnakeKind::kHead:
        p.Paste(CobraHead(s.a), x, y);
        break;
      case SnakeKind::kTail:
        p.Paste(CobraTail(s.a), x, y);
        break;
      default:
        p.FillRect(x, y, 32, 32, 0);
        break;
    }
  }
  for (int i = 0; i < 10; ++i) p.Paste(CobraDeath(i), 8 + 32 * i, 272);
}

}  // namespace

Canvas BuildPiecesPicture() {
  Canvas p(640, 480, 0);
  PlaceBallAndDiaPieces(p);
  PlaceSharedPieces(p);
  PlaceCobraPieces(p);
  return p;
}

}  // namespace keltar::datagen
