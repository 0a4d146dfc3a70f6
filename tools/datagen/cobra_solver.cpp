#include "tools/datagen/cobra_solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <unordered_set>

namespace keltar::datagen {

namespace {

constexpr int kW = kCobraColumns, kH = kCobraRows, kN = kCobraCells;
constexpr int kDirs[4] = {2, 4, 6, 8};

int Neighbour(int cell, int d) {
  const int c = cell % kW, r = cell / kW;
  switch (d) {
    case 2:
      return r + 1 < kH ? cell + kW : -1;
    case 4:
      return c > 0 ? cell - 1 : -1;
    case 6:
      return c + 1 < kW ? cell + 1 : -1;
    default:
      return r > 0 ? cell - kW : -1;
  }
}

// The snake as the planner sees it: the visible cells from the head to the
// tail end, the monsters still on the board and the obstacles.
struct State {
  std::deque<int> body;
  std::array<bool, kN> occupied{};
  std::array<bool, kN> monster{};
  int monsters = 0;

  bool Free(int cell, const std::array<bool, kN>& obstacle) const {
    return cell >= 0 && !obstacle[cell] && (monster[cell] || !occupied[cell]);
  }
  // One step by the game's rules; false when the step is blocked or leaves
  // the snake stuck with monsters left.
  bool Move(int d, const std::array<bool, kN>& obstacle) {
    const int target = Neighbour(body.front(), d);
    if (!Free(target, obstacle)) return false;
    if (monster[target]) {
      monster[target] = false;
      --monsters;
    } else {
      occupied[body.back()] = false;
      body.pop_back();
    }
    body.push_front(target);
    occupied[target] = true;
    if (monsters == 0) return true;
    for (int dd : kDirs) {
      if (Free(Neighbour(target, dd), obstacle)) return true;
    }
    return false;
  }
  std::uint64_t Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    for (int c : body) h = (h ^ std::uint64_t(c + 1)) * 1099511628211ull;
    for (int i = 0; i < kN; ++i) {
      if (monster[i]) h = (h ^ std::uint64_t(1000 + i)) * 1099511628211ull;
    }
    return h;
  }
};

// Earliest arrival at every cell when the snake moves without growing: a
// body cell opens once the tail has passed it (the cell of body index i
// opens for the step number len - i + 1).
struct Reach {
  std::array<int, kN> time;
  std::array<int, kN> from;  // the direction of the step into the cell
};

Reach Flood(const State& s, const std::array<bool, kN>& obstacle) {
  Reach r;
  r.time.fill(-1);
  r.from.fill(0);
  std::array<int, kN> opens{};
  const int len = int(s.body.size());
  for (int i = 0; i < len; ++i) opens[s.body[i]] = len - i + 1;
  std::vector<int> frontier = {s.body.front()};
  r.time[s.body.front()] = 0;
  for (int t = 0; !frontier.empty(); ++t) {
    std::vector<int> next;
    for (int cell : frontier) {
      for (int d : kDirs) {
        const int n = Neighbour(cell, d);
        if (n < 0 || obstacle[n] || r.time[n] >= 0) continue;
        if (!s.monster[n] && t + 1 < opens[n]) continue;  // the body is still there
        r.time[n] = t + 1;
        r.from[n] = d;
        next.push_back(n);
      }
    }
    frontier = std::move(next);
  }
  return r;
}

std::vector<int> PathTo(const Reach& r, int target, int head) {
  std::vector<int> path;
  for (int cell = target; cell != head;) {
    const int d = r.from[cell];
    path.push_back(d);
    cell = Neighbour(cell, 10 - d);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// A state is safe when the head can still reach the tail end: following its
// tail the snake can never be caught.
bool Safe(const State& s, const std::array<bool, kN>& obstacle) {
  if (s.monsters == 0) return true;
  const Reach r = Flood(s, obstacle);
  return r.time[s.body.back()] >= 0;
}

class Search {
 public:
  Search(const CobraRound& round, const SolverLimits& limits) : limits_(limits) {
    for (int i = 0; i < kN; ++i) {
      obstacle_[i] = round.cells[i] == '1';
      start_.monster[i] = round.cells[i] == 'M';
    }
    // The snake's start: head in column 10 of row 0, tail end in column 2.
    for (int c = 10; c >= 2; --c) {
      start_.body.push_back(c);
      start_.occupied[c] = true;
      start_.monster[c] = false;  // a monster under the snake is not shown
      obstacle_[c] = false;
    }
    obstacle_[1] = false;  // the blank piece
    start_.monster[1] = false;
    for (int i = 0; i < kN; ++i) start_.monsters += start_.monster[i] ? 1 : 0;
  }

  std::optional<std::vector<int>> Run() {
    std::vector<int> moves;
    if (Solve(start_, moves)) return moves;
    return std::nullopt;
  }

 private:
  bool Apply(State& s, const std::vector<int>& path, std::vector<int>& moves) {
    for (int d : path) {
      if (!s.Move(d, obstacle_)) return false;
      moves.push_back(d);
      if (s.monsters == 0) return true;
    }
    return true;
  }

  bool Solve(const State& s, std::vector<int>& moves) {
    if (s.monsters == 0) return true;
    if (++nodes_ > limits_.nodes) return false;
    if (!failed_.insert(s.Hash()).second) return false;
    const int head = s.body.front();
    const Reach r = Flood(s, obstacle_);
    std::vector<std::pair<int, int>> targets;  // arrival time, cell
    for (int i = 0; i < kN; ++i) {
      if (s.monster[i] && r.time[i] > 0) targets.push_back({r.time[i], i});
    }
    std::sort(targets.begin(), targets.end());
    if (int(targets.size()) > limits_.candidates) targets.resize(limits_.candidates);
    for (const auto& [time, cell] : targets) {
      State next = s;
      std::vector<int> tried;
      if (!Apply(next, PathTo(r, cell, head), tried)) continue;
      if (!Safe(next, obstacle_)) continue;
      const std::size_t mark = moves.size();
      moves.insert(moves.end(), tried.begin(), tried.end());
      if (Solve(next, moves)) return true;
      moves.resize(mark);
    }
    // No monster can be taken safely from here: follow the tail a few
    // steps to change the snake's shape, then plan again.
    const int tail = s.body.back();
    if (r.time[tail] > 0) {
      const std::vector<int> path = PathTo(r, tail, head);
      for (int steps : {2, 5, 9}) {
        if (steps > int(path.size())) break;
        State next = s;
        std::vector<int> tried;
        if (!Apply(next, std::vector<int>(path.begin(), path.begin() + steps), tried)) break;
        if (!Safe(next, obstacle_)) continue;
        const std::size_t mark = moves.size();
        moves.insert(moves.end(), tried.begin(), tried.end());
        if (Solve(next, moves)) return true;
        moves.resize(mark);
      }
    }
    return false;
  }

  SolverLimits limits_;
  std::array<bool, kN> obstacle_{};
  State start_;
  int nodes_ = 0;
  std::unordered_set<std::uint64_t> failed_;
};

}  // namespace

std::optional<std::vector<int>> SolveCobraRound(const CobraRound& round,
                                                const SolverLimits& limits) {
  return Search(round, limits).Run();
}

}  // namespace keltar::datagen
