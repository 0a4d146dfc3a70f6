/*
 * Turns Cobra records into rounds and back, and replays one life of a round from a list of
 * requested directions. PlayCobraLife builds a Life, whose constructor lays the snake over the
 * cells, and Play then runs one Step per request. Everything is decided from shown_, the visible
 * board, and each completed step clears and refills the four blocked flags that the next turn is
 * checked against.
 */
#include "tools/datagen/cobra_rules.h"

#include <algorithm>

namespace keltar::datagen {

CobraRound CobraRound::FromRecord(std::string_view record) {
  CobraRound r;
  // Cell i sits at byte 15 + i, so cell 209 is byte 224. A record that is too short is filled up
  // with empty cells.
  for (int i = 0; i < kCobraCells; ++i) {
    const std::size_t at = 15 + std::size_t(i);
    const char ch = at < record.size() ? record[at] : '0';
    r.cells[i] = ch == '1' || ch == 'M' ? ch : '0';
  }
  return r;
}

std::string CobraRound::Record() const {
  return std::string(15, '0') + std::string(cells.begin(), cells.end());
}

int CobraRound::Monsters() const {
  return int(std::count(cells.begin(), cells.end(), 'M'));
}

namespace {

// What a cell shows, as far as the probes can tell.
enum class Shown { kEmpty, kObstacle, kMonster, kSnake };

class Life {
 public:
  explicit Life(const CobraRound& round) {
    for (int i = 0; i < kCobraCells; ++i) {
      shown_[i] = round.cells[i] == '1'   ? Shown::kObstacle
                  : round.cells[i] == 'M' ? Shown::kMonster
                                          : Shown::kEmpty;
    }
    // The snake lies in row 0 heading right: entry k in column 11 - k.
    length_ = 10;
    // Entry 1 is the head in column 10 and entry 10 the blank piece in column 1, so only nine
    // cells show the snake. Anything the round holds under these ten cells is overwritten and not
    // counted.
    for (int k = 1; k <= length_; ++k) {
      x_[k] = 11 - k, y_[k] = 0, d_[k] = 6;
      shown_[Cell(x_[k], 0)] = k < length_ ? Shown::kSnake : Shown::kEmpty;
    }
    // A new game's counter is 0, so drawing the snake ran no stuck test; the
    // monsters are counted after the snake is drawn.
    CountMonsters();
  }

  CobraOutcome Play(const std::vector<int>& requests) {
    CobraOutcome out;
    int requested = 6, current = 6;
    for (std::size_t pass = 0;; ++pass) {
      if (monsters_left_ <= 0) {
        out.finished = true;
        break;
      }
      if (pass >= requests.size()) break;
      ++out.passes;
      const int key = requests[pass];
      if (key == 2 || key == 4 || key == 6 || key == 8) requested = key;
      // The flag comes from the step before, so a stuck snake is reported only if another request
      // follows. That pass is counted but makes no step.
      if (stuck_) {
        out.stuck = true;
        break;
      }
      // A refused turn keeps the old direction for this step, while the request stays and is tried
      // again on later passes.
      if (!Blocked(requested)) current = requested;
      Step(current);
    }
    out.length = length_;
    out.head_column = x_[1], out.head_row = y_[1];
    return out;
  }

 private:
  static int Cell(int c, int r) { return c + kCobraColumns * r; }
  static bool OnBoard(int c, int r) {
    return c >= 0 && r >= 0 && c < kCobraColumns && r < kCobraRows;
  }
  static int FlagIndex(int d) { return d == 2 ? 0 : d == 4 ? 1 : d == 6 ? 2 : 3; }
  bool& Blocked(int d) { return blocked_[FlagIndex(d)]; }
  static void Target(int c, int r, int d, int& tc, int& tr) {
    tc = c + (d == 6) - (d == 4);
    tr = r + (d == 2) - (d == 8);
  }

  // The probes of a step into the neighbour in direction d: a monster is
  // free; an obstacle, any visible part of the snake or the frame blocks.
  bool MonsterAt(int c, int r) const {
    return OnBoard(c, r) && shown_[Cell(c, r)] == Shown::kMonster;
  }
  bool BlocksAt(int c, int r) const {
    if (!OnBoard(c, r)) return true;
    const Shown s = shown_[Cell(c, r)];
    return s == Shown::kObstacle || s == Shown::kSnake;
  }

  void CountMonsters() {
    monsters_left_ = int(std::count(shown_.begin(), shown_.end(), Shown::kMonster));
  }

  void Step(int d) {
    int tc, tr;
    Target(x_[1], y_[1], d, tc, tr);
    bool ate = false;
    if (MonsterAt(tc, tr)) {
      ate = true;
    } else if (BlocksAt(tc, tr)) {
      Blocked(d) = true;
      return;
    }
    if (ate) {
      ++length_;
      --monsters_left_;
    }
    // Copying from the back keeps each entry until it has moved on. A first step right puts the
    // blank in column 2; if it eats, entry 11 takes column 1 and column 2 stays snake.
    for (int k = length_; k >= 2; --k) x_[k] = x_[k - 1], y_[k] = y_[k - 1], d_[k] = d_[k - 1];
    blocked_ = {};
    x_[1] = tc, y_[1] = tr, d_[1] = d;
    shown_[Cell(tc, tr)] = Shown::kSnake;
    shown_[Cell(x_[length_ - 1], y_[length_ - 1])] = Shown::kSnake;
    shown_[Cell(x_[length_], y_[length_])] = Shown::kEmpty;  // the blank piece
    if (ate) CountMonsters();
    StuckTest();
  }

  void StuckTest() {
    if (monsters_left_ == 0) return;
    for (int d : {2, 4, 6, 8}) {
      int tc, tr;
      Target(x_[1], y_[1], d, tc, tr);
      if (MonsterAt(tc, tr)) continue;
      if (BlocksAt(tc, tr)) Blocked(d) = true;
    }
    stuck_ = blocked_[0] && blocked_[1] && blocked_[2] && blocked_[3];
  }

  std::array<Shown, kCobraCells> shown_{};
  // Entries run from 1. Ten at the start plus at most 200 monsters outside the start cells make
  // 210, which fits.
  std::array<int, 252> x_{}, y_{}, d_{};
  int length_ = 0;
  int monsters_left_ = 0;
  std::array<bool, 4> blocked_{};
  bool stuck_ = false;
};

}  // namespace

CobraOutcome PlayCobraLife(const CobraRound& round, const std::vector<int>& requests) {
  return Life(round).Play(requests);
}

}  // namespace keltar::datagen
