/*
 * Exercises the drawing calls of Display by painting into a fresh instance and reading the result
 * back with ReadPixel or GetPaletteEntry. Lines and boxes are compared as whole sets of pixels, so
 * a stray or missing pixel inside the inspected window fails the test. Rows 0 to 479 act as the
 * screen and the rows from 480 on as the store, and several tests work across that border.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "display/display.h"

namespace keltar {
namespace {

using Points = std::set<std::pair<int, int>>;

// Both corners of the window are included, and pixels outside it go unnoticed, so a caller must
// choose a window with room around the expected shape.
Points PixelsOf(const Display& d, int colour, int x0, int y0, int x1, int y1) {
  Points p;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (d.ReadPixel(x, y) == colour) p.insert({x, y});
  return p;
}

struct LineCase {
  int x1, y1, x2, y2;
  Points expected;
};

TEST(DrawLine, TracesTheExactPixelsFromTheFirstPoint) {
  const LineCase cases[] = {
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {100,
       50,
       100,
       40,
       {{100, 40},
        {100, 41},
        {100, 42},
        {100, 43},
        {100, 44},
        {100, 45},
        {100, 46},
        {100, 47},
        {100, 48},
        {100, 49},
        {100, 50}}},
      {7, 7, 7, 7, {{7, 7}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},  // 45 degrees counts as x-major
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},  // y-major
      // Swapped ends trace a different pixel set because of the "e >= 0" rule.
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    // A new display for each case keeps the pixels of earlier lines, drawn in the same colour, out
    // of the set.
    auto d = std::make_unique<Display>();
    d->DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(PixelsOf(*d, 9, 0, 0, 120, 60), c.expected)
        << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(FillBox, CornersInEitherOrderBothIncluded) {
  auto a = std::make_unique<Display>();
  auto b = std::make_unique<Display>();
  a->FillBox(10, 20, 5, 15, 4);
  b->FillBox(5, 15, 10, 20, 4);
  Points expected;
  for (int y = 15; y <= 20; ++y)
    for (int x = 5; x <= 10; ++x) expected.insert({x, y});
  EXPECT_EQ(PixelsOf(*a, 4, 0, 0, 40, 40), expected);
  EXPECT_EQ(PixelsOf(*b, 4, 0, 0, 40, 40), expected);

  auto one = std::make_unique<Display>();
  one->FillBox(300, 700, 300, 700, 3);  // a single pixel, in the store
  EXPECT_EQ(PixelsOf(*one, 3, 290, 690, 310, 710), (Points{{300, 700}}));
}

TEST(CopyBlock, CopiesWholeByteColumnsBetweenScreenAndStore) {
  auto d = std::make_unique<Display>();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) d->SetPixel(x, y, (x * 7 + y * 3) % 16);
  // x 260 is taken as byte column 32, that is x 256.
  d->CopyBlock(260, 220, 320, 500, 40, 240);
  // The width 40 counts byte columns, so 320 pixels are compared. The pattern exposes a wrong
  // source column: starting at x 260 instead of 256 would shift each colour by 4 * 7 = 28, which
  // is 12 modulo 16.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(d->ReadPixel(320 + x, 500 + y), d->ReadPixel(256 + x, 220 + y)) << x << "," << y;
  EXPECT_EQ(d->ReadPixel(319, 500), 0);  // nothing left of the target

  // Into the store and back is exact, colour 0 included (no transparency).
  auto before = std::make_unique<Display>(*d);
  d->CopyBlock(256, 220, 0, 500, 40, 240);
  // Wipes exactly the source rectangle (256 + 320 - 1 = 575, 220 + 240 - 1 = 459), so the match
  // below can only come from the copy in the store.
  d->FillBox(256, 220, 575, 459, 5);
  d->CopyBlock(0, 500, 256, 220, 40, 240);
  for (int y = 220; y < 460; ++y)
    for (int x = 256; x < 576; ++x) ASSERT_EQ(d->ReadPixel(x, y), before->ReadPixel(x, y));
}

TEST(ClearScreen, LeavesTheStoreAlone) {
  auto d = std::make_unique<Display>();
  // The box straddles the border at row 480, so one fill leaves colour on both sides of it.
  d->FillBox(0, 470, 639, 490, 6);
  d->ClearScreen();
  EXPECT_EQ(d->ReadPixel(0, 479), 0);
  EXPECT_EQ(d->ReadPixel(0, 480), 6);
  EXPECT_EQ(d->ReadPixel(639, 490), 6);
}

TEST(Palette, StandardBlackAndSingleEntries) {
  auto d = std::make_unique<Display>();
  d->StandardPalette();
  EXPECT_EQ(d->GetPaletteEntry(14), (Rgb6{63, 42, 21}));
  EXPECT_EQ(d->GetPaletteEntry(7), (Rgb6{25, 25, 25}));
  EXPECT_EQ(d->GetPaletteEntry(8), (Rgb6{18, 18, 18}));
  d->FillBox(0, 0, 3, 3, 12);
  d->BlackPalette();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d->GetPaletteEntry(i), Rgb6{});
  EXPECT_EQ(d->ReadPixel(2, 2), 12);  // memory is not the palette
  d->SetPaletteEntry(4, 1, 2, 3);
  EXPECT_EQ(d->GetPaletteEntry(4), (Rgb6{1, 2, 3}));
}

class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Glyph c: row 0 full, row 15 only the leftmost pixel, the rest clear.
    for (int c = 0; c < 256; ++c) {
      font_.glyphs[c][0] = 0xFF;
      font_.glyphs[c][15] = 0x80;
    }
    d_ = std::make_unique<Display>(&font_);
  }
  // Declared before d_, so the font is destroyed after the display that was given its address.
  Font font_;
  std::unique_ptr<Display> d_;
};

TEST_F(DrawTextTest, PlacesGlyphsByColumnAndKeepsTheBackground) {
  d_->FillBox(0, 440, 639, 470, 9);
  // Text columns count from 1 and are 8 pixels wide: column 6 starts at x 40, B follows at 48, and
  // glyph row 15 falls on y 446 + 15 = 461.
  d_->DrawText(446, 6, "AB", 4);
  for (int x = 40; x <= 55; ++x) EXPECT_EQ(d_->ReadPixel(x, 446), 4) << x;
  EXPECT_EQ(d_->ReadPixel(39, 446), 9);
  EXPECT_EQ(d_->ReadPixel(56, 446), 9);
  EXPECT_EQ(d_->ReadPixel(41, 447), 9);  // clear pixels are transparent
  EXPECT_EQ(d_->ReadPixel(40, 461), 4);
  EXPECT_EQ(d_->ReadPixel(48, 461), 4);
  EXPECT_EQ(d_->ReadPixel(41, 461), 9);
}

TEST_F(DrawTextTest, WrapsAfterColumn80AndIgnoresEmptyText) {
  // A and B fill columns 79 and 80; C, D and E continue 16 rows lower, at y 116.
  d_->DrawText(100, 79, "ABCDE", 2);
  EXPECT_EQ(d_->ReadPixel(624, 100), 2);                                  // column 79
  EXPECT_EQ(d_->ReadPixel(639, 100), 2);                                  // column 80
  for (int x = 0; x < 24; ++x) EXPECT_EQ(d_->ReadPixel(x, 116), 2) << x;  // columns 1..3
  EXPECT_EQ(d_->ReadPixel(24, 116), 0);
  EXPECT_EQ(d_->ReadPixel(0, 100), 0);

  auto copy = std::make_unique<Display>(*d_);
  d_->DrawText(200, 1, "", 5);
  EXPECT_EQ(std::memcmp(copy->pixels(), d_->pixels(), 640 * 819), 0);
}

}  // namespace
}  // namespace keltar
