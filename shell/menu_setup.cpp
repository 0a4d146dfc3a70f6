#include "shell/menu_setup.h"

#include <array>

#include "display/large_letters.h"
#include "services/texts.h"

namespace keltar {

namespace {
struct StoreCopy {
  int from_x, from_y, to_x, to_y, width, height;  // pixels
};
// Pieces of the first picture that the menus need, in the order they are
// copied. The letter sheet comes third, before the rolling-ball frames; it
// is put into the store and kept apart by StoreLetterSheet.
constexpr std::array<StoreCopy, 10> kStoreSetup = {{
    {320, 0, 0, 650, 320, 48},     // explosion frames and board-frame pieces
    {8, 0, 8, 500, 320, 148},      // Ball sprites
    {320, 24, 320, 780, 320, 24},  // frame tiles and other pieces
    {56, 48, 0, 740, 24, 24},      // rolling-ball frames 1..6 of the tempo screen
    {56, 72, 24, 740, 24, 24},
    {56, 96, 48, 740, 24, 24},
    {56, 120, 72, 740, 24, 24},
    {200, 96, 96, 740, 24, 24},
    {200, 120, 120, 740, 24, 24},
    {56, 48, 144, 740, 24, 24},  // the demo ball as shown, first frame 1
}};
constexpr std::size_t kLetterSheetPlace = 2;
}  // namespace

std::string CreditLine(Language language) {
  return std::string(TextsFor(language).credit_line);
}

void MainMenuSetup(Machine& m, const std::string& credit) {
  m.files.OpenDataFile(1, m.display);
  for (std::size_t i = 0; i < kStoreSetup.size(); ++i) {
    if (i == kLetterSheetPlace) StoreLetterSheet(m.display);
    const StoreCopy& c = kStoreSetup[i];
    m.display.CopyBlock(c.from_x, c.from_y, c.to_x, c.to_y, c.width / 8, c.height);
  }
  m.files.OpenDataFile(2, m.display);
  m.display.DrawText(462, 3, credit, 4);
}

}  // namespace keltar
