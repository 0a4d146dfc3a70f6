#pragma once
// Large text: 16 x 16 letter cells copied from the letter sheet in the
// off-screen store (x 0..255, y 762..809).
#include <optional>
#include <string_view>

#include "display/display.h"

namespace keltar {

struct LabelCell {
  int x, y;  // top-left corner of the letter's cell in the store
};

// The cell of a character of the sheet, or nothing for characters outside it.
// The lower-case l, r, o and u are the arrow shapes left, right, up and down.
std::optional<LabelCell> FindLabelCell(char ch);

// Copies each character's cell to (x, y), 16 pixels further for each
// character; a character outside the sheet leaves its 16 pixels unchanged.
void DrawLabel(Display& display, std::string_view text, int x, int y);

}  // namespace keltar
