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
    Touch(y, x, x, Bit(colour));
    pixels_[Index(x, y)] = std::uint8_t(colour);
  }

  const std::uint8_t* pixels() const { return pixels_.data(); }
  // The visible rows, the palette and what changed since TakeChanged().
  FrameView Frame() const { return {pixels_.data(), &palette_, changed_rows_.data()}; }

  // True when the screen looks different since the last TakeChanged(): a
  // visible pixel changed, or a palette entry that a visible pixel shows.
  // Used to decide when the screen must be shown again.
  bool Changed() const { return changed_first_ <= changed_last_; }
  bool TakeChanged();
  // The columns of visible row y that changed since the last TakeChanged().
  RowSpan ChangedColumns(int y) const { return changed_rows_[std::size_t(y)]; }
  // The palette entries row y may show, one bit each (a pixel in an entry
  // sets its bit; a bit may stay set after its last pixel went).
  std::uint16_t EntriesUsed(int y) const { return uses_[std::size_t(y)]; }

  // Large letters are drawn from here once a sheet has been kept.
  KeptLetterSheet letter_sheet;

  static const Palette& Standard();
  static const Palette& Default();

 private:
  static int Index(int x, int y) { return y * kWidth + x; }
  static std::uint16_t Bit(int colour) { return std::uint16_t(1u << (colour & 15)); }
  // Pixels x1..x2 of row y were written with the entries in `entries`.
  void Touch(int y, int x1, int x2, std::uint16_t entries) {
    uses_[std::size_t(y)] |= entries;
    if (y < kVisibleRows) MarkChanged(y, x1, x2);
  }
  void MarkChanged(int y, int x1, int x2) {
    changed_rows_[std::size_t(y)].Add(x1, x2);
    if (y < changed_first_) changed_first_ = y;
    if (y > changed_last_) changed_last_ = y;
  }
  // The entries in `entries` now have other colours: marks what shows them.
  void PaletteChanged(std::uint16_t entries);
  void SetPalette(const Palette& p);
  void HorizontalRun(int x1, int x2, int y, std::uint8_t colour);

  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  Palette palette_{};
  const Font* font_;
  // Everything counts as changed until the first frame is shown.
  std::array<RowSpan, kVisibleRows> changed_rows_ = [] {
    std::array<RowSpan, kVisibleRows> all{};
    all.fill(RowSpan{0, kWidth - 1});
    return all;
  }();
  int changed_first_ = 0, changed_last_ = kVisibleRows - 1;
  std::array<std::uint16_t, kHeight> uses_ = [] {
    std::array<std::uint16_t, kHeight> zero{};
    zero.fill(1);  // every pixel starts as entry 0
    return zero;
  }();
};

}  // namespace keltar
