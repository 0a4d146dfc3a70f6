#include "dia/well.h"

#include <array>
#include <string_view>

#include "dia/layout.h"
#include "display/large_letters.h"
#include "machine/menu_widgets.h"

namespace keltar::dia {

namespace {
constexpr int kFirstPicture = 1;

// The key legend, line by line from (328, 330) down; l, r, u and o are the
// arrow shapes of the large letters.
constexpr std::array<std::string_view, 6> kLegend = {
    "-S-    SOUND",      "-P-    PAUSE", "RETURN QUICK",
    "l r    LEFT RIGHT", "u o    TURN",  "ESC    END",
};

void PrepareTiles(Machine& m) {
  Display& d = m.display;
  m.files.OpenDataFile(kFirstPicture, d);
  d.CopyBlock(kBallStripX, kBallStripY, kBallStoreX, kBallStoreY, kBallStripBytes, kBallStripLines);
  // The picture's empty cell there is cleared once more, 24 x 32 pixels.
  d.FillBox(kEmptyStoreX, kEmptyStoreY, kEmptyStoreX + kCell - 1, kEmptyStoreY + 31, 0);
  d.CopyBlock(kFrameStripX, kFrameStripY, 0, kFrameStoreY, kFrameStripBytes, kFrameStripLines);
  StoreLetterSheet(d);
  d.ClearScreen();
}
}  // namespace

void BuildDiaScreen(Machine& m, DiaMode mode) {
  Display& d = m.display;
  d.BlackPalette();
  PrepareTiles(m);
  d.FillBox(kWellFrameX, 0, kPanelLeft - 1, kScreenHeight - 1, 0);
  DrawFrame(d, kWellFrameX, kWellFrameY, kWellFrameW, kWellFrameH);
  d.FillBox(kPanelLeft, 0, 639, kPanelBottom, kPanelColour);
  DrawFrame(d, kPointsBoxX, 0, kPointsBoxW, kPointsBoxH);
  DrawLabel(d, "POINTS", kPointsTitleX, kPointsTitleY);
  DrawFrame(d, kModeBoxX, 0, kModeBoxW, kModeBoxH);
  DrawFrame(d, kKeyBoxX, kKeyBoxY, kKeyBoxW, kKeyBoxH);
  for (std::size_t i = 0; i < kLegend.size(); ++i)
    DrawLabel(d, kLegend[i], kLegendX, kLegendY + kLegendSpacing * int(i));
  const bool arcade = mode == DiaMode::kArcade;
  DrawLabel(d, arcade ? "ARCADE" : "MAMMUT", kModeNameX, kModeNameY);
  DrawLabel(d, "ROUND  1", kRoundX, kRoundY);
  if (arcade) DrawLabel(d, "LECTION", kLectionX, kLectionY);
}

}  // namespace keltar::dia
