#include "services/instructions.h"

#include "machine/menu_widgets.h"
#include "services/texts.h"

namespace keltar {

namespace {
// The panel covers x 260..579, y 220..459 (40 byte columns by 240 lines,
// counted from the byte column of x 260); the screen there is kept in the
// store at (320, 500).
constexpr int kPanelX = 260, kPanelY = 220;
constexpr int kSaveX = 320, kSaveY = 500;
constexpr int kSaveBytes = 40, kSaveLines = 240;
// The text area inside the frame, which the second screen wipes.
constexpr int kInnerX = 268, kInnerY = 252, kInnerBytes = 38, kInnerLines = 200;

constexpr int kTextColumn = 35, kFirstTextRow = 258, kLineSpacing = 16;

// Each page's title, the program's own name in every language, and its box.
struct PageTitle {
  std::string_view title;
  int title_box_right;    // right edge of the title box
  int title_frame_width;  // in units of 8 pixels
};
constexpr PageTitle kTitles[] = {
    {"INSTRUCTION KELTAR-BALL", 483, 26},
    {"INSTRUCTION KELTAR-COBRA", 491, 27},
    {"INSTRUCTION KELTAR-DIA", 475, 25},
};

void SavePanel(Display& d) {
  d.CopyBlock(kPanelX, kPanelY, kSaveX, kSaveY, kSaveBytes, kSaveLines);
}
void RestorePanel(Display& d) {
  d.CopyBlock(kSaveX, kSaveY, kPanelX, kPanelY, kSaveBytes, kSaveLines);
}

void DrawLines(Display& d, std::span<const std::string_view> lines) {
  int row = kFirstTextRow;
  for (std::string_view line : lines) {
    DrawShadowedText(d, row, kTextColumn, line);
    row += kLineSpacing;
  }
}

void DrawFirstScreen(Display& d, const PageTitle& title, const InstructionPage& page) {
  for (int y = 229; y <= 451; y += 2) d.DrawLine(260, y, 570, y, 7);
  DrawFrame(d, 260, 228, 39, 28);
  d.FillBox(276, 228, title.title_box_right, 243, 8);
  DrawFrame(d, 276, 220, title.title_frame_width, 3);
  DrawShadowedText(d, 228, 37, title.title);
  DrawLines(d, page.first);
}

void DrawSecondScreen(Display& d, const InstructionPage& page) {
  d.CopyBlock(kSaveX + (kInnerX - kPanelX), kSaveY + (kInnerY - kPanelY), kInnerX, kInnerY,
              kInnerBytes, kInnerLines);
  for (int y = 253; y <= 449; y += 2) d.DrawLine(264, y, 567, y, 7);
  DrawLines(d, page.second);
}

// Polls with the palette drift until a key comes and returns its code.
int WaitForKey(Machine& m) {
  while (true) {
    const Keystroke key = m.PollKey();
    IdleTwinkle(m);
    if (key.count != 0) return key.code;
  }
}
}  // namespace

void ShowInstructions(Machine& m, int page_number) {
  Display& d = m.display;
  m.FlushKeys();
  SavePanel(d);
  const InstructionPage* page = FindInstructionPage(TextsFor(m.settings.language), page_number);
  if (page == nullptr) return;
  DrawFirstScreen(d, kTitles[page_number - 1], *page);
  if (!page->second.empty()) {
    if (WaitForKey(m) == 27) {
      RestorePanel(d);
      return;
    }
    DrawSecondScreen(d, *page);
  }
  m.FlushKeys();
  WaitForKey(m);
  RestorePanel(d);
}

}  // namespace keltar
