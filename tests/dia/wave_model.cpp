#include "wave_model.h"

namespace keltar::testing::diamodel {

namespace {

struct Line {
  std::vector<Cell> cells;
  int direction;
};

bool OnGrid(int c, int r) {
  return c >= 0 && c < kWidth && r >= 0 && r < kHeight;
}

// The cells from (c, r) on, a step of (dc, dr) at a time, until the grid ends.
Line Walk(int c, int r, int dc, int dr, int direction) {
  Line line{{}, direction};
  for (; OnGrid(c, r); c += dc, r += dr) line.cells.push_back({c, r});
  return line;
}

// The six passes of a wave, line by line in the order they are walked.
std::vector<Line> Passes() {
  std::vector<Line> lines;
  for (int r = 0; r <= 16; ++r) lines.push_back(Walk(0, r, 1, 0, 1));
  for (int c = 0; c <= 10; ++c) lines.push_back(Walk(c, 0, 0, 1, 2));
  for (int r = 16; r >= 1; --r) lines.push_back(Walk(0, r, 1, 1, 4));  // falling, down the left
  for (int r = 15; r >= 0; --r)
    lines.push_back(Walk(10, r, -1, -1, 4));  // falling, up from the right
  for (int r = 16; r >= 1; --r)
    lines.push_back(Walk(10, r, -1, 1, 3));  // rising, down from the right
  for (int r = 15; r >= 0; --r) lines.push_back(Walk(0, r, 1, -1, 3));  // rising, up from the left
  return lines;
}

const std::vector<Line>& TheLines() {
  static const std::vector<Line> lines = Passes();
  return lines;
}

// Every stretch of three or more equal balls on the line, as [first, end) indices.
std::vector<std::pair<std::size_t, std::size_t>> Stretches(const Grid& g, const Line& line) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  const std::vector<Cell>& cells = line.cells;
  auto at = [&](std::size_t i) {
    return g[std::size_t(cells[i].row)][std::size_t(cells[i].column)];
  };
  std::size_t i = 0;
  while (i < cells.size()) {
    std::size_t end = i + 1;
    while (end < cells.size() && at(end) == at(i)) ++end;
    if (at(i) != 0 && end - i >= 3) found.push_back({i, end});
    i = end;
  }
  return found;
}

// Closes every column's gaps downwards; true when a ball moved.
bool Fall(Grid& g) {
  bool moved = false;
  for (int c = 0; c < kWidth; ++c) {
    std::vector<int> balls;  // from the foot up
    for (int r = kHeight - 1; r >= 0; --r)
      if (g[std::size_t(r)][std::size_t(c)] != 0)
        balls.push_back(g[std::size_t(r)][std::size_t(c)]);
    for (int r = kHeight - 1, k = 0; r >= 0; --r, ++k) {
      const int want = k < int(balls.size()) ? balls[std::size_t(k)] : 0;
      int& cell = g[std::size_t(r)][std::size_t(c)];
      if (cell != want) moved = true;
      cell = want;
    }
  }
  return moved;
}

}  // namespace

Wave Scan(const Grid& grid, const Task& task) {
  Wave w;
  for (const Line& line : TheLines()) {
    for (const auto& [first, end] : Stretches(grid, line)) {
      const Cell& c = line.cells[first];
      if (task.direction == line.direction &&
          grid[std::size_t(c.row)][std::size_t(c.column)] == task.colour)
        w.task = true;
      for (std::size_t i = first; i < end; ++i) w.recorded.push_back(line.cells[i]);
    }
  }
  return w;
}

Clearing Clear(Grid grid, const Task& task, bool arcade) {
  Clearing result;
  for (;;) {
    Wave w = Scan(grid, task);
    for (const Cell& c : w.recorded) grid[std::size_t(c.row)][std::size_t(c.column)] = 0;
    w.moved = Fall(grid);
    result.points += 10 * int(w.recorded.size());
    if (w.task && arcade) {
      result.points += 300;
      ++result.tasks_paid;
    }
    result.waves.push_back(w);
    if (!w.moved) break;
  }
  result.after = grid;
  return result;
}

std::optional<Cell> LineOfThree(const Grid& grid) {
  for (const Line& line : TheLines()) {
    const auto found = Stretches(grid, line);
    if (!found.empty()) return line.cells[found.front().first];
  }
  return std::nullopt;
}

std::string Show(const Grid& grid) {
  std::string text;
  for (const auto& row : grid) {
    for (int v : row) text += v == 0 ? '.' : char('0' + v);
    text += '\n';
  }
  return text;
}

}  // namespace keltar::testing::diamodel
