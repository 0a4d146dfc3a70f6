#pragma once
// The large letters: a 5 x 7 design per character, doubled to 10 x 14 with
// the diagonals smoothed, then shaded into the 16 x 16 cells of the sheet.
#include <vector>

namespace keltar::datagen {

// The shape of ch (A-Z, 0-9, ". - ,", the blank, and the arrows l r o u for
// left, right, up and down): 11 x 14 (one column wider than the
// doubled design, for bold stems), row after row; true where the letter is.
std::vector<bool> GlyphMask(char ch);
inline constexpr int kGlyphWidth = 11;
inline constexpr int kGlyphHeight = 14;

}  // namespace keltar::datagen
