/*
 * Keeps lines and region starts in fixed arrays; what exceeds them is dropped without an error.
 * Line and region numbers count from 1 and map to index n - 1. Pending text and colours stay apart
 * until AppendLine copies them, so later edits leave committed lines unchanged.
 */
#include "document.h"

#include <algorithm>

namespace catalog {

CatalogLine CatalogLine::Blank() {
  CatalogLine line;
  line.text.fill(' ');
  line.foreground.fill(kDefaultForeground);
  line.background.fill(kDefaultBackground);
  return line;
}

Document::Document() {
  lines_.fill(CatalogLine::Blank());
  current_text_.fill(' ');
  current_foreground_.fill(kDefaultForeground);
}

void Document::SetLine(std::string_view cp437_text) {
  if (cp437_text.size() > static_cast<std::size_t>(kLineWidth)) {
    ++clipped_texts_;
    cp437_text = cp437_text.substr(0, kLineWidth);
  }
  // Blanks first, so a shorter text leaves no tail of the previous one.
  current_text_.fill(' ');
  std::copy(cp437_text.begin(), cp437_text.end(), current_text_.begin());
}

void Document::SetColours(int first_column, int last_column, int colour) {
  if (colour < 0 || colour > 15) return;
  // Columns 70 to 90 become 70 to 79; a reversed range colours nothing.
  first_column = std::max(first_column, 1);
  last_column = std::min(last_column, kLineWidth);
  for (int column = first_column; column <= last_column; ++column) {
    current_foreground_[column - 1] = static_cast<std::uint8_t>(colour);
  }
}

void Document::MarkRegion() {
  region_mark_ = true;
}

void Document::AppendLine() {
  // A full document takes no more lines; the built-in catalog stays far below
  // the limit, and a line beyond it must not write past the store.
  if (line_count_ < kMaxLines) {
    const int n = ++line_count_;
    CatalogLine& line = lines_[n - 1];
    line.text = current_text_;
    line.foreground = current_foreground_;
    line.background.fill(kDefaultBackground);
    if (region_mark_ && region_count_ < kMaxRegions) region_starts_[region_count_++] = n;
  }
  // Also reset when the line was refused, so no mark carries over.
  current_foreground_.fill(kDefaultForeground);
  region_mark_ = false;
}

const CatalogLine& Document::Line(int n) const {
  static const CatalogLine kBlank = CatalogLine::Blank();
  // Uncommitted lines within the store pass, as the constructor blanked them.
  if (n < 1 || n > kMaxLines) return kBlank;
  return lines_[n - 1];
}

std::string_view Document::Text(int n) const {
  const CatalogLine& line = Line(n);
  // The view borrows the line's storage, so it must not outlive the document.
  return {reinterpret_cast<const char*>(line.text.data()), line.text.size()};
}

int Document::RegionStart(int region) const {
  if (region < 1 || region > region_count_) return 0;
  return region_starts_[region - 1];
}

}  // namespace catalog
