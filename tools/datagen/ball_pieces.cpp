// Pieces of the Ball game: the rolling balls, the snake heads, the block and
// the editor's cursor over a block.
#include <algorithm>
#include <cmath>

#include "tools/datagen/pieces.h"
#include "tools/datagen/shading.h"

namespace keltar::datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentre = 12.0;  // the ball's middle lies between pixels 11 and 12
constexpr double kRadius = 10.3;  // leaves two blank rows and columns at each side

// Ramp position 0..3 (black, dark, light, white) of a lit ball point, in
// a few clean zones: a white highlight, the light face and a dark crescent
// away from the light. Halves dither.
double BallTone(const Vec3& n) {
  const double facing = Dot(n, kLight);
  const Vec3 half = Normalize({kLight.x, kLight.y, kLight.z + 1.0});
  const double gleam = std::pow(std::max(0.0, Dot(n, half)), 30.0);
  if (gleam > 0.62) return 3.0;
  if (gleam > 0.36) return 2.5;
  if (facing > 0.22) return 2.0;
  if (facing > 0.06) return 1.5;
  return 1.0;
}

// Draws a ball of hue h into c; marks() tells whether a surface point
// carries one of the rolling marks, which show one shade darker.
template <typename Marks>
void DrawBall(Canvas& c, const Hue& h, Marks marks) {
  const Ramp ramp{0, h.dark, h.light, 15};
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      Vec3 n;
      if (!SphereNormal(x + 0.5, y + 0.5, kCentre, kCentre, kRadius, n)) continue;
      double p = BallTone(n);
      if (marks(n)) p = p >= 2.0 ? 1.0 : 0.0;
      c.Set(x, y, Banded(ramp, p / 3.0, x, y, 0.01));
    }
  }
  c.Set(12, 12, h.light);
}

}  // namespace

int BallCentreColour(int k) {
  return BallHue(k).light;
}

Canvas BallBall(int k, int frame) {
  Canvas c(24, 24);
  // Two marks opposite each other on the ball's face turn by 30 degrees from
  // frame to frame, so six frames make half a turn and the cycle closes.
  const double turn = (frame - 1) * kPi / 6.0 + kPi / 5.0;
  const double ring = 0.58;
  const Vec3 a{ring * std::cos(turn), ring * std::sin(turn), std::sqrt(1 - ring * ring)};
  const Vec3 b{-a.x, -a.y, a.z};
  const double size = std::cos(0.28);
  DrawBall(c, BallHue(k), [&](const Vec3& n) { return Dot(n, a) > size || Dot(n, b) > size; });
  return c;
}

Canvas BallHead(int k, int direction) {
  Canvas c(24, 24);
  const Hue h = BallHue(k);
  DrawBall(c, h, [](const Vec3&) { return false; });
  const Step d = StepOf(direction);
  const double ex = kCentre + 4.2 * d.dx, ey = kCentre + 4.2 * d.dy;
  const double sx = -d.dy, sy = d.dx;  // across the direction of travel
  for (int side = -1; side <= 1; side += 2) {
    const double cx = ex + 3.6 * side * sx, cy = ey + 3.6 * side * sy;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r < 2.7) c.Set(x, y, 15);
        const double px = dx - 1.1 * d.dx, py = dy - 1.1 * d.dy;
        if (std::sqrt(px * px + py * py) < 1.35) c.Set(x, y, 0);
      }
    }
  }
  c.Set(12, 12, h.light);
  return c;
}

Canvas BallBlock() {
  Canvas c(24, 24);
  DrawStone(c, 0, 0, 24, 3, 11);
  c.Set(12, 12, 7);
  c.Set(4, 4, 7);
  return c;
}

Canvas BallBlockCursor() {
  Canvas c = BallBlock();
  // Red corner brackets on the bevel; the face keeps its grey.
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 24; ++j) {
      const int d = std::min({i, j, 23 - i, 23 - j});
      const bool corner = (i < 8 || i > 15) && (j < 8 || j > 15);
      if (d < 2 && corner) c.Set(i, j, d == 0 ? 4 : 12);
    }
  }
  for (int i = 9; i <= 14; ++i) {
    c.Set(i, 12, 12);
    c.Set(12, i, 12);
  }
  c.Set(12, 12, 7);
  c.Set(4, 4, 7);
  return c;
}

}  // namespace keltar::datagen
