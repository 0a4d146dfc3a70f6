#pragma once
// The German rule texts of the three instruction pages, in code page 437,
// one literal per line (blanks at the ends belong to the text).
#include <span>
#include <string_view>

namespace keltar {

struct InstructionPage {
  std::string_view title;
  int title_box_right;    // right edge of the title box
  int title_frame_width;  // in units of 8 pixels
  std::span<const std::string_view> first;
  std::span<const std::string_view> second;  // empty when the page has one screen
};

// Page 1 Ball, 2 Cobra, 3 Dia; nothing for other numbers.
const InstructionPage* FindInstructionPage(int page);

}  // namespace keltar
