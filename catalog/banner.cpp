/*
 * Draws a word in large letters from a 5 x 5 bitmap font. Both banner functions first turn the
 * word into one bitmap of '#' and blanks, then read it back cell by cell through Set and choose a
 * code page 437 character for each screen cell. Blanks at the end of a row are cut, so the rows of
 * one banner can differ in length.
 */
#include "banner.h"

#include <array>
#include <cctype>

#include "cp437.h"

namespace catalog {

namespace {

constexpr int kGlyphRows = 5;
constexpr int kGlyphColumns = 5;
using Glyph = std::array<std::string_view, kGlyphRows>;

struct Letter {
  // A capital, because GlyphOf converts the wanted letter before it compares.
  char name;
  Glyph rows;
};

// Only the letters the catalog's banners use, and the blank.
constexpr Letter kFont[] = {
    {' ', {"     ", "     ", "     ", "     ", "     "}},
    {'A', {" ### ", "#   #", "#####", "#   #", "#   #"}},
    {'C', {" ####", "#    ", "#    ", "#    ", " ####"}},
    {'E', {"#####", "#    ", "#### ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#### ", "#    ", "#    "}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#### ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", " ### ", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", " # # ", "  #  ", " # # ", "#   #"}},
};

// Relies on the blank being the first entry of kFont. The result refers into that constant table,
// so it stays valid.
const Glyph& GlyphOf(char c) {
  // toupper is undefined for negative values other than EOF, and a plain char above 127 can be
  // negative.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Letter& letter : kFont) {
    if (letter.name == upper) return letter.rows;
  }
  return kFont[0].rows;  // a letter the font lacks stays blank
}

// The word as a bitmap of kGlyphRows rows, one space column between letters.
std::vector<std::string> Bitmap(std::string_view word) {
  std::vector<std::string> rows(kGlyphRows);
  for (std::size_t i = 0; i < word.size(); ++i) {
    const Glyph& glyph = GlyphOf(word[i]);
    for (int r = 0; r < kGlyphRows; ++r) {
      if (i > 0) rows[r] += ' ';
      rows[r] += glyph[r];
    }
  }
  return rows;
}

// Cells outside the bitmap count as blank: LargeBanner asks for rows -1 and 5, SmallBanner for row
// 5.
bool Set(const std::vector<std::string>& bitmap, int row, int column) {
  if (row < 0 || row >= static_cast<int>(bitmap.size()) || column < 0) return false;
  const std::string& line = bitmap[row];
  return column < static_cast<int>(line.size()) && line[column] == '#';
}

const char kFull = "█"_cp437[0];
const char kUpper = "▀"_cp437[0];
const char kLower = "▄"_cp437[0];
const char kShade = "░"_cp437[0];

}  // namespace

std::vector<std::string> LargeBanner(std::string_view word) {
  const std::vector<std::string> bitmap = Bitmap(word);
  // For TORVAX, 6 letters of 5 columns and 5 gaps make 35 bitmap columns and 35 * 2 + 1 = 71
  // screen columns, the last for shadow alone.
  const int width = bitmap[0].empty() ? 0 : static_cast<int>(bitmap[0].size()) * 2 + 1;
  // Each bitmap column becomes two screen columns.
  const auto filled = [&](int row, int column) {
    // At c = 0 the shadow test asks for column -1, and -1 / 2 is 0, which would wrongly hit the
    // first bitmap column.
    return column >= 0 && Set(bitmap, row, column / 2);
  };
  std::vector<std::string> rows(kGlyphRows + 1);
  for (int r = 0; r <= kGlyphRows; ++r) {
    for (int c = 0; c < width; ++c) {
      if (filled(r, c)) {
        rows[r] += kFull;
      } else if (filled(r - 1, c - 1)) {
        rows[r] += kShade;
      } else {
        rows[r] += ' ';
      }
    }
    while (!rows[r].empty() && rows[r].back() == ' ') rows[r].pop_back();
  }
  return rows;
}

std::vector<std::string> SmallBanner(std::string_view word) {
  const std::vector<std::string> bitmap = Bitmap(word);
  const int width = static_cast<int>(bitmap[0].size());
  std::vector<std::string> rows(3);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < width; ++c) {
      // The last pair is bitmap rows 4 and 5; row 5 does not exist, so the bottom screen row has
      // upper halves only.
      const bool upper = Set(bitmap, 2 * r, c);
      const bool lower = Set(bitmap, 2 * r + 1, c);
      rows[r] += upper && lower ? kFull : upper ? kUpper : lower ? kLower : ' ';
    }
    while (!rows[r].empty() && rows[r].back() == ' ') rows[r].pop_back();
  }
  return rows;
}

}  // namespace catalog
