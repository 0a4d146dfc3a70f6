// The games read their boards back from the screen by the colour of fixed
// pixels of the pieces drawn there. These tests decode the first picture,
// copy its pieces into the store as the menu and each game's submenu do, and
// check every colour rule the games rely on, piece by piece.
#include <algorithm>
#include <array>
#include <set>

#include "tests/data/data_fixture.h"

namespace keltar::testing {
namespace {

// The store copies of the main-menu set-up and of the three games.
const std::vector<StoreCopy> kMenuCopies = {
    {320, 0, 0, 650, 320, 48},    {8, 0, 8, 500, 320, 148},   {360, 80, 0, 762, 256, 48},
    {320, 24, 320, 780, 320, 24}, {56, 48, 0, 740, 24, 24},   {56, 72, 24, 740, 24, 24},
    {56, 96, 48, 740, 24, 24},    {56, 120, 72, 740, 24, 24}, {200, 96, 96, 740, 24, 24},
    {200, 120, 120, 740, 24, 24}, {56, 48, 144, 740, 24, 24}};
const std::vector<StoreCopy> kBallCopies = {{8, 0, 8, 500, 320, 148},
                                            {320, 0, 0, 650, 320, 48},
                                            {360, 80, 0, 762, 256, 48},
                                            {320, 24, 320, 780, 320, 24}};
const std::vector<StoreCopy> kCobraCopies = {{8, 272, 0, 500, 320, 32},
                                             {320, 0, 0, 550, 320, 48},
                                             {8, 144, 0, 600, 320, 148},
                                             {360, 80, 0, 762, 256, 48},
                                             {320, 24, 320, 780, 320, 24}};
const std::vector<StoreCopy> kDiaCopies = {
    {8, 0, 8, 500, 320, 48}, {320, 0, 0, 700, 320, 24}, {360, 80, 0, 762, 256, 48}};

std::unique_ptr<Display> StoreAfter(const std::vector<StoreCopy>& copies) {
  auto d = Decoded("KEL1PIC1.PQ");
  Apply(*d, copies);
  return d;
}

// The w x h pixels at (x, y), for comparing pieces.
std::vector<int> Piece(const Display& d, int x, int y, int w, int h) {
  std::vector<int> out;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) out.push_back(d.ReadPixel(x + i, y + j));
  }
  return out;
}

// --- Ball --------------------------------------------------------------------

struct Place {
  int x, y;
};

Place BallFrame(int k, int frame) {
  if (frame <= 4) return {8 + 24 * (k - 1), 548 + 24 * (frame - 1)};
  return {152 + 24 * (k - 1), frame == 5 ? 596 : 620};
}

class BallPieces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { store_ = StoreAfter(kBallCopies).release(); }
  static void TearDownTestSuite() { delete store_; }
  static int At(int x, int y) { return store_->ReadPixel(x, y); }
  static Display* store_;
};
Display* BallPieces::store_ = nullptr;

TEST_F(BallPieces, EmptyCellsAreClearAndBlocksGrey) {
  // The empty cell (296, 508) and the editor's empty cell (296, 500) share
  // x 296..319, y 500..531, all colour 0.
  for (int y = 500; y < 532; ++y) {
    for (int x = 296; x < 320; ++x) ASSERT_EQ(At(x, y), 0) << x << ", " << y;
  }
  EXPECT_EQ(At(296 + 12, 620 + 12), 7) << "block centre";
  EXPECT_EQ(At(296 + 4, 620 + 4), 7) << "block (4, 4)";
  EXPECT_EQ(At(296 + 4, 596 + 4), 7) << "cursor over a block (4, 4)";
  // Over an empty cell the editor draws the frame-1 ball of colour 1.
  EXPECT_EQ(At(8 + 4, 548 + 4), 0) << "cursor over an empty cell (4, 4)";
}

TEST_F(BallPieces, EachBallColourShowsOneCentreShadeInAllItsFrames) {
  std::set<int> shades;
  for (int k = 1; k <= 6; ++k) {
    const Place f1 = BallFrame(k, 1);
    const int shade = At(f1.x + 12, f1.y + 12);
    EXPECT_NE(shade, 0) << "colour " << k;
    EXPECT_NE(shade, 7) << "colour " << k;
    shades.insert(shade);
    for (int f = 2; f <= 6; ++f) {
      const Place p = BallFrame(k, f);
      EXPECT_EQ(At(p.x + 12, p.y + 12), shade) << "colour " << k << " frame " << f;
    }
  }
  EXPECT_EQ(shades.size(), 6u) << "two ball colours share a centre shade";
}

TEST_F(BallPieces, BallsVisiblyRollThroughSixDifferentFrames) {
  for (int k = 1; k <= 6; ++k) {
    for (int a = 1; a <= 6; ++a) {
      for (int b = a + 1; b <= 6; ++b) {
        const Place pa = BallFrame(k, a), pb = BallFrame(k, b);
        EXPECT_NE(Piece(*store_, pa.x, pa.y, 24, 24), Piece(*store_, pb.x, pb.y, 24, 24))
            << "colour " << k << ": frames " << a << " and " << b << " are the same";
      }
    }
  }
}

TEST_F(BallPieces, SnakeHeadsAreOccupiedAtTheCellCentre) {
  for (int k = 1; k <= 6; ++k) {
    const int x = 152 + 24 * (k - 1) + 12;
    // The head moving up is copied from y 501 and drawn one line into the
    // cell, so the cell centre shows its row 11.
    EXPECT_NE(At(x, 501 + 11), 0) << "colour " << k << " up";
    EXPECT_NE(At(x, 524 + 12), 0) << "colour " << k << " right";
    EXPECT_NE(At(x, 548 + 12), 0) << "colour " << k << " down";
    EXPECT_NE(At(x, 572 + 12), 0) << "colour " << k << " left";
  }
}

TEST_F(BallPieces, BoardFrameNeverReadsAsFreeOrAsABall) {
  std::set<int> ball_shades;
  for (int k = 1; k <= 6; ++k)
    ball_shades.insert(At(BallFrame(k, 1).x + 12, BallFrame(k, 1).y + 12));
  struct Rect {
    const char* name;
    int x, y, w, h;
  };
  const Rect pieces[] = {{"top-left", 40, 682, 16, 16},   {"top-right", 64, 682, 16, 16},
                         {"bottom-left", 0, 682, 16, 16}, {"bottom-right", 24, 682, 16, 16},
                         {"left edge", 0, 674, 16, 8},    {"right edge", 24, 674, 16, 8},
                         {"top edge", 56, 682, 8, 16},    {"bottom edge", 16, 682, 8, 16}};
  for (const Rect& r : pieces) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        const int c = At(x, y);
        ASSERT_NE(c, 0) << r.name << " at " << x << ", " << y;
        ASSERT_EQ(ball_shades.count(c), 0u)
            << r.name << " shows a ball's shade at " << x << ", " << y;
      }
    }
  }
}

TEST_F(BallPieces, LetterCellsSitOnThePanelGreyAndDifferFromEachOther) {
  // As the games copy the sheet (the main menu puts the tempo ball's frames
  // over its top two rows afterwards).
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-,lrou ";
  const char* sheet[3] = {"ADGJMPSVY1470l? ", "BEHKNQTWZ258-r??", "CFILORUX.369,ou?"};
  std::set<std::vector<int>> shapes;
  for (char ch : chars) {
    int k = -1, r = -1;
    for (int row = 0; row < 3 && k < 0; ++row) {
      for (int col = 0; col < 16; ++col) {
        if (sheet[row][col] == ch) k = col, r = row;
      }
    }
    ASSERT_GE(k, 0) << ch;
    const int x = 16 * k, y = 762 + 16 * r;
    const std::vector<int> cell = Piece(*store_, x, y, 16, 16);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(cell[i], 8) << "'" << ch << "' top row";
      EXPECT_EQ(cell[16 * i], 8) << "'" << ch << "' left column";
      EXPECT_EQ(cell[16 * i + 15], 8) << "'" << ch << "' right column";
    }
    const bool blank = std::all_of(cell.begin(), cell.end(), [](int c) { return c == 8; });
    EXPECT_EQ(blank, ch == ' ') << "'" << ch << "'";
    EXPECT_TRUE(shapes.insert(cell).second) << "'" << ch << "' looks like another letter";
  }
}

// --- the menus ---------------------------------------------------------------

class MenuPieces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { store_ = StoreAfter(kMenuCopies).release(); }
  static void TearDownTestSuite() { delete store_; }
  static Display* store_;
};
Display* MenuPieces::store_ = nullptr;

TEST_F(MenuPieces, TempoBallFramesHaveABlankMarginAndRollFromFrameOne) {
  // The demo ball moves one pixel at a time over its own trail, so each
  // frame's outer rows and columns are blank.
  for (int k = 0; k < 6; ++k) {
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(store_->ReadPixel(24 * k + i, 740), 0) << "frame " << k + 1;
      EXPECT_EQ(store_->ReadPixel(24 * k + i, 763), 0) << "frame " << k + 1;
      EXPECT_EQ(store_->ReadPixel(24 * k, 740 + i), 0) << "frame " << k + 1;
      EXPECT_EQ(store_->ReadPixel(24 * k + 23, 740 + i), 0) << "frame " << k + 1;
    }
  }
  EXPECT_EQ(Piece(*store_, 144, 740, 24, 24), Piece(*store_, 0, 740, 24, 24));
}

// --- Cobra -------------------------------------------------------------------

struct Probe {
  int u, v;
};
struct Direction {
  const char* name;
  Probe monster;
  std::vector<Probe> block;
};
const Direction kDirections[] = {
    {"down", {16, 23}, {{13, 5}, {16, 21}, {16, 27}}},
    {"left", {16, 23}, {{16, 16}, {8, 16}, {24, 16}}},
    {"right", {16, 23}, {{16, 6}, {16, 16}, {16, 26}, {8, 12}}},
    {"up", {16, 21}, {{16, 26}, {16, 16}, {16, 6}}},
};

// A snake piece: where it lies in the store and the sides (2 down, 4 left,
// 6 right, 8 up) at which it joins its neighbours.
struct SnakePiece {
  const char* name;
  int x, y;
  std::vector<int> joins;
};
const SnakePiece kSnake[] = {
    {"head down", 0, 696, {8}},
    {"head left", 32, 696, {6}},
    {"head right", 96, 632, {4}},
    {"head up", 32, 664, {2}},
    {"tail end, body below", 96, 664, {2}},
    {"tail end, body left", 192, 664, {4}},
    {"tail end, body right", 256, 664, {6}},
    {"tail end, body above", 192, 632, {8}},
    {"down-down", 0, 664, {8, 2}},
    {"down-left", 128, 696, {8, 4}},
    {"down-right", 160, 696, {8, 6}},
    {"left-down", 0, 632, {6, 2}},
    {"left-left", 32, 632, {6, 4}},
    {"left-up", 64, 696, {6, 8}},
    {"right-down", 160, 632, {4, 2}},
    {"right-right", 192, 696, {4, 6}},
    {"right-up", 224, 696, {4, 8}},
    {"up-left", 64, 632, {2, 4}},
    {"up-right", 224, 632, {2, 6}},
    {"up-up", 64, 664, {2, 8}},
};
constexpr Place kObstacles[] = {{0, 600}, {32, 600}};
constexpr Place kMonsters[] = {{128, 600}, {64, 600},  {160, 600}, {192, 600},
                               {224, 600}, {256, 600}, {288, 600}};
constexpr Place kEmpty = {96, 600}, kBlank = {128, 632};

class CobraPieces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { store_ = StoreAfter(kCobraCopies).release(); }
  static void TearDownTestSuite() { delete store_; }
  static int At(Place p, Probe q) { return store_->ReadPixel(p.x + q.u, p.y + q.v); }
  static Display* store_;
};
Display* CobraPieces::store_ = nullptr;

TEST_F(CobraPieces, IdentityPixelTellsObstaclesEmptyCellsAndMonstersApart) {
  for (Place p : kObstacles) EXPECT_EQ(At(p, {16, 23}), 7) << p.x;
  EXPECT_EQ(At(kEmpty, {16, 23}), 0);
  EXPECT_EQ(At(kBlank, {16, 23}), 0);
  for (Place p : kMonsters) {
    // Steps look for colour 14 at (16, 23), upward steps at (16, 21), and
    // the count of monsters at (16, 22).
    for (int v : {21, 22, 23})
      EXPECT_EQ(At(p, {16, v}), 14) << "monster frame at " << p.x << ", row " << v;
  }
}

TEST_F(CobraPieces, NothingButMonstersShowsOrangeWhereTheGameLooksForThem) {
  std::vector<std::pair<std::string, Place>> others = {{"obstacle A", kObstacles[0]},
                                                       {"obstacle B", kObstacles[1]},
                                                       {"empty", kEmpty},
                                                       {"blank", kBlank}};
  for (const SnakePiece& s : kSnake) others.push_back({s.name, {s.x, s.y}});
  for (const auto& [name, p] : others) {
    for (int v : {21, 22, 23}) EXPECT_NE(At(p, {16, v}), 14) << name << " row " << v;
  }
}

TEST_F(CobraPieces, EmptyCellAndBlankAreFreeAtEveryProbePoint) {
  for (Place p : {kEmpty, kBlank}) {
    EXPECT_EQ(At(p, {16, 16}), 0);
    for (const Direction& d : kDirections) {
      for (Probe q : d.block) EXPECT_EQ(At(p, q), 0) << p.x << ", " << p.y << " " << d.name;
    }
  }
}

TEST_F(CobraPieces, ObstaclesAndEverySnakePieceBlockFromEveryDirection) {
  std::vector<std::pair<std::string, Place>> solid = {{"obstacle A", kObstacles[0]},
                                                      {"obstacle B", kObstacles[1]}};
  for (const SnakePiece& s : kSnake) solid.push_back({s.name, {s.x, s.y}});
  for (const auto& [name, p] : solid) {
    for (const Direction& d : kDirections) {
      const bool blocks =
          std::any_of(d.block.begin(), d.block.end(), [&](Probe q) { return At(p, q) != 0; });
      EXPECT_TRUE(blocks) << name << " lets a step " << d.name << " through";
    }
  }
  for (Place p : kObstacles) EXPECT_NE(At(p, {16, 16}), 0);
  EXPECT_NE(At(kMonsters[0], {16, 16}), 0);
}

TEST_F(CobraPieces, BoardFrameIsSolidAndNeverOrange) {
  for (int y = 574; y < 598; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool piece = (y < 582 && (x < 16 || (x >= 24 && x < 40))) || y >= 582;
      if (!piece) continue;
      ASSERT_NE(store_->ReadPixel(x, y), 0) << x << ", " << y;
      ASSERT_NE(store_->ReadPixel(x, y), 14) << x << ", " << y;
    }
  }
}

TEST_F(CobraPieces, SnakeUsesOnlyTheTwoSnakeColours) {
  // The game recolours the whole snake by setting palette entries 2 and 10.
  std::vector<Place> places = {kBlank};
  for (const SnakePiece& s : kSnake) places.push_back({s.x, s.y});
  for (Place p : places) {
    for (int c : Piece(*store_, p.x, p.y, 32, 32))
      ASSERT_TRUE(c == 0 || c == 2 || c == 10) << p.x << ", " << p.y;
  }
}

TEST_F(CobraPieces, NothingButTheSnakeUsesTheSnakeColours) {
  // Setting entries 2 and 10 turns the snake orange, red or grey; the rest
  // of the board keeps its colours.
  std::vector<std::pair<std::string, std::vector<int>>> pieces = {
      {"obstacle A", Piece(*store_, 0, 600, 32, 32)},
      {"obstacle B", Piece(*store_, 32, 600, 32, 32)},
      {"frame pieces", Piece(*store_, 0, 574, 80, 24)},
      {"death frames", Piece(*store_, 0, 500, 320, 32)}};
  for (Place p : kMonsters) pieces.push_back({"monster", Piece(*store_, p.x, p.y, 32, 32)});
  for (const auto& [name, pixels] : pieces) {
    for (int c : pixels) ASSERT_TRUE(c != 2 && c != 10) << name;
  }
}

// The pixels of a piece along one side: ink (non-zero) or not.
std::vector<bool> Edge(const Display& d, const SnakePiece& s, int side) {
  std::vector<bool> out;
  for (int i = 0; i < 32; ++i) {
    const int x = side == 4 ? 0 : side == 6 ? 31 : i;
    const int y = side == 8 ? 0 : side == 2 ? 31 : i;
    out.push_back(d.ReadPixel(s.x + x, s.y + y) != 0);
  }
  return out;
}

TEST_F(CobraPieces, SnakePiecesJoinTheirNeighboursAndEndCleanly) {
  // Every side where a piece meets its neighbour carries the body's full
  // width at the same place, so neighbouring pieces join without a step;
  // every other side is clear.
  const SnakePiece straight = kSnake[12];  // left-left
  const std::vector<bool> width = Edge(*store_, straight, 6);
  ASSERT_GE(std::count(width.begin(), width.end(), true), 12);
  for (const SnakePiece& s : kSnake) {
    for (int side : {2, 4, 6, 8}) {
      const bool joins = std::find(s.joins.begin(), s.joins.end(), side) != s.joins.end();
      const std::vector<bool> edge = Edge(*store_, s, side);
      if (joins) {
        EXPECT_EQ(edge, width) << s.name << " side " << side;
      } else {
        EXPECT_EQ(std::count(edge.begin(), edge.end(), true), 0) << s.name << " side " << side;
      }
    }
  }
}

TEST_F(CobraPieces, MonsterFramesAnimate) {
  for (std::size_t a = 0; a < std::size(kMonsters); ++a) {
    for (std::size_t b = a + 1; b < std::size(kMonsters); ++b) {
      EXPECT_NE(Piece(*store_, kMonsters[a].x, kMonsters[a].y, 32, 32),
                Piece(*store_, kMonsters[b].x, kMonsters[b].y, 32, 32))
          << "monster pieces " << a << " and " << b;
    }
  }
}

// --- Dia -----------------------------------------------------------------------

class DiaPieces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The menu fills the store first (the frame tiles stay from it), then
    // the Dia submenu copies its pieces and clears the empty tile.
    store_ = StoreAfter(kMenuCopies).release();
    Apply(*store_, kDiaCopies);
    store_->FillBox(296, 500, 319, 531, 0);
  }
  static void TearDownTestSuite() { delete store_; }
  static Display* store_;
};
Display* DiaPieces::store_ = nullptr;

TEST_F(DiaPieces, BallsCarryTheirCentreColourAndATopThatStopsOnTheGrid) {
  constexpr int kCentre[6] = {12, 10, 9, 13, 14, 11};
  for (int k = 1; k <= 6; ++k) {
    const int x = 8 + 24 * (k - 1);
    EXPECT_EQ(store_->ReadPixel(x + 12, 500 + 12), kCentre[k - 1]) << "colour " << k;
    EXPECT_EQ(store_->ReadPixel(x + 12, 500 + 0), 0) << "colour " << k;
    EXPECT_NE(store_->ReadPixel(x + 12, 500 + 2), 0) << "colour " << k;
  }
}

// The frame of DrawFrame from the store's eight tiles.
void DrawFrame(Display& d, int x, int y, int w, int h) {
  d.CopyBlock(400, 780, x, y, 1, 8);
  d.CopyBlock(416, 780, x + 8 * w, y, 1, 8);
  d.CopyBlock(400, 796, x, y + 8 * h, 1, 8);
  d.CopyBlock(416, 796, x + 8 * w, y + 8 * h, 1, 8);
  for (int r = y + 8; r <= y + 8 * h - 8; r += 8) {
    d.CopyBlock(400, 788, x, r, 1, 8);
    d.CopyBlock(416, 788, x + 8 * w, r, 1, 8);
  }
  for (int c = x + 8; c <= x + 8 * w - 8; c += 8) {
    d.CopyBlock(408, 780, c, y, 1, 8);
    d.CopyBlock(408, 796, c, y + 8 * h, 1, 8);
  }
}

// Where a column dropped in the well comes to rest: the game's fall steps
// of two pixels, each probing the third line below the column.
int RestingTop(const Display& d, int x) {
  int y = 24;
  for (;;) {
    if (y > 383) return y;
    y += 2;
    if (d.ReadPixel(x + 12, y + 74) != 0) return y;
  }
}

TEST_F(DiaPieces, FallingColumnsComeToRestOnTheCellGrid) {
  Display& d = *store_;
  d.FillBox(24, 0, 300, 479, 0);
  DrawFrame(d, 24, 0, 34, 57);
  for (int c = 0; c <= 10; ++c) {
    const int x = 32 + 24 * c;
    EXPECT_EQ(RestingTop(d, x), 384) << "on the floor of column " << c;
    // On a ball of each colour in the bottom row: the column's foot meets
    // the ball's top.
    const int k = 1 + c % 6;
    d.CopyBlock(8 + 24 * (k - 1), 500, x, 432, 3, 24);
    EXPECT_EQ(RestingTop(d, x), 360) << "on a ball of colour " << k << " in column " << c;
  }
}

}  // namespace
}  // namespace keltar::testing
