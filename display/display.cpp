#include "display/display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace keltar {

const Palette& Display::Standard() {
  static const Palette standard = {{{0, 0, 0},
                                    {0, 0, 42},
                                    {0, 42, 0},
                                    {0, 42, 42},
                                    {42, 0, 0},
                                    {42, 0, 42},
                                    {42, 21, 0},
                                    {25, 25, 25},
                                    {18, 18, 18},
                                    {21, 21, 63},
                                    {21, 63, 21},
                                    {21, 63, 63},
                                    {63, 21, 21},
                                    {63, 21, 63},
                                    {63, 42, 21},
                                    {63, 63, 63}}};
  return standard;
}

const Palette& Display::Default() {
  static const Palette adapter = [] {
    Palette p = Standard();
    p[7] = {42, 42, 42};
    p[8] = {21, 21, 21};
    p[14] = {63, 63, 21};
    return p;
  }();
  return adapter;
}

void Display::DefaultPalette() {
  palette_ = Default();
  changed_ = true;
}

void Display::HorizontalRun(int x1, int x2, int y, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  std::memset(&pixels_[Index(x1, y)], colour, std::size_t(x2 - x1 + 1));
  Touch(y);
}

void Display::FillBox(int x1, int y1, int x2, int y2, int colour) {
  // Row by row, as horizontal lines; each row is one run of whole bytes here.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) DrawLine(x1, y, x2, y, colour);
}

void Display::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  const auto c = std::uint8_t(colour);
  const int dx = x2 - x1, dy = y2 - y1;
  if (dy == 0) {
    HorizontalRun(x1, x2, y1, c);
    return;
  }
  if (dx == 0) {
    const int step = dy > 0 ? 1 : -1;
    for (int y = y1;; y += step) {
      SetPixel(x1, y, c);
      if (y == y2) break;
    }
    return;
  }
  // General case, traced from the first point: the major axis is x when
  // |dx| >= |dy|; the error term starts at 2m - M and "e >= 0" steps the minor.
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const int major = x_major ? std::abs(dx) : std::abs(dy);
  const int minor = x_major ? std::abs(dy) : std::abs(dx);
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  int x = x1, y = y1;
  int e = 2 * minor - major;
  SetPixel(x, y, c);
  for (int i = 0; i < major; ++i) {
    if (x_major) {
      x += sx;
    } else {
      y += sy;
    }
    if (e >= 0) {
      if (x_major) {
        y += sy;
      } else {
        x += sx;
      }
      e += 2 * minor - 2 * major;
    } else {
      e += 2 * minor;
    }
    SetPixel(x, y, c);
  }
}

void Display::CopyBlock(int sx, int sy, int tx, int ty, int width, int height) {
  const int sc = sx / 8, tc = tx / 8;
  for (int i = 0; i < height; ++i) {
    std::memmove(&pixels_[Index(tc * 8, ty + i)], &pixels_[Index(sc * 8, sy + i)],
                 std::size_t(width) * 8);
  }
  if (ty < kVisibleRows) changed_ = true;
}

void Display::ClearScreen() {
  std::memset(pixels_.data(), 0, std::size_t(kWidth) * kVisibleRows);
  changed_ = true;
}

void Display::BlackPalette() {
  palette_.fill(Rgb6{});
  changed_ = true;
}

void Display::StandardPalette() {
  palette_ = Standard();
  changed_ = true;
}

void Display::SetPaletteEntry(int entry, int r, int g, int b) {
  palette_[entry] = Rgb6{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
  changed_ = true;
}

void Display::DrawText(int y, int column, std::string_view text, int colour) {
  if (text.empty() || font_ == nullptr) return;
  int c = column;
  for (unsigned char ch : text) {
    if (c > 80) {
      c = 1;
      y += 16;
    }
    const auto& glyph = font_->glyphs[ch];
    const int x0 = 8 * (c - 1);
    for (int row = 0; row < 16; ++row) {
      const std::uint8_t bits = glyph[row];
      if (bits == 0) continue;
      std::uint8_t* p = &pixels_[Index(x0, y + row)];
      for (int b = 0; b < 8; ++b) {
        if (bits & (0x80 >> b)) p[b] = std::uint8_t(colour);
      }
      Touch(y + row);
    }
    ++c;
  }
}

void Display::WritePlaneByte(int y, int c, int plane, std::uint8_t bits) {
  // Each bit of the byte becomes bit `plane` of one of 8 pixels, all 8 in
  // one 64-bit step: the table spreads the bits out to one per byte.
  static const std::array<std::uint64_t, 256> spread = [] {
    std::array<std::uint64_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
      std::uint8_t bytes[8];
      for (int b = 0; b < 8; ++b) bytes[b] = std::uint8_t((v >> (7 - b)) & 1);
      std::memcpy(&t[std::size_t(v)], bytes, 8);
    }
    return t;
  }();
  std::uint8_t* p = &pixels_[Index(8 * c, y)];
  std::uint64_t eight;
  std::memcpy(&eight, p, 8);
  eight = (eight & ~(0x0101010101010101ULL << plane)) | (spread[bits] << plane);
  std::memcpy(p, &eight, 8);
  Touch(y);
}

}  // namespace keltar
