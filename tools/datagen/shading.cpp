/*
 * Turns surface shape and brightness into palette colours for drawn pieces. A caller takes a
 * normal from SphereNormal, weighs it against a light direction and passes the brightness to
 * Banded for a ramp entry. DrawStone chooses its colours by edge distance instead. Dither and
 * speckles depend on pixel position, so repeated drawing gives the same picture.
 */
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

// The ramp needs at least two entries. With three entries, v = 0.7 and step 0.5, pos is 1.4, lo 1
// and sharp 0.3, so the upper colour appears where the threshold is below 0.3.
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

// Works because opposite codes add up to 10, as 2 and 8 do.
int Opposite(int direction) {
  return 10 - direction;
}

}  // namespace keltar::datagen

namespace keltar::datagen {

void DrawStone(Canvas& c, int ox, int oy, int s, int bevel, std::uint32_t seed) {
  const int inset = bevel + 3;  // the engraved panel line
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const int d = std::min({x, y, s - 1 - x, s - 1 - y});
      // Which edge is nearest decides light or shade; along the diagonals
      // the upper-left half counts as lit.
      const bool lit = (d == x || d == y) && (x + y < s - 1 || (d != s - 1 - x && d != s - 1 - y));
      int colour = 7;
      if (d == 0) {
        colour = lit ? 15 : 0;
      } else if (d < bevel) {
        colour = lit ? (d == 1 ? 15 : 7) : 8;
        if (lit && d == bevel - 1) colour = DitherThreshold(x, y) < 0.5 ? 15 : 7;
      } else if (d == inset) {
        colour = lit ? 8 : 15;
      } else if (Hash01(x, y, seed) < 0.025 && d > inset) {
        colour = 8;
      }
      c.Set(ox + x, oy + y, colour);
    }
  }
}

}  // namespace keltar::datagen
