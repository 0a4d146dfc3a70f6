#pragma once
// The small pieces every menu is built from: the tile frame, the palette
// drift of waiting menus, shadowed text and the highlighted bar.
#include <string_view>

#include "machine/machine.h"

namespace keltar {

// A frame of the eight 8 x 8 tiles in the store (400..416, 780..796) whose
// outer size is (8w + 8) x (8h + 8) pixels; the inside is not touched.
void DrawFrame(Display& display, int x, int y, int w, int h);

// One step of the palette drift: every TempoFactor calls palette entry 4
// moves one step per component towards a random colour, then rests for three
// times as long.
void IdleTwinkle(Machine& m);

// Text (white unless told) with a two-pixel black shadow below it.
void DrawShadowedText(Display& display, int row, int column, std::string_view text,
                      int colour = 15);

// The highlighted bar of a menu: the screen under it is saved in the store,
// it is filled in colour 4 and the entry's text is drawn on it shadowed.
struct MenuBarLayout {
  int x;            // left edge of the bar and of the saved area
  int save_width;   // byte columns saved
  int save_height;  // rows saved
  int save_dy;      // first saved row relative to the entry row
  int fill_x2;      // right edge of the fill
  int fill_dy1;     // fill rows relative to the entry row
  int fill_dy2;
  int store_x, store_y;  // where the saved area lives
  int text_column;
};

class MenuBar {
 public:
  explicit MenuBar(const MenuBarLayout& layout) : layout_(layout) {}
  // Saves the screen under the bar at this entry row without drawing it.
  void SaveAt(Display& display, int row);
  // Puts the saved area back at the old row, saves at the new one and draws.
  void MoveTo(Display& display, int row, std::string_view text);

 private:
  MenuBarLayout layout_;
  int row_ = -1;
};

}  // namespace keltar
