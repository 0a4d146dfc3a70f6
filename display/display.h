#pragma once
// Display memory: 640 x 819 colour indices (rows 0..479 are the visible
// screen, rows 480..818 the off-screen store) and the 16-entry palette, with
// the drawing primitives of the game. No primitive clips: callers keep their
// coordinates inside display memory.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/console_font.h"
#include "platform/platform.h"

namespace keltar {

// The letter sheet of the large letters as it was last put into the store
// (see large_letters.h), kept outside display memory.
struct KeptLetterSheet {
  static constexpr int kWidth = 256, kHeight = 48;
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  bool kept = false;
};

class Display {
 public:
  static constexpr int kWidth = kScreenWidth;
  static constexpr int kHeight = kMemoryHeight;
  static constexpr int kVisibleRows = kScreenHeight;

  explicit Display(const Font* font = nullptr) : font_(font) {}
  void SetFont(const Font* font) { font_ = font; }

  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void DrawLine(int x1, int y1, int x2, int y2, int colour);
  int ReadPixel(int x, int y) const { return pixels_[Index(x, y)]; }
  // Copies width byte columns (8 pixels each) by height rows; the x positions
  // are taken down to their byte column.
  void CopyBlock(int sx, int sy, int tx, int ty, int width, int height);
  void ClearScreen();

  void BlackPalette();
  void StandardPalette();
  // The display adapter's own colours, restored when the program ends.
  void DefaultPalette();
  void SetPaletteEntry(int entry, int r, int g, int b);
  Rgb6 GetPaletteEntry(int entry) const { return palette_[entry]; }
  const Palette& palette() const { return palette_; }

  // Small text in the 8 x 16 font at pixel row y and text column 1..80;
  // only the set pixels of each glyph are written.
  void DrawText(int y, int column, std::string_view cp437, int colour);

  // Writes the 8 pixels of byte column c in row y of one bit plane: bit 7 of
  // bits is the leftmost pixel; only bit `plane` of each pixel changes.
  void WritePlaneByte(int y, int c, int plane, std::uint8_t bits);
  void SetPixel(int x, int y, int colour) {
    Touch(y);
    pixels_[Index(x, y)] = std::uint8_t(colour);
  }

  const std::uint8_t* pixels() const { return pixels_.data(); }
  FrameView Frame() const { return {pixels_.data(), &palette_}; }

  // True when the visible rows or the palette changed since the last
  // TakeChanged(); used to decide when the screen must be shown again.
  bool Changed() const { return changed_; }
  bool TakeChanged() {
    bool c = changed_;
    changed_ = false;
    return c;
  }

  // Large letters are drawn from here once a sheet has been kept.
  KeptLetterSheet letter_sheet;

  static const Palette& Standard();
  static const Palette& Default();

 private:
  static int Index(int x, int y) { return y * kWidth + x; }
  void Touch(int y) {
    if (y < kVisibleRows) changed_ = true;
  }
  void HorizontalRun(int x1, int x2, int y, std::uint8_t colour);

  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  Palette palette_{};
  const Font* font_;
  bool changed_ = true;
};

}  // namespace keltar
