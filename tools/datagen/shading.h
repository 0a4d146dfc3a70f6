#pragma once
// Light and shape helpers shared by the round pieces: every sprite is lit
// from the upper left, in front of the screen.
#include <cmath>

#include "tools/datagen/canvas.h"

namespace keltar::datagen {

struct Vec3 {
  double x, y, z;
};
inline double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Normalize(const Vec3& v) {
  const double n = std::sqrt(Dot(v, v));
  return {v.x / n, v.y / n, v.z / n};
}

// Direction towards the light (x right, y down, z out of the screen).
inline const Vec3 kLight = Normalize({-0.55, -0.7, 0.55});

// The outward normal of a sphere of radius r around (cx, cy) under the point
// (px, py); false outside the sphere's outline.
bool SphereNormal(double px, double py, double cx, double cy, double r, Vec3& n);

// Entry of ramp for brightness v (0..1 over the whole ramp) with plateaus at
// each entry and dithered steps of the given width (0..1 of an interval)
// between them.
int Banded(const Ramp& ramp, double v, int x, int y, double step = 0.5);

// A direction code of the snake games (2 down, 4 left, 6 right, 8 up) as a
// unit step in screen coordinates.
struct Step {
  int dx, dy;
};
Step StepOf(int direction);
int Opposite(int direction);

}  // namespace keltar::datagen

namespace keltar::datagen {
// A bevelled stone of size x size at (ox, oy): light upper and left edges,
// dark lower and right ones, a black joint on the right and at the foot, and
// a speckled grey 7 face.
void DrawStone(Canvas& c, int ox, int oy, int size, int bevel, std::uint32_t seed);
}  // namespace keltar::datagen
