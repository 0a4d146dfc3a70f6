#include "clearing_model.h"

namespace keltar::testing::ballmodel {

namespace {

constexpr int kPointsPerBase = 10;
constexpr std::int32_t kLifeAt = 5000;
// Lines are looked for from their lowest cell (a row from its leftmost),
// so a base below the two entry rows finds every line it can see: up,
// right, up and right, up and left, in that order.
constexpr int kLowestBaseRow = 3;
constexpr std::array<std::array<int, 2>, 4> kDirections = {{{0, -1}, {1, 0}, {1, -1}, {-1, -1}}};

void Earn(Game& g, int points) {
  Tally& t = g.tally;
  t.score += points;
  t.extra_life_points += points;
  if (t.extra_life_points >= kLifeAt) {
    t.extra_life_points = 0;
    ++t.lives;
    ++t.lives_given;
  }
}

void Move(Game& g, int c, int r, int to_c, int to_r) {
  g.board.Set(to_c, to_r, g.board.At(c, r));
  g.board.Set(c, r, kFree);
  ++g.tally.falls;
}

// One look over every base; true when a line went.
bool BurstOnce(Game& g) {
  Board& b = g.board;
  bool found_any = false;
  for (int r = kRows; r >= kLowestBaseRow; --r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (!b.IsBall(c, r)) continue;
      // The base's colour is remembered: once the first line through it has
      // gone, its other lines are still told by that colour.
      const char colour = b.At(c, r);
      bool this_base = false;
      for (const auto& [dc, dr] : kDirections) {
        if (b.At(c + dc, r + dr) != colour || b.At(c + 2 * dc, r + 2 * dr) != colour) continue;
        for (int k = 0; k < 3; ++k) b.Set(c + k * dc, r + k * dr, kFree);
        ++g.tally.bursts;
        this_base = found_any = true;
      }
      if (this_base) Earn(g, kPointsPerBase);
    }
  }
  return found_any;
}

bool SideOpen(const Board& b, int c, int r, int side) {
  // The frame counts as occupied; off the box nothing is a block, but the
  // cell below beside the frame is never free either.
  return b.At(c + side, r) != kWall && b.At(c + side, r + 1) == kFree;
}

// One ball slides from (c, r) until it rests; true when it moved at all.
bool SlideBall(Game& g, int c, int r) {
  const Board& b = g.board;
  bool went = false;
  while (r < kRows) {
    if (b.At(c, r + 1) == kFree) {
      Move(g, c, r, c, r + 1);
      ++r;
      went = true;
      continue;
    }
    // Every ball that finds itself sitting on something turns the
    // preference over, whether it can slide or not.
    g.side_preference = (g.side_preference + 1) % 2;
    const int first = g.side_preference == 1 ? +1 : -1;
    int side = 0;
    if (SideOpen(b, c, r, first)) {
      side = first;
    } else if (SideOpen(b, c, r, -first)) {
      side = -first;
    } else {
      break;
    }
    Move(g, c, r, c + side, r + 1);
    c += side;
    ++r;
    went = true;
  }
  return went;
}

}  // namespace

Board Board::FromRows(const std::vector<std::string>& rows) {
  Board b;
  for (std::size_t i = 0; i < rows.size() && i < std::size_t(kRows); ++i)
    for (std::size_t j = 0; j < rows[i].size() && j < std::size_t(kColumns); ++j)
      b.rows[i][j] = rows[i][j];
  return b;
}

char Board::At(int c, int r) const {
  if (c < 1 || c > kColumns || r < 1 || r > kRows) return '+';
  return rows[std::size_t(r - 1)][std::size_t(c - 1)];
}

bool Board::IsBall(int c, int r) const {
  const char k = At(c, r);
  return k != kFree && k != kWall && k != '+';
}

std::string Show(const Board& b) {
  std::string s;
  for (int r = 1; r <= kRows; ++r) {
    s += (r < 10 ? " " : "") + std::to_string(r) + " " + b.rows[std::size_t(r - 1)] + "\n";
  }
  return s;
}

void Drop(Game& g) {
  Board& b = g.board;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = kRows; r >= 1; --r) {
      if (!b.IsBall(c, r)) continue;
      for (int at = r; at < kRows && b.At(c, at + 1) == kFree; ++at) Move(g, c, at, c, at + 1);
    }
  }
}

void Burst(Game& g) {
  while (BurstOnce(g)) Drop(g);
}

void Settle(Game& g) {
  for (;;) {
    bool any_moved = false;
    for (int r = kRows; r >= 1; --r)
      for (int c = 1; c <= kColumns; ++c)
        if (g.board.IsBall(c, r) && SlideBall(g, c, r)) any_moved = true;
    Burst(g);
    if (g.super_mode || !any_moved) return;
  }
}

void Bomb(Game& g, const std::vector<std::array<int, 2>>& snake_cells) {
  for (const auto& [c, r] : snake_cells) g.board.Set(c, r, kFree);
  Settle(g);
}

void Sweep(Game& g, bool scoring) {
  Board& b = g.board;
  for (int r = kRows; r >= kLowestBaseRow; --r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (b.At(c, r) == kWall) continue;
      if (scoring && b.At(c, r) == kFree) Earn(g, 1);
      b.Set(c, r, kFree);
    }
  }
}

std::optional<Line> LineLeft(const Board& b) {
  for (int r = kLowestBaseRow; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (!b.IsBall(c, r)) continue;
      for (const auto& [dc, dr] : kDirections)
        if (b.At(c + dc, r + dr) == b.At(c, r) && b.At(c + 2 * dc, r + 2 * dr) == b.At(c, r))
          return Line{c, r, dc, dr};
    }
  }
  return std::nullopt;
}

}  // namespace keltar::testing::ballmodel
