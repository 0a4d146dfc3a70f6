// The Dia balls: round-cut gems seen from above, each facet flat-shaded.
#include <algorithm>
#include <cmath>

#include "tools/datagen/pieces.h"
#include "tools/datagen/shading.h"

namespace keltar::datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
void DrawGem(Canvas& c, int k) {
  const Hue h = BallHue(k);
  constexpr double cx = 12.0, cy = 12.0, radius = 11.0;
  const double sector = kPi / 4;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double r = std::sqrt(dx * dx + dy * dy) / radius;
      if (r >= 1.0) continue;
      double angle = std::atan2(dy, dx);
      if (angle < 0) angle += 2 * kPi;
      // The octagonal table in the middle, eight star facets split along
      // their ridges round it, and sixteen girdle facets at the rim.
      const double table = 0.4 * std::cos(kPi / 8) / std::cos(std::fmod(angle, sector) - kPi / 8);
      double tilt = 0, azimuth = 0;
      int region = 0;
      if (r < table) {
        region = 0;
      } else if (r < 0.74) {
        const double s = std::floor(angle / sector);
        const double within = angle - s * sector;
        azimuth = (s + 0.5) * sector + (within > sector / 2 ? 0.35 : -0.35);
        tilt = 0.6;
        region = 1;
      } else {
        const double g = kPi / 8;
        azimuth = (std::floor(angle / g) + 0.5) * g;
        tilt = 1.05;
        region = 2;
      }
      const Vec3 n = Normalize(
          {std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth), std::cos(tilt)});
      const double facing = Dot(n, kLight);
      int colour = h.light;
      if (region > 0) {
        if (facing > 0.78) {
          colour = 15;
        } else if (facing > 0.5) {
          colour = h.light;
        } else if (facing > 0.3) {
          colour = DitherThreshold(x, y) < 0.5 ? h.light : h.dark;
        } else {
          colour = h.dark;
        }
      }
      if (region == 0 && dx + dy < -6.0) colour = DitherThreshold(x, y) < 0.5 ? 15 : h.light;
      if (r > 0.95 && colour == 15) colour = h.light;
      c.Set(x, y, colour);
    }
  }
  // A glint on the table.
  c.Set(9, 9, 15);
  c.Set(8, 9, 15);
  c.Set(9, 8, 15);
  c.Set(12, 12, h.light);
}

}  // namespace

Canvas DiaBall(int k) {
  Canvas c(24, 24);
  DrawGem(c, k);
  c.Set(12, 0, 0);
  return c;
}

Canvas DiaTaskBall(int k) {
  // On the panel grey with a soft shadow to the lower right.
  Canvas c(24, 24, 8);
  const Canvas gem = DiaBall(k);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int sx = x - 2, sy = y - 2;
      if (sx >= 0 && sy >= 0 && gem.Get(sx, sy) != 0 && DitherThreshold(x, y) < 0.75)
        c.Set(x, y, 0);
    }
  }
  c.Paste(gem, 0, 0, 0);
  return c;
}

}  // namespace keltar::datagen
