// Pieces of the Cobra game: obstacles, the monster's animation, the snake
// seen from above and its death flash.
#include <algorithm>
#include <cmath>

#include "tools/datagen/pieces.h"
#include "tools/datagen/shading.h"

namespace keltar::datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSnakeDark = 2, kSnakeLight = 10;  // the two entries the game recolours
constexpr double kHalfWidth = 10.0;              // the body spans pixels 6..25 across

// Colour of a body point: w is the offset from the spine (-1..1), s the
// distance in pixels along the body towards the head. Chevron scales point
// towards the head; the pattern repeats every 8 pixels so that pieces join.
int Scales(double w, double s, int x, int y) {
  const double aw = std::abs(w);
  double tone = std::pow(std::max(0.0, std::cos(aw * kPi / 2)), 0.5);
  const double q = s + 5.5 * aw;
  const double phase = q / 8.0 - std::floor(q / 8.0);
  if (phase < 0.2 && aw < 0.9) tone -= 0.55;
  if (aw > 0.82) tone = 0.0;
  return tone > 0.55
             ? kSnakeLight
             : (tone > 0.4 ? (DitherThreshold(x, y) < 0.5 ? kSnakeLight : kSnakeDark) : kSnakeDark);
}

// Pixel centre relative to the middle of the tile, in the frame of a piece
// that runs from its tail side towards `facing`: a = distance from the tail
// side edge, l = offset across.
void Local(int x, int y, int facing, double& a, double& l) {
  const double px = x + 0.5, py = y + 0.5;
  switch (facing) {
    case 6:
      a = px, l = py - 16;
      break;
    case 4:
      a = 32 - px, l = 16 - py;
      break;
    case 2:
      a = py, l = 16 - px;
      break;
    default:
      a = 32 - py, l = px - 16;
      break;
  }
}

}  // namespace

Canvas CobraObstacle(bool variant_b) {
  Canvas c(32, 32);
  DrawStone(c, 0, 0, 32, 3, variant_b ? 23 : 17);
  if (variant_b) {
    // Lichen in the joints and a crack across the face (not in the snake's
    // colours 2 and 10, which the game changes as the snake grows).
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 31; ++x) {
        const double n = Noise(x * 0.3, y * 0.3, 5) + 0.4 * Noise(x * 0.9, y * 0.9, 6);
        const int d = std::min({x, y, 30 - x, 30 - y});
        if (d < 6 && n > 0.35 - d * 0.08) c.Set(x, y, DitherThreshold(x, y) < 0.6 ? 3 : 8);
      }
    }
    int x = 22, y = 4;
    for (int i = 0; i < 24; ++i) {
      c.Set(x, y, 0);
      c.Set(x + 1, y, 8);
      y += 1;
      if (Hash01(i, 1, 3) > 0.55) x += Hash01(i, 2, 3) > 0.5 ? 1 : -1;
    }
  }
  c.Set(16, 16, 7);
  c.Set(16, 21, 7);
  c.Set(16, 22, 7);
  c.Set(16, 23, 7);
  return c;
}

Canvas CobraMonster(int frame) {
  Canvas c(32, 32);
  // Frames 1..7 are one sweep of a movement that the game plays forth and
  // back: the monster bobs, its feelers sway and its eyes look across.
  const double s = (frame - 1) / 6.0;              // 0..1
  const double swing = std::sin((s - 0.5) * kPi);  // -1..1
  const double bob = 1.2 * std::cos(s * kPi * 2);
  const double cx = 16.0, cy = 16.5 + bob * 0.5;
  const double rx = 11.0 - 0.5 * bob, ry = 9.5 + 0.6 * bob;
  const Ramp body{0, 6, 14, 15};
  // Feet: four stubby legs that step in turn.
  for (int leg = 0; leg < 4; ++leg) {
    const double lx = 8.5 + leg * 5.0;
    const double lift = (leg % 2 == 0 ? 1 : -1) * swing * 1.5;
    for (int y = 22; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const double dx = (x + 0.5 - lx) / 2.4, dy = (y + 0.5 - (28.0 - std::max(0.0, lift))) / 2.6;
        if (dx * dx + dy * dy < 1.0) c.Set(x, y, dx < -0.3 ? 14 : 6);
      }
    }
  }
  // Two feelers with bright tips.
  for (int side = -1; side <= 1; side += 2) {
    const double tipx = cx + side * (6.0 + 1.5 * swing * side) + 2.0 * swing;
    const double tipy = 1.8 + std::abs(swing) * 0.8;
    const double basex = cx + side * 4.0, basey = cy - ry + 2.0;
    for (int i = 0; i <= 12; ++i) {
      const double t = i / 12.0;
      const double x = basex + (tipx - basex) * t + side * std::sin(t * kPi) * 1.2;
      const double y = basey + (tipy - basey) * t;
      c.Set(int(x), int(y), 6);
    }
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 32; ++x) {
        const double dx = x + 0.5 - tipx, dy = y + 0.5 - tipy - 0.5;
        if (dx * dx + dy * dy < 3.2) c.Set(x, y, dx + dy < -0.8 ? 15 : 12);
      }
    }
  }
  // The round body.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      const double q = nx * nx + ny * ny;
      if (q >= 1.0) continue;
      const Vec3 n{nx, ny, std::sqrt(1.0 - q)};
      const double facing = Dot(n, kLight);
      double p = facing > 0.93    ? 3.0
                 : facing > 0.85  ? 2.5
                 : facing > 0.1   ? 2.0
                 : facing > -0.05 ? 1.5
                                  : 1.0;
      // A lighter belly.
      const double bx = (x + 0.5 - cx) / 6.0, by = (y + 0.5 - 22.0) / 3.5;
      if (bx * bx + by * by < 1.0) p = std::max(p, 2.0);
      c.Set(x, y, Banded(body, p / 3.0, x, y, 0.01));
    }
  }
  // Eyes that look from one side to the other.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = cx + side * 4.6, ey = cy - 3.2;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const double dx = x + 0.5 - ex, dy = y + 0.5 - ey;
        if ((dx * dx) / 6.0 + (dy * dy) / 9.0 < 1.0) c.Set(x, y, 15);
        const double px = dx - 1.0 * swing, py = dy - 0.5;
        if (px * px + py * py < 1.5) c.Set(x, y, 0);
      }
    }
  }
  // A wide mouth with two teeth, below the middle of the face.
  const double open = 1.0 + 0.8 * (1.0 - std::abs(swing));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double dx = (x + 0.5 - cx) / 6.0, dy = (y + 0.5 - (cy + 2.3)) / open;
      if (dx * dx + dy * dy < 1.0 && y + 0.5 > cy + 1.3) c.Set(x, y, 4);
    }
  }
  c.Set(13, int(cy + 2.6), 15);
  c.Set(18, int(cy + 2.6), 15);
  // What the game reads: a monster is orange at the middle of its belly.
  c.Set(16, 21, 14);
  c.Set(16, 22, 14);
  c.Set(16, 23, 14);
  return c;
}

Canvas CobraBody(int tail_side, int head_side) {
  Canvas c(32, 32);
  const int facing = head_side;
  if (tail_side == Opposite(head_side)) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        double a, l;
        Local(x, y, facing, a, l);
        if (std::abs(l) < kHalfWidth) c.Set(x, y, Scales(l / kHalfWidth, a, x, y));
      }
    }
    return c;
  }
  // A bend round the tile corner between the two sides.
  const Step t = StepOf(tail_side), h = StepOf(head_side);
  const double cx = (t.dx + h.dx) > 0 ? 32 : 0, cy = (t.dy + h.dy) > 0 ? 32 : 0;
  const double tax = 16 + 16 * t.dx - cx, tay = 16 + 16 * t.dy - cy;  // towards the tail edge
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double px = x + 0.5 - cx, py = y + 0.5 - cy;
      const double r = std::sqrt(px * px + py * py);
      if (std::abs(r - 16) >= kHalfWidth) continue;
      const double cosang = std::clamp((px * tax + py * tay) / (r * 16.0), -1.0, 1.0);
      const double frac = std::acos(cosang) / (kPi / 2);
      c.Set(x, y, Scales((r - 16) / kHalfWidth, 32.0 * frac, x, y));
    }
  }
  return c;
}

Canvas CobraHead(int facing) {
  Canvas c(32, 32);
  auto half_width = [](double a) {
    if (a < 6) return kHalfWidth;
    if (a < 15) return kHalfWidth + 2.5 * std::sin((a - 6) / 9.0 * kPi / 2);
    const double q = (a - 15) / 14.0;
    return q < 1 ? (kHalfWidth + 2.5) * std::sqrt(1 - q * q) : 0.0;
  };
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      double a, l;
      Local(x, y, facing, a, l);
      const double hw = half_width(a);
      if (std::abs(l) >= hw) continue;
      const double w = l / hw;
      int colour = a < 9 ? Scales(w, a, x, y) : Scales(w * 0.8, 9, x, y);
      if (a >= 9) {
        // The hood's spectacle mark and the smooth crown of the head.
        const double mx = a - 13.0, my = std::abs(l) - 5.0;
        const double ring = std::sqrt(mx * mx + my * my);
        colour = std::abs(w) > 0.84 ? kSnakeDark : kSnakeLight;
        if (ring > 1.3 && ring < 2.6) colour = kSnakeDark;
        // A dark stripe down the middle of the crown.
        if (a > 17 && a < 24 && std::abs(l) < 1.0) colour = kSnakeDark;
      }
      // Eyes and nostrils.
      const double ey = std::abs(l) - 6.0, ea = a - 21.5;
      if (ea * ea + ey * ey < 4.2) colour = 0;
      if (ea > 0.2 && ea < 1.3 && std::abs(ey + 0.7) < 0.6) colour = kSnakeLight;  // a glint
      const double na = a - 27.0, nl = std::abs(l) - 1.8;
      if (na * na + nl * nl < 0.5) colour = 0;
      c.Set(x, y, colour);
    }
  }
  return c;
}

Canvas CobraTail(int head_side) {
  Canvas c(32, 32);
  // The tail tapers from the edge towards its head-side neighbour to a point.
  const int facing = Opposite(head_side);  // pointing away from the body
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      double a, l;
      Local(x, y, facing, a, l);
      const double hw = a < 28 ? kHalfWidth * (1.0 - std::pow(a / 28.0, 1.9)) : 0.0;
      if (std::abs(l) >= hw || hw < 0.6) continue;
      c.Set(x, y, Scales(l / std::max(hw, 1.0) * 0.9, 32.0 - a, x, y));
    }
  }
  return c;
}

Canvas CobraDeath(int frame) {
  Canvas c(32, 32);
  const double e = 1.0 - frame / 9.0;  // 1 at the brightest frame
  const double radius = 3.0 + 11.0 * e;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double angle = std::atan2(dy, dx);
      const double spikes = 0.5 + 0.5 * std::cos(angle * 8 + frame);
      const double edge = radius * (0.65 + 0.55 * spikes);
      if (r > edge) continue;
      const double heat = (1.0 - r / edge) * (0.5 + 0.7 * e);
      // White-hot at the middle, cooling through cyan to grey; the snake's
      // own colours 2 and 10 are left out, the game dims them meanwhile.
      int colour = heat > 0.75 ? 15 : heat > 0.5 ? 11 : heat > 0.3 ? 3 : heat > 0.12 ? 7 : 0;
      if (colour == 0 && e > 0.5) colour = 8;
      c.Set(x, y, colour);
    }
  }
  if (e > 0.6) {
    // At the height of the flash the snake's skull shows.
    const char* skull[9] = {"..#####..", ".#######.", "##.###.##", "#...#...#", "##.###.##",
                            ".#######.", "..#.#.#..", "..#####..", "...#.#..."};
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) {
        if (skull[y][x] == '#') {
          c.Set(11 + x, 11 + y, 15);
          c.Set(12 + x, 12 + y, c.Get(12 + x, 12 + y) == 15 ? 15 : 7);
        } else if (y >= 2 && y <= 4 && x >= 1 && x <= 7) {
          c.Set(11 + x, 11 + y, 0);
        }
      }
    }
  }
  return c;
}

}  // namespace keltar::datagen
