/*
 * Converts PC text colours for terminals: the 16 numbers by table, 6-bit channels by rounded
 * scaling, and free RGB values by the smallest squared distance to a candidate.
 */
#include "terminal_colours.h"

#include <array>

namespace catalog {

namespace {

// Swaps the red and blue bits and keeps green and bright: 3 (binary 011) becomes 6 (110).
constexpr std::array<int, 16> kTerminalFromPc = {0, 4,  2,  6,  1, 5,  3,  7,
                                                 8, 12, 10, 14, 9, 13, 11, 15};

constexpr std::array<Rgb, 16> kPcColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) {
  const int r = a.red - b.red;
  const int g = a.green - b.green;
  const int bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

Rgb Colour256(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  // Red steps slowest: index 110 leaves 94, whose digits in base 6 are 2, 3, 4, giving 135, 175,
  // 215.
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

}  // namespace

int TerminalFromPc(int pc_colour) {
  return kTerminalFromPc[pc_colour & 15];
}

int WidenSixBits(int value) {
  // Adding 31 rounds to the nearest: 32 gives 8191 / 63 = 130, not 129.
  return (value * 255 + 31) / 63;
}

int SixBitsToPermille(int value) {
  return (value * 1000 + 31) / 63;
}

int NearestPcColour(Rgb rgb) {
  int best = 0;
  for (int c = 1; c < 16; ++c) {
    if (Distance(rgb, kPcColours[c]) < Distance(rgb, kPcColours[best])) best = c;
  }
  return best;
}

int Nearest256Colour(Rgb rgb) {
  int best = 16;
  for (int c = 17; c < 256; ++c) {
    // On a tie the lower number stays.
    if (Distance(rgb, Colour256(c)) < Distance(rgb, Colour256(best))) best = c;
  }
  return best;
}

}  // namespace catalog
