#pragma once
// Large text: 16 x 16 letter cells copied from the letter sheet in the
// off-screen store (x 0..255, y 762..809), a copy of x 360..615, y 80..127 of
// the first picture.
//
// The main menu puts its rolling-ball frames into the store after the sheet,
// over the sheet's top two rows at x 0..167, which would cut a bar through
// the top of the letters A D G J M P S V Y 1 4 of every large text drawn over
// the menu (a DISK ERROR box, for one). So the sheet is kept apart as well
// when it is put into the store, and the letters are drawn from that copy.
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

// Copies the sheet from the decoded first picture into the store and keeps
// a copy of it that later store copies cannot reach.
void StoreLetterSheet(Display& display);

// Copies each character's cell to (x, y), 16 pixels further for each
// character; a character outside the sheet leaves its 16 pixels unchanged.
// The cells come from the kept sheet, or from the store while none is kept.
void DrawLabel(Display& display, std::string_view text, int x, int y);

}  // namespace keltar
