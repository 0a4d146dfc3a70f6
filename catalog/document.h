// The catalog document: up to 700 lines of 79 CP437 characters, each character
// with its own foreground and background colour, and an index of the lines at
// which the catalog's regions begin.
//
// The document is assembled line by line: SetLine and SetColours prepare the
// current line, MarkRegion flags it as the start of a region, and AppendLine
// commits it. The current text survives a commit, so committing twice repeats
// a line; the current colours go back to light grey on black after each commit.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace catalog {

inline constexpr int kLineWidth = 79;
inline constexpr int kMaxLines = 700;
inline constexpr int kMaxRegions = 30;
inline constexpr std::uint8_t kDefaultForeground = 7;  // light grey
inline constexpr std::uint8_t kDefaultBackground = 0;  // black

struct CatalogLine {
  std::array<std::uint8_t, kLineWidth> text;        // CP437 codes
  std::array<std::uint8_t, kLineWidth> foreground;  // 0..15
  std::array<std::uint8_t, kLineWidth> background;  // 0..7

  static CatalogLine Blank();
};

class Document {
 public:
  Document();

  // Building. Columns are counted from 1.
  void SetLine(std::string_view cp437_text);  // cut to 79 characters
  void SetColours(int first_column, int last_column, int colour);
  void MarkRegion();
  void AppendLine();

  int LineCount() const { return line_count_; }
  // Line n (from 1). Lines that were never committed, and numbers outside the
  // document, read as blank light-grey lines.
  const CatalogLine& Line(int n) const;
  // The 79 characters of line n as CP437 text.
  std::string_view Text(int n) const;

  int RegionCount() const { return region_count_; }
  int RegionStart(int region) const;  // region from 1; 0 when there is none

  // How many SetLine texts were longer than a line and lost their tail.
  int ClippedTexts() const { return clipped_texts_; }

 private:
  std::array<CatalogLine, kMaxLines> lines_;
  int line_count_ = 0;
  std::array<int, kMaxRegions> region_starts_{};
  int region_count_ = 0;

  // Building state.
  std::array<std::uint8_t, kLineWidth> current_text_;
  std::array<std::uint8_t, kLineWidth> current_foreground_;
  bool region_mark_ = false;
  int clipped_texts_ = 0;
};

}  // namespace catalog
