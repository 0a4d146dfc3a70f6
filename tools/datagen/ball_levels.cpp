// The Ball boxes. Each round is built from a few kinds of shapes that make
// the snakes' life hard in different ways: shelves that catch a falling
// snake, pillars that split the box, funnels that lead into one column,
// pockets that only fill from above and stairs that balls roll down.
#include "tools/datagen/ball_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tools/datagen/rng.h"

namespace keltar::datagen {

namespace {

constexpr int kW = kBallColumns, kH = kBallRows;
constexpr int kFirstRow = 2;  // rows 0 and 1 (the game's rows 1 and 2) stay free

class Box {
 public:
  explicit Box(bool mirrored) : mirrored_(mirrored) {}
  // Sets a block at column c (0..19) and row r (0..17); a mirrored box sets
  // the mirror cell as well.
  void Block(int c, int r) {
    if (c < 0 || c >= kW || r < kFirstRow || r >= kH) return;
    cells_[r][c] = true;
    if (mirrored_) cells_[r][kW - 1 - c] = true;
  }
  void Clear(int c, int r) {
    if (c < 0 || c >= kW || r < kFirstRow || r >= kH) return;
    cells_[r][c] = false;
    if (mirrored_) cells_[r][kW - 1 - c] = false;
  }
  bool At(int c, int r) const { return cells_[r][c]; }
  bool mirrored() const { return mirrored_; }
  int Free() const {
    int n = 0;
    for (const auto& row : cells_) n += int(std::count(row.begin(), row.end(), false));
    return n;
  }
  // Fills every free cell that the snakes cannot reach from the entry, so
  // that the free count of the round is what can really be filled.
  void FillUnreachable() {
    std::array<std::array<bool, kW>, kH> seen{};
    std::vector<std::pair<int, int>> todo = {{0, 0}};
    seen[0][0] = true;
    while (!todo.empty()) {
      auto [c, r] = todo.back();
      todo.pop_back();
      static constexpr int kDx[4] = {1, -1, 0, 0}, kDy[4] = {0, 0, 1, -1};
      for (int i = 0; i < 4; ++i) {
        const int nc = c + kDx[i], nr = r + kDy[i];
        if (nc < 0 || nr < 0 || nc >= kW || nr >= kH || seen[nr][nc] || cells_[nr][nc]) continue;
        seen[nr][nc] = true;
        todo.push_back({nc, nr});
      }
    }
    for (int r = 0; r < kH; ++r) {
      for (int c = 0; c < kW; ++c) {
        if (!seen[r][c]) cells_[r][c] = true;
      }
    }
  }
  std::string Record() const {
    std::string s;
    for (const auto& row : cells_) {
      for (bool b : row) s += b ? '1' : '0';
    }
    return s;
  }

 private:
  bool mirrored_;
  std::array<std::array<bool, kW>, kH> cells_{};
};

// --- the shapes ---------------------------------------------------------
// Each shape draws one feature; d (0..1) is how far into the game the round
// lies, and larger features come with it.

void Shelf(Box& b, Rng& g, double d) {
  const int len = g.Range(3, 5 + int(5 * d));
  const int thick = g.Chance(0.5 * d) ? 2 : 1;
  const int r = g.Range(5, kH - 4);
  const int c = g.Range(0, kW - len);
  for (int i = 0; i < len; ++i) {
    for (int t = 0; t < thick; ++t) b.Block(c + i, r + t);
  }
  if (g.Chance(0.3 + 0.4 * d)) b.Block(g.Chance(0.5) ? c : c + len - 1, r - 1);  // a lip
}

void Pillar(Box& b, Rng& g, double d) {
  const int c = g.Range(1, kW - 3);
  const int w = g.Chance(0.3 + 0.4 * d) ? 2 : 1;
  const int h = g.Range(3, 5 + int(7 * d));
  for (int i = 0; i < h; ++i) {
    for (int k = 0; k < w; ++k) b.Block(c + k, kH - 1 - i);
  }
  if (g.Chance(0.5)) {
    // A cap wider than the pillar.
    b.Block(c - 1, kH - h), b.Block(c + w, kH - h);
  }
}

void Stalactites(Box& b, Rng& g, double d) {
  // A ceiling shelf with teeth hanging from it.
  const int r = g.Range(4, 7);
  const int len = g.Range(5, 8 + int(4 * d));
  const int c = g.Range(0, kW - len);
  for (int i = 0; i < len; ++i) b.Block(c + i, r);
  for (int i = 1; i < len; i += 2 + (g.Chance(0.5) ? 1 : 0)) {
    const int h = g.Range(1, 2 + int(2 * d));
    for (int k = 1; k <= h; ++k) b.Block(c + i, r + k);
  }
}

void Funnel(Box& b, Rng& g, double d) {
  // Two solid slopes that lead down into a gap of one or two cells.
  const int gap = g.Chance(0.4 + 0.4 * d) ? 1 : 2;
  const int mid = b.mirrored() ? kW / 2 - 1 : g.Range(5, kW - 7);
  const int depth = g.Range(3, 4 + int(3 * d));
  const int bottom = g.Range(std::max(8, depth + 5), kH - 1);
  for (int i = 0; i < depth; ++i) {
    for (int k = 0; k <= depth - 1 - i && k < 4; ++k) {
      b.Block(mid - (gap - 1) - i - 1 - k + 1, bottom - i);
      b.Block(mid + 1 + i + k, bottom - i);
    }
  }
  if (b.mirrored() && gap == 2) b.Clear(mid, bottom), b.Clear(mid + 1, bottom);
}

void Pocket(Box& b, Rng& g, double d) {
  // A cup open at the top, on a stem when it stands high.
  const int w = g.Range(2, 3);
  const int h = g.Range(2, 2 + int(2 * d));
  const int c = g.Range(1, kW - w - 3);
  const int r = g.Range(7 + h, kH - 1);
  for (int i = 0; i < w + 2; ++i) b.Block(c + i, r);
  for (int j = 1; j <= h; ++j) b.Block(c, r - j), b.Block(c + w + 1, r - j);
  for (int rr = r + 1; rr < kH; ++rr) b.Block(c + 1 + (w - 1) / 2, rr);
}

void Stairs(Box& b, Rng& g, double d) {
  // Solid steps rising from one wall of the box.
  const bool from_left = g.Chance(0.5);
  const int steps = g.Range(3, 4 + int(4 * d));
  const int tread = g.Range(1, 2);
  int top = kH - 1 - g.Range(0, 2) - steps;
  if (top < 5) top = 5;
  for (int i = 0; i < steps; ++i) {
    const int width = std::min(7, (steps - i) * tread);
    for (int k = 0; k < width; ++k)
      b.Block(from_left ? k : kW - 1 - k, top + i + (kH - 1 - top - steps) + 1);
  }
}

void Bumps(Box& b, Rng& g, double d) {
  // An uneven floor.
  const int n = g.Range(3, 5 + int(4 * d));
  for (int i = 0; i < n; ++i) {
    const int c = g.Range(0, kW - 1);
    const int h = g.Range(1, 2);
    for (int j = 0; j < h; ++j) b.Block(c, kH - 1 - j);
  }
}

void Scatter(Box& b, Rng& g, double) {
  const int c = g.Range(0, kW - 2), r = g.Range(5, kH - 2);
  b.Block(c, r);
  if (g.Chance(0.5)) b.Block(c + 1, r);
}

using Shape = std::function<void(Box&, Rng&, double)>;
struct Theme {
  std::vector<Shape> shapes;  // the first is chosen more often than the others
};

}  // namespace

int BallFreeCells(const std::string& record) {
  return int(std::count_if(record.begin(), record.end(), [](char c) { return c != '1'; }));
}

std::vector<std::string> MakeBallRounds() {
  const std::vector<Theme> themes = {
      {{Shelf, Bumps, Scatter}},  {{Pillar, Shelf, Bumps}},  {{Funnel, Shelf, Scatter}},
      {{Pocket, Pillar, Shelf}},  {{Stairs, Shelf, Pillar}}, {{Stalactites, Pillar, Pocket}},
      {{Funnel, Stairs, Pocket}},
  };
  std::vector<std::string> rounds;
  for (int n = 1; n <= kBallRounds; ++n) {
    const double d = (n - 1) / double(kBallRounds - 1);  // 0 = easy, 1 = hardest
    Rng g(0x8A11B0C5ull * n + 17);
    // Free cells fall from about 350 to about 200, with a little wobble so
    // that neighbouring rounds differ.
    const int target = int(std::lround(352 - 150 * std::pow(d, 0.8) + g.Range(-6, 6)));
    const Theme& theme = themes[(n - 1) % themes.size()];
    Box box(n <= 3 || g.Chance(0.55));
    std::vector<int> used(theme.shapes.size(), 0);
    for (int guard = 0; box.Free() > target && guard < 300; ++guard) {
      const int pick = g.Chance(0.5) ? 0 : g.Range(0, int(theme.shapes.size()) - 1);
      if (used[pick] >= (pick == 0 ? 4 : 2) && guard < 200) continue;
      Box trial = box;
      theme.shapes[pick](trial, g, d);
      // Keep the way into the box open: row 3 must keep most of its cells.
      int open = 0;
      for (int c = 0; c < kW; ++c) open += trial.At(c, kFirstRow) ? 0 : 1;
      if (open < 14) continue;
      trial.FillUnreachable();
      if (trial.Free() < target - 12) continue;  // a shape too big for what is left
      box = trial;
      ++used[pick];
    }
    box.FillUnreachable();
    rounds.push_back(box.Record());
  }
  return rounds;
}

}  // namespace keltar::datagen
