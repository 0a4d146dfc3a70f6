/*
 * Finds runs by walking a fixed table of lines over the well and reading each cell's colour from
 * the screen, which it leaves unchanged. The table is built once and serves both the scan and the
 * count that sizes the match list, so that capacity follows the lines if they change.
 */
#include "dia/matching.h"

#include "dia/layout.h"
#include "dia/probes.h"

namespace keltar::dia {

namespace {
bool InWell(int c, int r) {
  return c >= 0 && c < kColumns && r >= 0 && r < kRows;
}

int LineLength(const ScanLine& l) {
  int n = 0;
  for (int c = l.c, r = l.r; InWell(c, r); c += l.dc, r += l.dr) ++n;
  return n;
}

std::vector<ScanLine> MakeScanLines() {
  std::vector<ScanLine> lines;
  for (int r = 0; r < kRows; ++r) lines.push_back({0, r, 1, 0, direction::kHorizontal});
  for (int c = 0; c < kColumns; ++c) lines.push_back({c, 0, 0, 1, direction::kVertical});
  // Row 0 is left out because the next pass walks the diagonal through (0, 0), from (10, 10).
  for (int r = kRows - 1; r >= 1; --r) lines.push_back({0, r, 1, 1, direction::kFalling});
  for (int r = kRows - 2; r >= 0; --r)
    lines.push_back({kColumns - 1, r, -1, -1, direction::kFalling});
  for (int r = kRows - 1; r >= 1; --r)
    lines.push_back({kColumns - 1, r, -1, 1, direction::kRising});
  for (int r = kRows - 2; r >= 0; --r) lines.push_back({0, r, 1, -1, direction::kRising});
  return lines;
}
}  // namespace

const std::vector<ScanLine>& ScanLines() {
  static const std::vector<ScanLine> lines = MakeScanLines();
  return lines;
}

std::size_t MostMatchEntries() {
  std::size_t n = 0;
  for (const ScanLine& l : ScanLines()) {
    const int length = LineLength(l);
    if (length >= 3) n += std::size_t(length);
  }
  return n;
}

ScanResult FindMatches(const Display& d, const Task& task) {
  ScanResult result;
  auto record = [&](int c, int r) {
    result.entries.push_back({std::int16_t(CellX(c)), std::int16_t(CellY(r))});
  };
  for (const ScanLine& l : ScanLines()) {
    int run_colour = 0;
    int run_length = 0;  // equal balls after the run's first one
    for (int c = l.c, r = l.r; InWell(c, r); c += l.dc, r += l.dr) {
      const int v = CellColour(d, c, r);
      if (v == 0) {
        run_colour = 0;
        run_length = 0;
      } else if (v == run_colour) {
        ++run_length;
      } else {
        run_length = 0;
        run_colour = 0;
      }
      // Four equal balls take run_length through 0, 1, 2, 3: the third records three cells, the
      // fourth one more.
      if (run_length == 2) {  // the third equal ball: the two before it join the list too
        if (run_colour == task.TaskPixel && l.direction == task.TaskDirection)
          result.task_done = true;
        record(c - 2 * l.dc, r - 2 * l.dr);
        record(c - l.dc, r - l.dr);
        record(c, r);
      } else if (run_length > 2) {
        record(c, r);
      }
      // The ball that broke a run starts the next, so colours 10, 12, 12, 12 still give a run of
      // three.
      if (v != 0 && run_length == 0) run_colour = v;
    }
  }
  return result;
}

}  // namespace keltar::dia
