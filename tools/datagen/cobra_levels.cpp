// The Cobra boxes: an obstacle layout drawn from a few kinds of walls, then
// monsters spread over the cells the snake can reach. Each candidate box is
// played by the solver; a box it cannot finish is thrown away and drawn anew.
#include "tools/datagen/cobra_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tools/datagen/cobra_rules.h"
#include "tools/datagen/cobra_solver.h"
#include "tools/datagen/rng.h"

namespace keltar::datagen {

namespace {

constexpr int kW = kCobraColumns, kH = kCobraRows;

class Layout {
 public:
  explicit Layout(bool mirrored) : mirrored_(mirrored) { cells_.fill('0'); }
  void Wall(int c, int r) {
    if (c < 0 || c >= kW || r < 1 || r >= kH) return;
    cells_[c + kW * r] = '1';
    if (mirrored_) cells_[kW - 1 - c + kW * r] = '1';
  }
  void Open(int c, int r) {
    if (c < 0 || c >= kW || r < 1 || r >= kH) return;
    cells_[c + kW * r] = '0';
    if (mirrored_) cells_[kW - 1 - c + kW * r] = '0';
  }
  bool mirrored() const { return mirrored_; }
  int Walls() const { return int(std::count(cells_.begin(), cells_.end(), '1')); }
  std::array<char, kCobraCells>& cells() { return cells_; }

 private:
  bool mirrored_;
  std::array<char, kCobraCells> cells_;
};

// --- kinds of walls ------------------------------------------------------

void Pillars(Layout& l, Rng& g, double) {
  const int sx = g.Range(3, 4), sy = g.Range(3, 4);
  const int ox = g.Range(1, sx - 1), oy = g.Range(2, 3);
  const bool fat = g.Chance(0.3);
  for (int r = oy; r < kH - 1; r += sy) {
    for (int c = ox; c < kW - 1; c += sx) {
      l.Wall(c, r);
      if (fat) l.Wall(c + 1, r), l.Wall(c, r + 1), l.Wall(c + 1, r + 1);
    }
  }
}

void Bars(Layout& l, Rng& g, double d) {
  const bool across = g.Chance(0.6);
  const int n = g.Range(2, 3 + int(2 * d));
  for (int i = 0; i < n; ++i) {
    if (across) {
      const int r = g.Range(2, kH - 2), len = g.Range(4, 8 + int(3 * d));
      const int c = g.Range(0, kW - len);
      for (int k = 0; k < len; ++k) l.Wall(c + k, r);
    } else {
      const int c = g.Range(1, kW - 2), len = g.Range(3, 6 + int(3 * d));
      const int r = g.Range(2, kH - len);
      for (int k = 0; k < len; ++k) l.Wall(c, r + k);
    }
  }
}

void Rooms(Layout& l, Rng& g, double) {
  const int row = g.Range(6, 8), col = 7;
  for (int c = 0; c < kW; ++c) l.Wall(c, row);
  for (int r = 2; r < kH; ++r) l.Wall(col, r);
  // Doors: two in the cross wall, one in each half of the middle wall.
  const int door1 = g.Range(1, 5), door2 = g.Range(1, 5);
  l.Open(door1, row), l.Open(door1 + 1, row);
  l.Open(kW - 1 - door2, row), l.Open(kW - 2 - door2, row);
  const int dup = g.Range(2, row - 2), ddown = g.Range(row + 2, kH - 2);
  l.Open(col, dup), l.Open(col, dup + 1), l.Open(col, ddown), l.Open(col, ddown + 1);
  l.Open(col, 2);
}

void Ring(Layout& l, Rng& g, double) {
  const int c0 = g.Range(2, 3), r0 = g.Range(3, 4);
  const int c1 = kW - 1 - c0, r1 = kH - 1 - g.Range(2, 3);
  for (int c = c0; c <= c1; ++c) l.Wall(c, r0), l.Wall(c, r1);
  for (int r = r0; r <= r1; ++r) l.Wall(c0, r), l.Wall(c1, r);
  const int gaps = g.Range(2, 3);
  for (int i = 0; i < gaps; ++i) {
    const int side = g.Range(0, 3);
    if (side < 2) {
      const int c = g.Range(c0 + 1, c1 - 2), r = side == 0 ? r0 : r1;
      l.Open(c, r), l.Open(c + 1, r);
    } else {
      const int r = g.Range(r0 + 1, r1 - 2), c = side == 2 ? c0 : c1;
      l.Open(c, r), l.Open(c, r + 1);
    }
  }
}

void Crosses(Layout& l, Rng& g, double d) {
  const int n = g.Range(2, 3 + int(4 * d));
  for (int i = 0; i < n; ++i) {
    const int c = g.Range(1, kW - 2), r = g.Range(3, kH - 2);
    l.Wall(c, r), l.Wall(c - 1, r), l.Wall(c + 1, r), l.Wall(c, r - 1), l.Wall(c, r + 1);
  }
}

void Blocks(Layout& l, Rng& g, double d) {
  const int n = g.Range(3, 6 + int(10 * d));
  for (int i = 0; i < n; ++i) l.Wall(g.Range(0, kW - 1), g.Range(2, kH - 1));
}

void Corridors(Layout& l, Rng& g, double) {
  // Long walls from alternate sides: the box becomes a winding way.
  const int gap = g.Range(3, 4);
  bool from_left = g.Chance(0.5);
  for (int r = g.Range(3, 4); r < kH - 1; r += gap) {
    const int len = kW - g.Range(3, 4);
    for (int k = 0; k < len; ++k) l.Wall(from_left ? k : kW - 1 - k, r);
    from_left = !from_left;
  }
}

using Shape = std::function<void(Layout&, Rng&, double)>;

// Cells the snake can reach from its start, the monsters' possible places.
std::vector<int> Reachable(const std::array<char, kCobraCells>& cells) {
  std::array<bool, kCobraCells> seen{};
  std::vector<int> todo = {11}, out;
  seen[11] = true;
  while (!todo.empty()) {
    const int cell = todo.back();
    todo.pop_back();
    out.push_back(cell);
    const int c = cell % kW, r = cell / kW;
    const int next[4] = {c > 0 ? cell - 1 : -1, c + 1 < kW ? cell + 1 : -1, r > 0 ? cell - kW : -1,
                         r + 1 < kH ? cell + kW : -1};
    for (int n : next) {
      if (n >= 0 && !seen[n] && cells[n] != '1') seen[n] = true, todo.push_back(n);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<CobraRound> Candidate(int n, int attempt, int monsters) {
  const double d = (n - 1) / double(kCobraRounds - 1);
  Rng g(0xC0B7A000ull + 7919ull * n + 104729ull * attempt);
  static const std::vector<Shape> kShapes = {Pillars, Bars,   Rooms,    Ring,
                                             Crosses, Blocks, Corridors};
  // Shapes that may be mirrored at the middle column without closing off a
  // part of the box; the others are drawn as they come.
  static constexpr bool kMirrorable[] = {true, true, false, false, true, true, false};
  // Early rounds have a few loose blocks; the walls come in step by step.
  const int first = (n - 1) % int(kShapes.size());
  Layout layout(kMirrorable[first] && g.Chance(0.6));
  if (n <= 4) {
    Blocks(layout, g, 0.0);
  } else {
    kShapes[first](layout, g, d);
    // Later rounds lay more kinds of walls over each other.
    for (double chance : {0.25 + 0.75 * d, 0.7 * d - 0.1}) {
      if (!g.Chance(chance)) continue;
      const int more = g.Range(0, int(kShapes.size()) - 1);
      if (kMirrorable[more] || !layout.mirrored()) kShapes[more](layout, g, d);
    }
    if (g.Chance(0.7 * d)) Blocks(layout, g, d);
  }
  auto& cells = layout.cells();
  // Unreachable pockets become wall, so what is left is the snake's room.
  const std::vector<int> room = Reachable(cells);
  const int walls = int(std::count(cells.begin(), cells.end(), '1'));
  if (int(room.size()) < (kCobraCells - walls) * 9 / 10) return std::nullopt;  // cut-off parts
  std::array<bool, kCobraCells> reach{};
  for (int c : room) reach[c] = true;
  for (int i = 0; i < kCobraCells; ++i) {
    if (!reach[i]) cells[i] = '1';
  }
  // Monsters on the reachable cells below the start row, spread at random.
  std::vector<int> places;
  for (int c : room) {
    if (c >= kW) places.push_back(c);
  }
  for (int i = int(places.size()) - 1; i > 0; --i) std::swap(places[i], places[g.Range(0, i)]);
  const int count = std::min<int>(monsters, int(places.size()) / 3);
  for (int i = 0; i < count; ++i) cells[places[i]] = 'M';
  CobraRound round;
  round.cells = cells;
  return round;
}

}  // namespace

std::vector<std::string> MakeCobraRounds() {
  std::vector<std::string> rounds;
  int total_attempts = 0;
  for (int n = 1; n <= kCobraRounds; ++n) {
    const double d = (n - 1) / double(kCobraRounds - 1);
    int monsters = int(std::lround(3 + 49 * std::pow(d, 1.1)));
    CobraRound chosen{};
    bool found = false;
    for (int attempt = 0; !found; ++attempt) {
      // After many failures the round gets one monster fewer.
      if (attempt > 0 && attempt % 25 == 0 && monsters > 3) --monsters;
      const std::optional<CobraRound> round = Candidate(n, attempt, monsters);
      if (round && SolveCobraRound(*round)) {
        chosen = *round;
        found = true;
      }
      ++total_attempts;
    }
    rounds.push_back(chosen.Record());
    if (std::getenv("KELTAR_DATAGEN_DEBUG"))
      std::fprintf(stderr, "cobra %d: %d monsters, %d attempts so far\n", n, chosen.Monsters(),
                   total_attempts);
  }
  return rounds;
}

}  // namespace keltar::datagen
