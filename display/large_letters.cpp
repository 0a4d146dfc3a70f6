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
}  // namespace

std::optional<LabelCell> FindLabelCell(char ch) {
  if (ch == '?') return std::nullopt;
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 16; ++k) {
      const char c = kSheetRows[r][k];
      if (c == ch) return LabelCell{16 * k, 762 + 16 * r};
    }
  }
  return std::nullopt;
}

void DrawLabel(Display& display, std::string_view text, int x, int y) {
  for (char ch : text) {
    if (auto cell = FindLabelCell(ch)) display.CopyBlock(cell->x, cell->y, x, y, 2, 16);
    x += 16;
  }
}

}  // namespace keltar
