/*
 * Writes colour indices into display memory and records what must be shown again. Drawing notes,
 * for each row, the columns it touched and the palette entries it wrote, and a palette change uses
 * those entry bits to find the rows it affects. TakeChanged reports and clears the collected
 * changes, so whoever shows a frame has to read the changed columns before calling it.
 */
#include "display/display.h"

#include <algorithm>
#include <bit>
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

// Rows outside first..last are already empty and need no reset. The limits kVisibleRows and -1
// form an empty range, which the next MarkChanged replaces with its own row.
bool Display::TakeChanged() {
  if (!Changed()) return false;
  for (int y = changed_first_; y <= changed_last_; ++y) changed_rows_[std::size_t(y)] = RowSpan{};
  changed_first_ = kVisibleRows;
  changed_last_ = -1;
  return true;
}

// A value with one bit set has nothing in common with itself minus 1: 0x20 & 0x1F is 0, so entry 5
// changed alone.
void Display::PaletteChanged(std::uint16_t entries) {
  if (entries == 0) return;
  const bool one = (entries & (entries - 1)) == 0;
  const int entry = std::countr_zero(entries);
  for (int y = 0; y < kVisibleRows; ++y) {
    if ((uses_[std::size_t(y)] & entries) == 0) continue;
    // With several entries the whole row is marked without a search; a stale bit then costs a
    // needless redraw but never misses a change.
    if (!one) {
      MarkChanged(y, 0, kWidth - 1);
      continue;
    }
    // One entry (the drift of a waiting menu): only the columns showing it.
    const std::uint8_t* row = &pixels_[Index(0, y)];
    const auto* first = static_cast<const std::uint8_t*>(std::memchr(row, entry, kWidth));
    if (first == nullptr) {
      uses_[std::size_t(y)] &= std::uint16_t(~entries);  // its last pixel is gone
      continue;
    }
    // Needs no lower bound, because memchr has already found the entry in this row.
    int last = kWidth - 1;
    while (row[last] != entry) --last;
    MarkChanged(y, int(first - row), last);
  }
}

// Compares colour by colour, so setting the same palette again marks nothing as changed.
void Display::SetPalette(const Palette& p) {
  std::uint16_t entries = 0;
  for (int i = 0; i < 16; ++i) {
    if (!(palette_[std::size_t(i)] == p[std::size_t(i)])) entries |= Bit(i);
  }
  palette_ = p;
  PaletteChanged(entries);
}

void Display::DefaultPalette() {
  SetPalette(Default());
}

// Takes the ends in either order and includes both: x 12 to 10 writes three pixels.
void Display::HorizontalRun(int x1, int x2, int y, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  std::memset(&pixels_[Index(x1, y)], colour, std::size_t(x2 - x1 + 1));
  Touch(y, x1, x2, Bit(colour));
}

void Display::FillBox(int x1, int y1, int x2, int y2, int colour) {
  // Row by row, as horizontal lines; each row is one run of whole bytes here.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) DrawLine(x1, y, x2, y, colour);
}

void Display::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  const auto c = std::uint8_t(colour);
  const int dx = x2 - x1, dy = y2 - y1;
  // A single point also comes this way, as a run of one pixel.
  if (dy == 0) {
    HorizontalRun(x1, x2, y1, c);
    return;
  }
  if (dx == 0) {
    const int step = dy > 0 ? 1 : -1;
    // The end is tested after drawing, so y2 is included in either direction.
    for (int y = y1;; y += step) {
      SetPixel(x1, y, c);
      if (y == y2) break;
    }
    return;
  }
  // General case, traced from the first point: the major axis is x when
  // |dx| >= |dy|; the error term starts at 2m - M and "e >= 0" steps the minor.
  const bool x_major = std::abs(dx) >= std::abs(dy);
  // From (0, 0) to (5, 2) major is 5, minor 2 and e starts at -1. It then runs 3, -3, 1, -5, -1,
  // which gives (1, 0), (2, 1), (3, 1), (4, 2), (5, 2).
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

// Rows are copied from the top down, so a target that overlaps its source must not lie below it;
// within a row memmove allows overlap.
void Display::CopyBlock(int sx, int sy, int tx, int ty, int width, int height) {
  const int sc = sx / 8, tc = tx / 8;
  if (width <= 0) return;
  for (int i = 0; i < height; ++i) {
    std::memmove(&pixels_[Index(tc * 8, ty + i)], &pixels_[Index(sc * 8, sy + i)],
                 std::size_t(width) * 8);
    // Passes on all entry bits of the source row, though the copied columns may show fewer; too
    // many bits are allowed, a missing one would hide a palette change.
    Touch(ty + i, tc * 8, tc * 8 + width * 8 - 1, uses_[std::size_t(sy + i)]);
  }
}

// Leaves the off-screen store alone. The entry bits can be replaced, not just added to, because
// the whole row is now known to be 0.
void Display::ClearScreen() {
  std::memset(pixels_.data(), 0, std::size_t(kWidth) * kVisibleRows);
  for (int y = 0; y < kVisibleRows; ++y) {
    uses_[std::size_t(y)] = Bit(0);
    MarkChanged(y, 0, kWidth - 1);
  }
}

// The pixels stay, so a screen can be drawn unseen until a palette is set.
void Display::BlackPalette() {
  SetPalette(Palette{});
}

void Display::StandardPalette() {
  SetPalette(Standard());
}

void Display::SetPaletteEntry(int entry, int r, int g, int b) {
  Palette p = palette_;
  p[std::size_t(entry)] = Rgb6{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
  SetPalette(p);
}

void Display::DrawText(int y, int column, std::string_view text, int colour) {
  if (text.empty() || font_ == nullptr) return;
  int c = column;
  // Unsigned, so that character codes above 127 do not become negative glyph indices.
  for (unsigned char ch : text) {
    // Text past column 80 goes on at column 1, one text line lower.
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
      Touch(y + row, x0, x0 + 7, Bit(colour));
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
  // Each spread byte is 0 or 1, so the shift stays inside its pixel. With plane 2 and bits 0xA0,
  // pixels 0 and 2 get the value bit 4, the other six lose it, and other planes are kept.
  eight = (eight & ~(0x0101010101010101ULL << plane)) | (spread[bits] << plane);
  std::memcpy(p, &eight, 8);
  std::uint16_t entries = 0;
  // Read back from the finished pixels, since their entries also depend on the planes not written
  // here.
  for (int b = 0; b < 8; ++b) entries |= Bit(p[b]);
  Touch(y, 8 * c, 8 * c + 7, entries);
}

}  // namespace keltar
