#include <gtest/gtest.h>

#include "terminal_colours.h"

namespace catalog {
namespace {

TEST(CatalogColours, PcColoursMapToTerminalNumbers) {
  // PC: black, blue, green, cyan, red, magenta, brown, light grey, then bright.
  // Terminal: black, red, green, yellow, blue, magenta, cyan, white, then bright.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalFromPc(pc), expected[pc]) << pc;
}

TEST(CatalogColours, ViewerShadesFindTheirNearestColours) {
  struct Case {
    int red, green, blue;  // 6 bits
    int nearest_pc;
    int nearest_256;
  };
  const Case cases[] = {
      {25, 35, 50, 9, 68},  // body text: light blue-grey
      {60, 0, 0, 4, 196},   // banner reds, bright to dark
      {54, 0, 0, 4, 160},    {46, 0, 0, 4, 124}, {42, 42, 42, 7, 248},  // the standard light grey
      {63, 63, 63, 15, 231}, {0, 0, 0, 0, 16},
  };
  for (const Case& c : cases) {
    const Rgb rgb{WidenSixBits(c.red), WidenSixBits(c.green), WidenSixBits(c.blue)};
    EXPECT_EQ(NearestPcColour(rgb), c.nearest_pc) << c.red << "," << c.green << "," << c.blue;
    EXPECT_EQ(Nearest256Colour(rgb), c.nearest_256) << c.red << "," << c.green << "," << c.blue;
  }
  EXPECT_EQ(WidenSixBits(63), 255);
  EXPECT_EQ(WidenSixBits(42), 170);
  EXPECT_EQ(SixBitsToPermille(63), 1000);
}

}  // namespace
}  // namespace catalog
