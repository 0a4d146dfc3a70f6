#include "display/large_letters.h"

#include <array>

namespace keltar {

namespace {
// Rows 0, 1 and 2 of the sheet; column k holds the k-th character of each row.
constexpr std::array<std::string_view, 3> kSheetRows = {
    "ADGJMPSVY1470l? ",  // '?' marks a cell that holds no character
    "BEHKNQTWZ258-r??",
    "CFILORUX.369,ou?",
};

// Where the first picture holds the sheet, and where the store holds it.
constexpr int kPictureX = 360, kPictureY = 80;
constexpr int kStoreX = 0, kStoreY = 762;
constexpr int kCell = 16;
}  // namespace

std::optional<LabelCell> FindLabelCell(char ch) {
  if (ch == '?') return std::nullopt;
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 16; ++k) {
      const char c = kSheetRows[r][k];
      if (c == ch) return LabelCell{kStoreX + kCell * k, kStoreY + kCell * r};
    }
  }
  return std::nullopt;
}

void StoreLetterSheet(Display& display) {
  KeptLetterSheet& sheet = display.letter_sheet;
  display.CopyBlock(kPictureX, kPictureY, kStoreX, kStoreY, sheet.kWidth / 8, sheet.kHeight);
  for (int y = 0; y < sheet.kHeight; ++y)
    for (int x = 0; x < sheet.kWidth; ++x)
      sheet.pixels[std::size_t(y * sheet.kWidth + x)] =
          std::uint8_t(display.ReadPixel(kStoreX + x, kStoreY + y));
  sheet.kept = true;
}

void DrawLabel(Display& display, std::string_view text, int x, int y) {
  const KeptLetterSheet& sheet = display.letter_sheet;
  for (char ch : text) {
    if (auto cell = FindLabelCell(ch)) {
      if (!sheet.kept) {
        display.CopyBlock(cell->x, cell->y, x, y, kCell / 8, kCell);
      } else {
        for (int dy = 0; dy < kCell; ++dy)
          for (int dx = 0; dx < kCell; ++dx)
            display.SetPixel((x & ~7) + dx, y + dy,
                             sheet.pixels[std::size_t((cell->y - kStoreY + dy) * sheet.kWidth +
                                                      cell->x - kStoreX + dx)]);
      }
    }
    x += kCell;
  }
}

}  // namespace keltar
