#include "display/large_letters.h"

#include <gtest/gtest.h>

#include <memory>

namespace keltar {
namespace {

// Every cell of the sheet gets its own colour (cell index + 1, mod 15) with a
// mark at its top-left so that copies can be told apart.
std::unique_ptr<Display> SheetDisplay() {
  auto d = std::make_unique<Display>();
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 16; ++k) {
      const int colour = (r * 16 + k) % 15 + 1;
      d->FillBox(16 * k, 762 + 16 * r, 16 * k + 15, 762 + 16 * r + 15, colour);
    }
  return d;
}

int CellColour(int k, int r) {
  return (r * 16 + k) % 15 + 1;
}

TEST(DrawLabel, CharactersMapToTheirSheetCells) {
  struct Case {
    char ch;
    int k, r;
  };
  const Case cases[] = {{'A', 0, 0},  {'B', 0, 1},  {'C', 0, 2},  {'P', 5, 0},
                        {'Z', 8, 1},  {'.', 8, 2},  {'1', 9, 0},  {'9', 11, 2},
                        {'0', 12, 0}, {'-', 12, 1}, {',', 12, 2}, {'l', 13, 0},
                        {'r', 13, 1}, {'o', 13, 2}, {'u', 14, 2}, {' ', 15, 0}};
  for (const auto& c : cases) {
    auto d = SheetDisplay();
    DrawLabel(*d, std::string(1, c.ch), 320, 100);
    EXPECT_EQ(d->ReadPixel(320, 100), CellColour(c.k, c.r)) << c.ch;
    EXPECT_EQ(d->ReadPixel(335, 115), CellColour(c.k, c.r)) << c.ch;
    EXPECT_EQ(d->ReadPixel(336, 100), 0) << c.ch;
  }
}

TEST(DrawLabel, UnknownCharactersLeaveAGapAndBlanksOverwrite) {
  auto d = SheetDisplay();
  d->FillBox(536, 350, 639, 365, 13);
  DrawLabel(*d, "OFF", 536, 350);
  DrawLabel(*d, "ON ", 536, 350);
  EXPECT_EQ(d->ReadPixel(568, 350), CellColour(15, 0));  // the blank cell, no trace of F
  EXPECT_EQ(d->ReadPixel(552, 355), CellColour(4, 1));   // N

  auto g = SheetDisplay();
  g->FillBox(0, 0, 100, 20, 13);
  DrawLabel(*g, "xA", 0, 0);  // x is not on the sheet
  EXPECT_EQ(g->ReadPixel(0, 0), 13);
  EXPECT_EQ(g->ReadPixel(15, 15), 13);
  EXPECT_EQ(g->ReadPixel(16, 0), CellColour(0, 0));
}

}  // namespace
}  // namespace keltar
