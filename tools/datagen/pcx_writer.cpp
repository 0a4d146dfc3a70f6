/*
 * Turns a canvas of colour numbers into a run-length coded picture file in memory. The header is
 * filled in by byte offset; then each canvas row is split into four bit planes, and every plane
 * row goes through the run coder by itself.
 */
#include "tools/datagen/pcx_writer.h"

#include <array>

namespace keltar::datagen {

namespace {

constexpr int kBytesPerPlaneRow = 80;
constexpr int kPlanes = 4;

// Low byte first.
void PutWord(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = std::uint8_t(value & 0xFF);
  out[at + 1] = std::uint8_t(value >> 8);
}

void EncodeRow(const std::array<std::uint8_t, kBytesPerPlaneRow>& row,
               std::vector<std::uint8_t>& out) {
  int i = 0;
  while (i < kBytesPerPlaneRow) {
    const std::uint8_t value = row[i];
    int n = 1;
    while (i + n < kBytesPerPlaneRow && row[i + n] == value && n < 63) ++n;
    // The count has six bits, hence the limit of 63: a row of 80 zeros becomes FF 00 D1 00 (63 +
    // 17). A single C5 becomes C1 C5, as it would otherwise read as a count.
    if (n > 1 || value >= 0xC0) {
      out.push_back(std::uint8_t(0xC0 | n));
    }
    out.push_back(value);
    i += n;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePicture(const Canvas& picture, const Palette& palette) {
  const int width = picture.width(), height = picture.height();
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 10;  // maker's tag of the format
  out[1] = 5;   // version with a 256-colour capable header
  out[2] = 1;   // run-length coding
  out[3] = 1;   // bits per pixel and plane
  PutWord(out, 8, width - 1);
  PutWord(out, 10, height - 1);
  PutWord(out, 12, width);
  PutWord(out, 14, height);
  for (int i = 0; i < 16; ++i) {
    out[16 + 3 * i] = Widen6To8(palette[i].r);
    out[17 + 3 * i] = Widen6To8(palette[i].g);
    out[18 + 3 * i] = Widen6To8(palette[i].b);
  }
  out[65] = kPlanes;
  PutWord(out, 66, kBytesPerPlaneRow);
  PutWord(out, 68, 1);  // colour picture

  std::array<std::uint8_t, kBytesPerPlaneRow> row{};
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < kPlanes; ++plane) {
      row.fill(0);
      for (int x = 0; x < width && x < 8 * kBytesPerPlaneRow; ++x) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Colour 11 (binary
        // 1011) sets its bit in planes 0, 1 and 3.
        if ((picture.Get(x, y) >> plane) & 1) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
      }
      EncodeRow(row, out);
    }
  }
  return out;
}

}  // namespace keltar::datagen
