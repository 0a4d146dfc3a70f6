#include "screen.h"

#include <array>
#include <cstdint>

#include "display/large_letters.h"
#include "services/dialog_box.h"

namespace keltar::soak {

namespace {

constexpr int kBarColour = 4;

// The main menu's bar at the left end of entry e (1..5).
int MainMenuEntry(const Display& d) {
  for (int e = 1; e <= 5; ++e)
    if (d.ReadPixel(128, 178 + 18 * (e - 1) + 7) == kBarColour) return e;
  return 0;
}

// The submenus: the row of entry 1 and the number of entries.
struct SubmenuLayout {
  int first_row, entries;
};
constexpr std::array<SubmenuLayout, 4> kSubmenus = {{{0, 0}, {208, 7}, {226, 6}, {244, 5}}};

int SubmenuEntry(const Display& d, int game) {
  const SubmenuLayout& s = kSubmenus[std::size_t(game)];
  for (int e = 1; e <= s.entries; ++e) {
    const int y = s.first_row + 18 * (e - 1) + 7;
    if (d.ReadPixel(264, y) == kBarColour && d.ReadPixel(407, y) == kBarColour) return e;
  }
  return 0;
}

// The titles of the dialog boxes where a settled box shows them.
struct DialogTitle {
  int kind;
  const char* text;
  int x;
};
constexpr int kDialogTitleY = 75;
constexpr std::array<DialogTitle, 6> kDialogTitles = {{
    {dialog::kBreak, "BREAK", 204},
    {dialog::kTrainer, "TRAINER", 188},
    {dialog::kEditor, "EDITOR", 204},
    {dialog::kFindRound, "FIND ROUND NR.", 148},
    {dialog::kCongratulate, "CONGRATULATIONS", 128},
    {dialog::kDiskError, "DISK", 112},
}};

// Side-panel captions that only the game, or only the editor, shows.
struct Caption {
  int game;
  Screen screen;
  const char* text;
  int x, y;
};
constexpr std::array<Caption, 5> kCaptions = {{
    {1, Screen::kGame, "SNAKES", 528, 178},
    {1, Screen::kEditor, "F2 PLAY", 520, 188},
    {2, Screen::kGame, "LENGHT", 528, 178},
    {2, Screen::kEditor, "EDITOR", 528, 30},
    {3, Screen::kGame, "POINTS", 328, 16},
}};

}  // namespace

bool ShowsLabel(const Machine& m, int x, int y, std::string_view text) {
  const Display& d = m.display;
  x &= ~7;  // letters go to whole byte columns
  for (char ch : text) {
    if (const auto cell = FindLabelCell(ch)) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          const int want = d.letter_sheet.kept
                               ? d.letter_sheet.pixels[std::size_t(
                                     (cell->y - 762 + j) * KeptLetterSheet::kWidth + cell->x + i)]
                               : d.ReadPixel(cell->x + i, cell->y + j);
          if (d.ReadPixel(x + i, y + j) != want) return false;
        }
    }
    x += 16;
  }
  return true;
}

Seen LookAt(const Machine& m, int submenu_game) {
  const Display& d = m.display;
  for (const DialogTitle& t : kDialogTitles)
    if (ShowsLabel(m, t.x, kDialogTitleY, t.text))
      return {Screen::kDialog, submenu_game, 0, t.kind};
  if (submenu_game == 0) {
    if (const int e = MainMenuEntry(d)) return {Screen::kMainMenu, 0, e, 0};
    return {};
  }
  for (const Caption& c : kCaptions) {
    if (c.game == submenu_game && ShowsLabel(m, c.x, c.y, c.text)) {
      // The pause switch of Dia says what P does next: OFF while paused.
      const bool paused = c.game == 3 && ShowsLabel(m, 536, 350, "OFF");
      return {c.screen, c.game, 0, 0, paused};
    }
  }
  if (submenu_game != 3 && d.ReadPixel(400, 318) == kBarColour &&
      d.ReadPixel(527, 318) == kBarColour)
    return {Screen::kRoundChooser, submenu_game, 0, 0};
  if (const int e = SubmenuEntry(d, submenu_game)) return {Screen::kSubmenu, submenu_game, e, 0};
  return {Screen::kOther, submenu_game, 0, 0};
}

bool ShowsFailureReport(const std::uint8_t* pixels, const Font& font) {
  // Cell 0 holds the blank before the error number, cell 1 its first digit.
  auto cell_is = [&](int cell, unsigned char ch) {
    for (int row = 0; row < 16; ++row)
      for (int bit = 0; bit < 8; ++bit) {
        const bool set = (font.glyphs[ch][std::size_t(row)] >> (7 - bit)) & 1;
        if (pixels[row * Display::kWidth + cell * 8 + bit] != (set ? 15 : 0)) return false;
      }
    return true;
  };
  if (!cell_is(0, ' ')) return false;
  for (unsigned char digit = '0'; digit <= '9'; ++digit)
    if (cell_is(1, digit)) return true;
  return false;
}

}  // namespace keltar::soak
