// The title picture behind the main menu: a night sky with the chrome
// lettering KELTAR I, a glowing floor grid, and a scene from each game at the
// edges, so that the menu box, the submenus, the tempo box, the round
// chooser, the instruction pages and the credit line at the foot (drawn in
// colour 4 from text column 3 on row 462) stand on calm, dark ground. The
// picture keeps away from colour 4, which the menu changes while it waits.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/letters.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/pieces.h"
#include "tools/datagen/rng.h"
#include "tools/datagen/shading.h"

namespace keltar::datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHorizon = 334;   // the floor starts below the menu box
constexpr int kFloorEnd = 455;  // below it the dark band of the credit line

// Where the overlays of the menus open: the ground there stays dark.
bool UnderOverlay(int x, int y) {
  return x >= 120 && x <= 583 && y >= 140 && y <= 459;
}

// --- sky and floor ---------------------------------------------------------

void Sky(Canvas& p) {
  const Ramp night{0, 1, 5};
  for (int y = 0; y < kHorizon; ++y) {
    const double t = double(y) / kHorizon;
    // Black at the top, deep blue in the middle, a violet haze at the horizon.
    const double v = t < 0.55 ? 0.5 * std::pow(t / 0.55, 1.6) * 0.8
                              : 0.4 + 0.6 * std::pow((t - 0.55) / 0.45, 2.0);
    for (int x = 0; x < 640; ++x) p.Set(x, y, night.Tone(v, x, y));
  }
  Rng g(7);
  for (int i = 0; i < 260; ++i) {
    const int x = g.Range(0, 639), y = g.Range(0, kHorizon - 20);
    const double b = g.Unit();
    int colour = b > 0.9 ? 15 : b > 0.6 ? 7 : b > 0.3 ? 9 : 8;
    if (UnderOverlay(x, y) && colour != 8) colour = 8;
    p.Set(x, y, colour);
  }
}

void Planet(Canvas& p) {
  // A large dim planet rising behind the floor on the right.
  const double cx = 455, cy = 300, r = 118;
  const Vec3 sun = Normalize({-0.8, -0.45, 0.35});
  for (int y = int(cy - r); y < kHorizon; ++y) {
    for (int x = int(cx - r); x <= int(cx + r); ++x) {
      Vec3 n;
      if (!SphereNormal(x + 0.5, y + 0.5, cx, cy, r, n)) continue;
      const double light = Dot(n, sun);
      const double bands = Noise(0.5, (y - cy) / r * 7.0, 3) * 0.25;
      int colour;
      if (light + bands > 0.72)
        colour = DitherThreshold(x, y) < 0.5 ? 9 : 1;
      else if (light + bands > 0.35)
        colour = 1;
      else if (light + bands > 0.05)
        colour = DitherThreshold(x, y) < 0.5 ? 1 : 8;
      else
        colour = light > -0.25 ? (DitherThreshold(x, y) < 0.5 ? 8 : 0) : 0;
      p.Set(x, y, colour);
    }
  }
  // A thin ring round it.
  for (int i = 0; i < 2400; ++i) {
    const double a = 2 * kPi * i / 2400;
    const double rx = r * 1.75, ry = r * 0.28;
    const double x = cx + rx * std::cos(a),
                 y = cy + ry * std::sin(a) * std::cos(0.15) + rx * std::cos(a) * -0.12;
    if (y >= kHorizon || x < 0 || x >= 640) continue;
    const bool behind = std::sin(a) < 0;
    if (behind) {
      Vec3 n;
      if (SphereNormal(x + 0.5, y + 0.5, cx, cy, r, n)) continue;
    }
    p.Set(int(x), int(y), behind ? 8 : 7);
    p.Set(int(x), int(y) + 1, 8);
  }
}

void Floor(Canvas& p) {
  for (int y = kHorizon; y <= kFloorEnd; ++y) {
    for (int x = 0; x < 640; ++x) p.Set(x, y, 0);
  }
  const double depth = kFloorEnd + 1 - kHorizon;
  // Lines across, closer together towards the horizon.
  for (double z = 1.0; z < 14.0; z *= 1.32) {
    const int y = kHorizon + int(std::lround(depth / z)) - 1;
    for (int x = 0; x < 640; ++x) p.Set(x, y, z < 1.8 && !UnderOverlay(x, y) ? 13 : 5);
  }
  // Lines into the distance, meeting at the middle of the horizon.
  for (int k = -14; k <= 14; ++k) {
    const double front = 320 + k * 56.0;
    for (int y = kHorizon; y <= kFloorEnd; ++y) {
      const double t = (y - kHorizon) / depth;
      const int x = int(std::lround(320 + (front - 320) * t));
      if (x >= 0 && x < 640) p.Set(x, y, t > 0.75 && !UnderOverlay(x, y) ? 13 : 5);
    }
  }
  // The horizon glows.
  for (int x = 0; x < 640; ++x) {
    p.Set(x, kHorizon, 13);
    p.Set(x, kHorizon - 1, DitherThreshold(x, kHorizon - 1) < 0.5 ? 13 : 5);
  }
  // The dark band of the credit line.
  for (int y = kFloorEnd + 1; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) p.Set(x, y, 0);
  }
  for (int x = 0; x < 640; ++x) p.Set(x, kFloorEnd + 1, 1);
}

// --- the lettering -----------------------------------------------------------

struct Point {
  double x, y;
};
using Polygon = std::vector<Point>;

bool InPolygon(const Polygon& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point &a = poly[i], &b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A letter of the title as polygons and ring pieces in a box of height 1,
// stroke 0.22; x grows to the right.
struct Letter {
  double width;
  std::vector<Polygon> parts;
  // Half rings (the bowl of R): centre, outer and inner radius, right half.
  struct Bowl {
    double cx, cy, ro, ri;
  };
  std::vector<Bowl> bowls;
  bool Inside(double x, double y) const {
    for (const Polygon& p : parts) {
      if (InPolygon(p, x, y)) return true;
    }
    for (const Bowl& b : bowls) {
      const double dx = x - b.cx, dy = y - b.cy, r = std::sqrt(dx * dx + dy * dy);
      if (dx >= 0 && r <= b.ro && r >= b.ri) return true;
    }
    return false;
  }
};

Polygon Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Letter> TitleLetters() {
  constexpr double s = 0.22;  // stroke
  std::vector<Letter> out;
  // K
  out.push_back({0.74,
                 {Box(0, 0, s, 1),
                  {{s, 0.46}, {0.47, 0}, {0.74, 0}, {0.40, 0.56}, {s, 0.56 + 0.1}},
                  {{0.30, 0.47}, {0.46, 0.40}, {0.76, 1}, {0.50, 1}}},
                 {}});
  // E
  out.push_back({0.62,
                 {Box(0, 0, s, 1), Box(0, 0, 0.62, s), Box(0, 0.4, 0.52, 0.4 + s * 0.9),
                  Box(0, 1 - s, 0.62, 1)},
                 {}});
  // L
  out.push_back({0.58, {Box(0, 0, s, 1), Box(0, 1 - s, 0.58, 1)}, {}});
  // T
  out.push_back({0.70, {Box(0, 0, 0.70, s), Box(0.35 - s / 2, 0, 0.35 + s / 2, 1)}, {}});
  // A: two legs meeting under a flat top, and a bar.
  out.push_back({0.80,
                 {{{0, 1}, {0.28, 0}, {0.52, 0}, {0.80, 1}, {0.57, 1}, {0.40, 0.3}, {0.23, 1}},
                  Box(0.18, 0.60, 0.62, 0.60 + s * 0.85)},
                 {}});
  // R
  out.push_back({0.70,
                 {Box(0, 0, s, 1),
                  Box(0, 0, 0.40, s),
                  Box(0, 0.56 - s, 0.40, 0.56),
                  {{0.30, 0.52}, {0.52, 0.52}, {0.72, 1}, {0.48, 1}}},
                 {{0.40, 0.28, 0.28, 0.28 - s}}});
  // (space) and I
  out.push_back({s, {Box(0, 0, s, 1)}, {}});
  return out;
}

// The lettering's mask at its place: true inside a letter.
std::vector<bool> TitleMask(int& left, int& top, int& w, int& h) {
  const std::vector<Letter> letters = TitleLetters();
  constexpr double kHeight = 88, kSlant = 0.2, kGap = 0.13, kSpace = 0.28;
  double width = 0;
  for (std::size_t i = 0; i < letters.size(); ++i)
    width += letters[i].width + (i + 1 < letters.size() ? kGap : 0);
  width += kSpace;
  w = int(width * kHeight + kSlant * kHeight) + 4;
  h = int(kHeight) + 2;
  left = (640 - w) / 2, top = 18;
  std::vector<bool> mask(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const double v = (y + (sy + 0.5) / 4) / kHeight;
          double u = (x + (sx + 0.5) / 4) / kHeight - kSlant * (1 - v);
          for (std::size_t i = 0; i < letters.size(); ++i) {
            if (i + 1 == letters.size()) u -= kSpace;
            if (u >= -0.05 && u <= letters[i].width + 0.05 && v >= 0 && v <= 1 &&
                letters[i].Inside(u, v)) {
              ++hits;
              break;
            }
            u -= letters[i].width + kGap;
          }
        }
      }
      mask[std::size_t(y) * w + x] = hits >= 8;
    }
  }
  return mask;
}

void Lettering(Canvas& p) {
  int left, top, w, h;
  const std::vector<bool> mask = TitleMask(left, top, w, h);
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && mask[std::size_t(y) * w + x];
  };
  // A deep shadow, then a dark outline, then the chrome.
  for (int y = -4; y < h + 10; ++y) {
    for (int x = -4; x < w + 10; ++x) {
      if (in(x - 7, y - 7) && !in(x, y))
        p.Set(left + x, top + y, DitherThreshold(x, y) < 0.5 ? 0 : 1);
    }
  }
  for (int y = -3; y < h + 3; ++y) {
    for (int x = -3; x < w + 3; ++x) {
      if (in(x, y)) continue;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx)
          near = in(x + dx, y + dy) && dx * dx + dy * dy <= 5;
      if (near) p.Set(left + x, top + y, 0);
    }
  }
  const double horizon = 0.52;
  for (int y = 0; y < h; ++y) {
    const double v = double(y) / h;
    for (int x = 0; x < w; ++x) {
      if (!in(x, y)) continue;
      // Bevel: edges facing up-left are lit, those facing down-right dark.
      int ox = 0, oy = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (!in(x + dx, y + dy)) ox += dx, oy += dy;
      int colour;
      if (ox != 0 || oy != 0) {
        const double facing = -(ox + oy) / std::sqrt(double(ox * ox + oy * oy)) / std::sqrt(2.0);
        colour = facing > 0.3 ? 15 : facing < -0.3 ? (v < horizon ? 1 : 6) : (v < horizon ? 3 : 8);
      } else if (v < horizon) {
        // The sky in the chrome: deep blue above, bright towards the middle.
        const Ramp sky{1, 9, 11, 15};
        colour = sky.Tone(std::pow(v / horizon, 1.3), x, y);
      } else if (v < horizon + 0.05) {
        colour = v < horizon + 0.025 ? 0 : 6;
      } else {
        // The ground in the chrome: brown at the line, golden below.
        const Ramp ground{6, 14, 15};
        colour = ground.Tone((v - horizon - 0.05) / (1 - horizon - 0.05) * 0.9, x, y);
      }
      p.Set(left + x, top + y, colour);
    }
  }
  // Glints at the corners of two letters.
  auto glint = [&](int x, int y, int size) {
    for (int i = -size; i <= size; ++i) {
      const int c = std::abs(i) <= size / 3 ? 15 : 7;
      p.Set(x + i, y, c);
      p.Set(x, y + i, c);
    }
    p.Set(x - 1, y - 1, 15), p.Set(x + 1, y + 1, 15), p.Set(x - 1, y + 1, 15),
        p.Set(x + 1, y - 1, 15);
  };
  glint(left + int(w * 0.13), top + 6, 7);
  glint(left + int(w * 0.70), top + h - 12, 5);
  glint(left + w - 12, top + 4, 6);
}

// Text in the large letters, white shading to cyan, with a drop shadow; no
// background.
void Text(Canvas& p, const std::string& text, int x, int y, int top_colour, int foot_colour) {
  for (char ch : text) {
    const std::vector<bool> m = GlyphMask(ch);
    auto ink = [&](int i, int j) {
      return i >= 0 && j >= 0 && i < kGlyphWidth && j < kGlyphHeight && m[j * kGlyphWidth + i];
    };
    for (int j = 0; j <= kGlyphHeight + 1; ++j) {
      for (int i = 0; i <= kGlyphWidth + 1; ++i) {
        if (ink(i, j)) {
          p.Set(x + i, y + j,
                j < 7 ? top_colour
                      : (j < 9 && DitherThreshold(i, j) < 0.5 ? top_colour : foot_colour));
        } else if (ink(i - 1, j - 1) || ink(i - 2, j - 2)) {
          p.Set(x + i, y + j, 0);
        }
      }
    }
    x += 16;
  }
}

// --- the scenes ----------------------------------------------------------------

// Pastes a game piece without its colour 0 and with its colour 4 (the
// menu's drifting colour) turned into a steady shade.
void Put(Canvas& p, const Canvas& piece, int x, int y, int instead_of_4 = 6) {
  for (int j = 0; j < piece.height(); ++j) {
    for (int i = 0; i < piece.width(); ++i) {
      const int c = piece.Get(i, j);
      if (c != 0) p.Set(x + i, y + j, c == 4 ? instead_of_4 : c);
    }
  }
}

void BallScene(Canvas& p) {
  // A corner of a Ball box standing on the floor at the lower left: a wall
  // of blocks, balls that have come to rest, and a snake coming in.
  const Canvas block = BallBlock();
  const int base = 432;  // top of the lowest row of cells
  auto cell = [&](const Canvas& piece, int c, int r) { Put(p, piece, 12 + 24 * c, base - 24 * r); };
  for (int c = 0; c < 9; ++c) cell(block, c, 0);
  cell(block, 0, 1), cell(block, 0, 2), cell(block, 0, 3);
  cell(block, 8, 1), cell(block, 8, 2);
  cell(block, 5, 1);
  const int pile[][3] = {{1, 1, 3}, {2, 1, 6}, {3, 1, 3}, {4, 1, 2}, {6, 1, 6}, {7, 1, 5},
                         {1, 2, 4}, {2, 2, 2}, {3, 2, 2}, {4, 2, 5}, {6, 2, 4}, {7, 2, 3}};
  for (const auto& b : pile) cell(BallBall(b[2], 1 + (b[0] * 5 + b[1]) % 6), b[0], b[1]);
  // The snake: a head looking right, then its balls.
  const int snake[][3] = {{5, 4, 6}, {4, 4, 6}, {3, 4, 3}, {3, 3, 3}, {2, 3, 5}};
  for (std::size_t i = 0; i < std::size(snake); ++i) {
    const auto& s = snake[i];
    cell(i == 0 ? BallHead(s[2], 6) : BallBall(s[2], int(i) % 6 + 1), s[0], s[1]);
  }
  cell(Explosion(5), 7, 3);
}

void CobraScene(Canvas& p) {
  // The snake hunts a monster along the top of the stage, right of the menu.
  const int y = 138;
  Put(p, CobraTail(6), 296, y);
  for (int x = 328; x < 488; x += 32) Put(p, CobraBody(4, 6), x, y);
  Put(p, CobraHead(6), 488, y);
  Put(p, CobraMonster(4), 552, y, 0);
}

void DiaScene(Canvas& p) {
  // A column of gems falls into a pile at the right edge.
  const int x0 = 592;
  const int pile[][2] = {{0, 4}, {1, 6}, {0, 3}, {1, 2}, {0, 6}, {1, 5}, {0, 2}, {1, 4}};
  for (int i = 0; i < 8; ++i) Put(p, DiaBall(pile[i][1]), x0 + 24 * pile[i][0], 432 - 24 * (i / 2));
  Put(p, DiaBall(3), x0 + 12, 220);
  Put(p, DiaBall(5), x0 + 12, 244);
  Put(p, DiaBall(2), x0 + 12, 268);
  // Speed lines above the falling column.
  for (int i = 0; i < 3; ++i) p.Line(x0 + 18 + 6 * i, 196 - 4 * i, x0 + 18 + 6 * i, 214, 7);
}

}  // namespace

Canvas BuildTitlePicture() {
  Canvas p(640, 480, 0);
  Sky(p);
  Planet(p);
  Floor(p);
  Lettering(p);
  const std::string sub = "BALL  -  COBRA  -  DIA";
  Text(p, sub, 320 - 8 * int(sub.size()), 114, 15, 11);
  CobraScene(p);
  BallScene(p);
  DiaScene(p);
  return p;
}

}  // namespace keltar::datagen
