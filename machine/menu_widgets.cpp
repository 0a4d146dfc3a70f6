/*
 * Draws menu frames, shadowed text and the highlighted bar, and drifts a palette colour, copying
 * tiles and saved screen areas through the display's store. The bar keeps one saved area at a
 * time, so a move restores the old row before it saves and paints the new one. The drift changes
 * entry 4, the colour the bar is filled with.
 */
#include "machine/menu_widgets.h"

#include <array>

namespace keltar {

namespace {
// Frame tiles in the store.
constexpr int kTopLeftX = 400, kTopY = 780;
constexpr int kMiddleY = 788, kBottomY = 796;
}  // namespace

void DrawFrame(Display& d, int x, int y, int w, int h) {
  auto tile = [&](int tx, int ty, int px, int py) { d.CopyBlock(tx, ty, px, py, 1, 8); };
  tile(kTopLeftX, kTopY, x, y);
  tile(kTopLeftX + 16, kTopY, x + 8 * w, y);
  tile(kTopLeftX, kBottomY, x, y + 8 * h);
  tile(kTopLeftX + 16, kBottomY, x + 8 * w, y + 8 * h);
  // With h = 3 the side tiles land at y + 8 and y + 16, between the corners at y and y + 24; h = 1
  // needs none.
  for (int r = y + 8; r <= y + 8 * h - 8; r += 8) {
    tile(kTopLeftX, kMiddleY, x, r);
    tile(kTopLeftX + 16, kMiddleY, x + 8 * w, r);
  }
  for (int c = x + 8; c <= x + 8 * w - 8; c += 8) {
    tile(kTopLeftX + 8, kTopY, c, y);
    tile(kTopLeftX + 8, kBottomY, c, y + 8 * h);
  }
}

void IdleTwinkle(Machine& m) {
  static constexpr std::array<Rgb6, 7> kTargets = {
      {{0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {63, 42, 21}}};
  Twinkle& t = m.twinkle;
  t.TwinkleTick += 1;
  if (t.TwinkleTick < m.TempoFactor) return;
  t.TwinkleTick = 0;
  if (t.TwinkleState == 0) {
    t.TwinkleTarget = m.rnd.Whole(6);
    t.TwinkleState = 1;
  } else if (t.TwinkleState == 2) {
    t.TwinkleHold += 1;
    // The rest counts ticks of TempoFactor calls each: a TempoFactor of 5 gives 15 ticks, or 75
    // calls.
    if (t.TwinkleHold >= 3 * m.TempoFactor) {
      t.TwinkleHold = 0;
      t.TwinkleState = 0;
    }
    return;
  }
  const Rgb6 target = kTargets[std::size_t(t.TwinkleTarget)];
  Rgb6 c = m.display.GetPaletteEntry(4);
  auto step = [](std::uint8_t& v, std::uint8_t goal) {
    if (v < goal) ++v;
    if (v > goal) --v;
  };
  step(c.r, target.r);
  step(c.g, target.g);
  step(c.b, target.b);
  m.display.SetPaletteEntry(4, c.r, c.g, c.b);
  if (c == target) t.TwinkleState = 2;
}

void DrawShadowedText(Display& d, int row, int column, std::string_view text, int colour) {
  // The shadow goes first so that the coloured text covers it where they overlap.
  d.DrawText(row + 2, column, text, 0);
  d.DrawText(row + 1, column, text, 0);
  d.DrawText(row, column, text, colour);
}

void MenuBar::SaveAt(Display& d, int row) {
  const auto& l = layout_;
  d.CopyBlock(l.x, row + l.save_dy, l.store_x, l.store_y, l.save_width, l.save_height);
  row_ = row;
}

void MenuBar::MoveTo(Display& d, int row, std::string_view text) {
  const auto& l = layout_;
  // A row_ of -1 means nothing is saved yet. Restoring must precede SaveAt, which overwrites the
  // store and would otherwise also save parts of the old bar.
  if (row_ >= 0)
    d.CopyBlock(l.store_x, l.store_y, l.x, row_ + l.save_dy, l.save_width, l.save_height);
  SaveAt(d, row);
  d.FillBox(l.x, row + l.fill_dy1, l.fill_x2, row + l.fill_dy2, 4);
  DrawShadowedText(d, row, l.text_column, text);
}

}  // namespace keltar
