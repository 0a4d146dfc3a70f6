// Pieces shared by the games: the explosion, the thick board frame and the
// small tiles of menu and panel frames.
#include <algorithm>
#include <cmath>

#include "tools/datagen/pieces.h"
#include "tools/datagen/shading.h"

namespace keltar::datagen {

Canvas Explosion(int frame) {
  Canvas c(24, 24);
  const double t = (frame - 1) / 12.0;  // 0 = flash, 1 = last smoke
  // The fireball grows fast and cools; smoke rises from it and thins out.
  const double radius = 5.0 + 7.5 * std::min(1.0, t * 2.4);
  const double heat = std::max(0.0, 1.05 - t * 1.3);
  const double smoke =
      t < 0.25 ? 0.0
               : std::min(1.0, (t - 0.25) * 3.0) * (1.0 - 0.85 * std::max(0.0, (t - 0.55) / 0.45));
  const double rise = 3.0 * t;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const double dx = x + 0.5 - 12.0, dy = y + 0.5 - 12.0 + rise;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double turb = Noise(x * 0.42 + frame * 1.7, y * 0.42 - frame * 0.9, 31) * 0.5 +
                          Noise(x * 0.9, y * 0.9 + frame * 2.3, 57) * 0.25;
      const double edge = radius * (1.0 + 0.35 * turb);
      if (r > edge) continue;
      const double inner = 1.0 - r / edge;  // 1 at the middle, 0 at the rim
      const double temp = heat * (0.55 + 0.8 * inner) + 0.25 * turb * heat;
      int colour = 0;
      if (temp > 0.95)
        colour = 15;
      else if (temp > 0.78)
        colour = DitherThreshold(x, y) < 0.5 ? 15 : 14;
      else if (temp > 0.62)
        colour = 14;
      else if (temp > 0.48)
        colour = 12;
      else if (temp > 0.34)
        colour = DitherThreshold(x, y) < 0.5 ? 12 : 4;
      else {
        // Cooling gas: glowing red patches in the smoke, then grey smoke.
        const double puff = smoke * (0.55 + 0.6 * inner + 0.6 * turb);
        if (temp > 0.22)
          colour = 4;
        else if (puff > 0.75)
          colour = 7;
        else if (puff > 0.5)
          colour = DitherThreshold(x, y) < 0.5 ? 7 : 8;
        else if (puff > 0.3)
          colour = 8;
        else if (puff > 0.18)
          colour = DitherThreshold(x, y) < 0.5 ? 8 : 0;
      }
      c.Set(x, y, colour);
    }
  }
  // The first frames throw sparks.
  if (frame <= 6) {
    for (int i = 0; i < 10; ++i) {
      const double a = i * 2.39996 + frame * 0.3;
      const double r = radius + 1.5 + 1.2 * frame + 2.0 * Hash01(i, frame, 5);
      const int x = int(std::lround(12 + r * std::cos(a))),
                y = int(std::lround(12 + r * std::sin(a)));
      if (x >= 0 && y >= 0 && x < 24 && y < 24) c.Set(x, y, frame <= 3 ? 15 : 14);
    }
  }
  return c;
}

namespace {

// Colour of the board frame at depth d (0 = outer rim, 15 = the rim next to
// the playfield) on a side whose outer face is lit (top and left) or not: a
// raised steel rim, a flat with a blue inlaid groove, and a bevel down to the
// playfield. The frame never shows 0 or a ball's centre shade.
int FrameColour(int d, bool lit_side, int along, int x, int y) {
  // '#' marks a 50 % mix of the colours on both sides of it in the table.
  static constexpr int kLit[16] = {7, 15, 15, -1, 7, 7, 7, 8, 1, 3, 7, 7, 8, 8, 8, 8};
  static constexpr int kShade[16] = {8, 8, 8, 8, 7, 7, 7, 3, 1, 8, 7, 7, -1, 15, 15, 7};
  const int* table = lit_side ? kLit : kShade;
  int c = table[d];
  if (c < 0) c = DitherThreshold(x, y) < 0.5 ? table[d - 1] : table[d + 1];
  // Studs in the groove every eight pixels.
  if (d == 8 && (along & 7) == 4) c = 15;
  return c;
}

// A corner of the board frame: a square steel plate with a bevel and a
// rivet in its middle, where the bars of two sides meet.
void DrawCorner(Canvas& c, int ox, int oy) {
  for (int v = 0; v < 16; ++v) {
    for (int u = 0; u < 16; ++u) {
      const int d = std::min({u, v, 15 - u, 15 - v});
      const bool lit = (d == u || d == v) && u + v < 15;
      int colour = 7;
      if (d == 0) {
        colour = lit ? 15 : 8;
      } else if (d == 1) {
        colour = lit ? 15 : 8;
      } else if (d == 2) {
        colour = lit ? 7 : 8;
      }
      Vec3 n;
      if (SphereNormal(u + 0.5, v + 0.5, 8.0, 8.0, 4.2, n)) {
        const double facing = Dot(n, kLight);
        colour = n.z < 0.45 ? (facing > 0 ? 15 : 8) : facing > 0.85 ? 15 : facing > 0.45 ? 7 : 8;
      }
      c.Set(ox + u, oy + v, colour);
    }
  }
}

}  // namespace

Canvas BoardFramePieces() {
  Canvas c(80, 24, 8);
  // Left edge (0, 0) and right edge (24, 0): 16 x 8, repeated downwards.
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 16; ++u) {
      c.Set(u, v, FrameColour(u, true, v, u, v));
      c.Set(24 + u, v, FrameColour(15 - u, false, v, u, v));
    }
  }
  // Row below: bottom-left (0, 8), bottom edge (16, 8), bottom-right (24, 8),
  // top-left (40, 8), top edge (56, 8), top-right (64, 8).
  DrawCorner(c, 0, 8);
  DrawCorner(c, 24, 8);
  DrawCorner(c, 40, 8);
  DrawCorner(c, 64, 8);
  for (int v = 0; v < 16; ++v) {
    for (int u = 0; u < 8; ++u) {
      c.Set(16 + u, 8 + v, FrameColour(15 - v, false, u, u, v));
      c.Set(56 + u, 8 + v, FrameColour(v, true, u, u, v));
    }
  }
  return c;
}

Canvas FrameTiles() {
  // An 8-pixel bevelled rim: dark outline, bright outer bevel on the lit
  // sides, a golden core and a black line on the inside, so that whatever a
  // frame holds stands off from it (the Dia well relies on the black line of
  // its floor: a falling column reads it as free and settles on the grid).
  Canvas c(24, 24);
  auto colour = [](int d, bool lit, int x, int y) {
    const bool dither = DitherThreshold(x, y) < 0.5;
    switch (d) {
      case 0:
        return 8;
      case 1:
        return lit ? 15 : 6;
      case 2:
        return lit ? 14 : 6;
      case 3:
        return 14;
      case 4:
        return dither ? 14 : 6;
      case 5:
        return lit ? 6 : 14;
      case 6:
        return 8;
      default:
        return 0;
    }
  };
  for (int ty = 0; ty < 3; ++ty) {
    for (int tx = 0; tx < 3; ++tx) {
      if (tx == 1 && ty == 1) continue;  // no middle tile
      for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
          // Depth from the outer edge(s) of this tile's position in the frame.
          int best = 99;
          bool lit = true;
          auto consider = [&](int d, bool l) {
            if (d < best || (d == best && !l)) best = d, lit = l;
          };
          if (ty == 0) consider(v, true);
          if (ty == 2) consider(7 - v, false);
          if (tx == 0) consider(u, true);
          if (tx == 2) consider(7 - u, false);
          // In the corners the outer rim wraps round; the inner rim ends at
          // the corner so that it lines up with the edges.
          int d = best;
          if (tx != 1 && ty != 1) {
            const int dh = ty == 0 ? v : 7 - v, dv = tx == 0 ? u : 7 - u;
            d = std::min(dh, dv);
            lit = dh < dv ? ty == 0 : (dv < dh ? tx == 0 : (ty == 0 && tx == 0));
            if (dh == dv && (ty == 0) != (tx == 0)) lit = u + v < 7;
          }
          c.Set(8 * tx + u, 8 * ty + v, colour(d, lit, u, v));
        }
      }
    }
  }
  return c;
}

}  // namespace keltar::datagen
