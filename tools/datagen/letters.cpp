/*
 * Draws the large letters, from text patterns to a shaded sheet. GlyphMask looks a character up
 * among the 5 x 7 designs first and the full-size arrows second; a design is doubled and
 * thickened, an arrow is copied as it stands, and both come out as the same 11 x 14 mask.
 * LetterSheet walks the three rows of kSheet, asks for one mask per used cell and colours it,
 * adding a shadow. Nothing is kept between calls.
 */
#include "tools/datagen/letters.h"

#include <array>

#include "tools/datagen/canvas.h"
#include "tools/datagen/pieces.h"

namespace keltar::datagen {

namespace {

struct Design {
  char ch;
  // Each row needs five characters, since GlyphMask reads columns 0 to 4 without looking at the
  // length; anything but '#' counts as blank.
  std::array<const char*, 7> rows;
};

// Seven rows of five columns; '#' is ink.
constexpr Design kDesigns[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'-', {".....", ".....", ".....", "####.", ".....", ".....", "....."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

// Arrows are drawn at full size, 11 columns wide, and centred in the box.
struct ArrowDesign {
  char ch;
  int top;  // first row in the 14-row box
  // Unused rows at the end are nullptr, which stops the copy. A used row needs 11 characters, and
  // top plus the used rows must stay within 14: 'l' and 'r' fill rows 2 to 11, 'o' and 'u' rows 1
  // to 12.
  std::array<const char*, 12> rows;
};
constexpr ArrowDesign kArrows[] = {
    {'l',
     2,
     {"....##.....", "...###.....", "..####.....", ".##########", "###########", "###########",
      ".##########", "..####.....", "...###.....", "....##.....", nullptr, nullptr}},
    {'r',
     2,
     {".....##....", ".....###...", ".....####..", "##########.", "###########", "###########",
      "##########.", ".....####..", ".....###...", ".....##....", nullptr, nullptr}},
    {'o',
     1,
     {".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "###########",
      "...#####...", "...#####...", "...#####...", "...#####...", "...#####...", "...#####..."}},
    {'u',
     1,
     {"...#####...", "...#####...", "...#####...", "...#####...", "...#####...", "...#####...",
      "###########", ".#########.", "..#######..", "...#####...", "....###....", ".....#....."}},
};

// The sheet, row by row: '?' is a cell without a character.
constexpr const char* kSheet[3] = {"ADGJMPSVY1470l? ", "BEHKNQTWZ258-r??", "CFILORUX.369,ou?"};

const Design* FindDesign(char ch) {
  for (const Design& d : kDesigns) {
    if (d.ch == ch) return &d;
  }
  return nullptr;
}
const ArrowDesign* FindArrow(char ch) {
  for (const ArrowDesign& d : kArrows) {
    if (d.ch == ch) return &d;
  }
  return nullptr;
}

// Doubles a w x h bitmap with the corner rule of the common 2x pixel-art
// scaler: a new pixel takes the colour of two matching neighbours, which
// rounds the steps of diagonal strokes.
std::vector<bool> Double(const std::vector<bool>& src, int w, int h) {
  // Pixels outside the bitmap count as blank, so the edges need no special case; the range tests
  // must come before the read of src.
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && src[y * w + x]; };
  std::vector<bool> out(std::size_t(4 * w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y),
                 d = at(x, y + 1);
      bool e0 = p, e1 = p, e2 = p, e3 = p;
      // A quarter can change only where the pixels above and below differ and those left and right
      // differ too, so straight strokes and lone pixels stay plain 2 x 2 blocks. In the V, the
      // blank at column 0, row 5 has ink above and to the right but none to the left or below: its
      // upper right quarter turns to ink and fills the step. The outer corner of the L loses its
      // lower left quarter by the same rule.
      if (a != d && c != b) {
        e0 = c == a ? c : p;
        e1 = a == b ? b : p;
        e2 = c == d ? c : p;
        e3 = d == b ? b : p;
      }
      out[(2 * y) * 2 * w + 2 * x] = e0;
      out[(2 * y) * 2 * w + 2 * x + 1] = e1;
      out[(2 * y + 1) * 2 * w + 2 * x] = e2;
      out[(2 * y + 1) * 2 * w + 2 * x + 1] = e3;
    }
  }
  return out;
}

}  // namespace

// A character in neither table gives an all-blank mask, just as the blank itself does.
std::vector<bool> GlyphMask(char ch) {
  std::vector<bool> mask(kGlyphWidth * kGlyphHeight, false);
  if (const Design* d = FindDesign(ch)) {
    std::vector<bool> src(35);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 5; ++x) src[y * 5 + x] = d->rows[y][x] == '#';
    }
    const std::vector<bool> big = Double(src, 5, 7);
    // Bold stems: every ink pixel also inks its right neighbour.
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 10; ++x) {
        if (big[y * 10 + x]) {
          // Reading from big and writing to mask keeps the ink from spreading further than one
          // column; ink in column 9 reaches column 10, the last of the box.
          mask[y * kGlyphWidth + x] = true;
          mask[y * kGlyphWidth + x + 1] = true;
        }
      }
    }
  } else if (const ArrowDesign* a = FindArrow(ch)) {
    for (int y = 0; y < 12 && a->rows[y] != nullptr; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        mask[(a->top + y) * kGlyphWidth + x] = a->rows[y][x] == '#';
      }
    }
  }
  return mask;
}

Canvas LetterSheet() {
  constexpr int kPanel = 8;
  Canvas sheet(256, 48, kPanel);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 16; ++k) {
      const char ch = kSheet[r][k];
      if (ch == '?' || ch == ' ') continue;
      const std::vector<bool> mask = GlyphMask(ch);
      // The glyph takes columns 2 to 12 and rows 1 to 14 of its cell, and its shadow reaches
      // column 13 and row 15. Row 15 is the cell's last, so moving the glyph down would push the
      // shadow into the cell below.
      const int ox = 16 * k + 2, oy = 16 * r + 1;
      // Blank outside the box, which lets the shadow tests ask for x - 1 and y - 1 at the edges.
      auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kGlyphWidth && y < kGlyphHeight && mask[y * kGlyphWidth + x];
      };
      for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
          if (ink(x, y)) {
            // White at the top shading into light cyan at the foot.
            const double t = y / double(kGlyphHeight - 1);
            // With t = y / 13, rows 0 to 5 are plain 15, rows 6 and 7 (0.46 and 0.54) mix 15 and
            // 11, and rows 8 to 13 are plain 11.
            sheet.Set(ox + x, oy + y,
                      t < 0.45 ? 15 : (t < 0.6 ? (DitherThreshold(x, y) < 0.5 ? 15 : 11) : 11));
          } else if (ink(x - 1, y - 1)) {
            sheet.Set(ox + x, oy + y, 0);  // drop shadow below and to the right
          }
        }
      }
      // Shadow pixels beyond the glyph box.
      for (int y = 0; y <= kGlyphHeight; ++y) {
        for (int x = 0; x <= kGlyphWidth; ++x) {
          // Only column 11 and row 14 are drawn here, as the loop above stops short of them; ink
          // at (10, 13) casts its shadow on (11, 14).
          if ((x == kGlyphWidth || y == kGlyphHeight) && ink(x - 1, y - 1))
            sheet.Set(ox + x, oy + y, 0);
        }
      }
    }
  }
  return sheet;
}

}  // namespace keltar::datagen
