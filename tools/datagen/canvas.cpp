/*
 * Fills, copies and draws lines on an indexed canvas, and turns brightness or coordinates into
 * colours and repeatable noise. Drawing goes through Set, which drops pixels outside the canvas,
 * while Get reads unchecked. Ramp::Tone dithers with DitherThreshold and Noise blends Hash01
 * values, all without stored state.
 */
#include "tools/datagen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace keltar::datagen {

void Canvas::FillRect(int x, int y, int w, int h, int colour) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) Set(i, j, colour);
  }
}

void Canvas::Paste(const Canvas& piece, int x, int y, int transparent) {
  for (int j = 0; j < piece.height(); ++j) {
    for (int i = 0; i < piece.width(); ++i) {
      const int c = piece.Get(i, j);
      if (c != transparent) Set(x + i, y + j, c);
    }
  }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // Get checks no bounds, so this test must come first; pixels beyond the source keep colour
      // 0.
      if (Inside(x + i, y + j)) out.Set(i, j, Get(x + i, y + j));
    }
  }
  return out;
}

void Canvas::Line(int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx - dy;
  for (;;) {
    Set(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    // Both tests use the e2 taken before either step, so one pass can move diagonally.
    if (e2 > -dy) err -= dy, x1 += sx;
    if (e2 < dx) err += dx, y1 += sy;
  }
}

double DitherThreshold(int x, int y) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

int Ramp::Tone(double v, int x, int y) const {
  const int n = int(colours.size());
  if (n == 1) return colours[0];
  const double pos = std::clamp(v, 0.0, 1.0) * (n - 1);
  // The cap keeps lo + 1 valid at v = 1: four colours give pos 3, lo 2, frac 1, hence the last
  // entry.
  const int lo = std::min(int(pos), n - 2);
  const double frac = pos - lo;
  return frac > DitherThreshold(x, y) ? colours[lo + 1] : colours[lo];
}

double Hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h =
      std::uint32_t(x) * 0x27d4eb2du ^ std::uint32_t(y) * 0x165667b1u ^ seed * 0x9e3779b9u;
  h ^= h >> 15;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0x1000000);
}

double Noise(double x, double y, std::uint32_t seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // These weights flatten out at 0 and 1, so neighbouring lattice cells join without a crease.
  const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  const double v = a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
  return v * 2 - 1;
}

Hue BallHue(int k) {
  static constexpr Hue kHues[6] = {{4, 12}, {2, 10}, {1, 9}, {5, 13}, {6, 14}, {3, 11}};
  // k counts from 1 and wraps, so 7 gives the first hue again; it must not be below 1.
  return kHues[(k - 1) % 6];
}

}  // namespace keltar::datagen
