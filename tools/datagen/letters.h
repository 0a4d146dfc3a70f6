#pragma once
// The large letters: a 5 x 7 design per character, doubled to 10 x 14 with
// the diagonals smoothed, then shaded into the 16 x 16 cells of the sheet.
#include <string_view>
#include <vector>

namespace keltar::datagen {

// The characters of the sheet: A-Z, 0-9, ". - ,", the blank and the four
// arrows written l r o u (left, right, up, down).
bool HasGlyph(char ch);

// The doubled, smoothed shape of ch: 11 x 14 (one column wider than the
// doubled design, for bold stems), row after row; true where the letter is.
std::vector<bool> GlyphMask(char ch);
inline constexpr int kGlyphWidth = 11;
inline constexpr int kGlyphHeight = 14;

// Where each character lies on the sheet: cell column k (0..15) and row r
// (0..2); false for characters that have no cell.
bool SheetCell(char ch, int& k, int& r);

}  // namespace keltar::datagen
