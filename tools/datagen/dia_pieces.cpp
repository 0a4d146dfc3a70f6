// The Dia balls: round-cut gems seen from above, each facet flat-shaded.
#include <algorithm>
#include <cmath>

#include "tools/datagen/pieces.h"
#include "tools/datagen/shading.h"

namespace keltar::datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Dia colours 1..6 and the shade each shows at its centre.
constexpr int kDiaHue[6] = {1, 2, 3, 4, 5, 6};  // red, green, blue, violet, orange, cyan

void DrawGem(Canvas& c, int k) {
  const Hue h = BallHue(kDiaHue[k - 1]);
  const Ramp ramp{0, h.dark, h.light, 15};
  constexpr double cx = 12.0, cy = 12.0, radius = 11.0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double r = std::sqrt(dx * dx + dy * dy) / radius;
      if (r >= 1.0) continue;
      double angle = std::atan2(dy, dx);
      if (angle < 0) angle += 2 * kPi;
      // The octagonal table in the middle.
      const double sector = kPi / 4;
      const double within = std::fmod(angle + sector / 2, sector) - sector / 2;
      const double table = 0.42 * std::cos(kPi / 8) / std::cos(std::fmod(angle, sector) - kPi / 8);
      double tilt = 0, azimuth = 0;
      if (r < table) {
        tilt = 0;
      } else if (r < 0.8) {
        // Eight star facets, each split in two along its ridge.
        const int s = int(std::floor((angle + sector / 2) / sector)) % 8;
        azimuth = s * sector + (within > 0 ? 0.22 : -0.22);
        tilt = 0.55;
      } else {
        // Sixteen girdle facets round the rim.
        const double g = kPi / 8;
        const int s = int(std::floor(angle / g));
        azimuth = (s + 0.5) * g;
        tilt = 1.0;
      }
      const Vec3 n = Normalize(
          {std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth), std::cos(tilt)});
      const double facing = Dot(n, kLight);
      double p = 2.0 + 1.7 * (facing - 0.55);
      // A flash of light from the gem's depth on the facets that catch it.
      const double sparkle = Noise(std::cos(azimuth) * 3 + k, std::sin(azimuth) * 3, 91);
      if (tilt > 0 && sparkle > 0.45) p += 0.9;
      if (r > 0.93) p -= 0.7;  // the darker girdle line
      int colour = Banded(ramp, p / 3.0, x, y, 0.35);
      c.Set(x, y, colour);
    }
  }
  // A star of light on the upper left of the table.
  const int sx = 9, sy = 8;
  for (int i = -2; i <= 2; ++i) {
    c.Set(sx + i, sy, 15);
    c.Set(sx, sy + i, 15);
  }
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
