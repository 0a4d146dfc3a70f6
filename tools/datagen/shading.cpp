#include "tools/datagen/shading.h"

#include <algorithm>

namespace keltar::datagen {

bool SphereNormal(double px, double py, double cx, double cy, double r, Vec3& n) {
  const double x = (px - cx) / r, y = (py - cy) / r;
  const double q = x * x + y * y;
  if (q >= 1.0) return false;
  n = {x, y, std::sqrt(1.0 - q)};
  return true;
}

double Lit(const Vec3& n, double ambient, double shine, double gloss) {
  const double diffuse = std::max(0.0, Dot(n, kLight));
  const Vec3 half = Normalize({kLight.x, kLight.y, kLight.z + 1.0});
  const double spec = std::pow(std::max(0.0, Dot(n, half)), shine);
  return ambient + (1.0 - ambient) * diffuse * 0.85 + gloss * spec;
}

int Banded(const Ramp& ramp, double v, int x, int y, double step) {
  const int n = int(ramp.colours.size());
  const double pos = std::clamp(v, 0.0, 1.0) * (n - 1);
  const int lo = std::min(int(pos), n - 2);
  const double frac = pos - lo;
  const double sharp = std::clamp((frac - 0.5) / std::max(step, 1e-6) + 0.5, 0.0, 1.0);
  return sharp > DitherThreshold(x, y) ? ramp.colours[lo + 1] : ramp.colours[lo];
}

Step StepOf(int direction) {
  switch (direction) {
    case 2:
      return {0, 1};
    case 4:
      return {-1, 0};
    case 6:
      return {1, 0};
    default:
      return {0, -1};
  }
}

int Opposite(int direction) {
  return 10 - direction;
}

}  // namespace keltar::datagen

namespace keltar::datagen {

void DrawStone(Canvas& c, int ox, int oy, int s, int bevel, std::uint32_t seed) {
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const int d = std::min({x, y, s - 1 - x, s - 1 - y});
      const bool upper_left = x + y < s - 1;
      int colour = 7;
      if (x == s - 1 || y == s - 1) {
        colour = 0;
      } else if (d < bevel) {
        const bool lit = upper_left && (d == x || d == y);
        if (lit) {
          colour = d == 0 ? 15 : (DitherThreshold(x, y) < 0.5 ? 15 : 7);
        } else {
          colour = d == 0 ? 8 : (DitherThreshold(x, y) < 0.6 ? 8 : 7);
        }
      } else {
        const double n = Noise(x * 0.45, y * 0.45, seed) + 0.5 * Noise(x * 1.1, y * 1.1, seed + 7);
        if (n > 0.55) {
          colour = 8;
        } else if (n < -0.75) {
          colour = 15;
        }
      }
      c.Set(ox + x, oy + y, colour);
    }
  }
}

}  // namespace keltar::datagen
