/*
 * Copies the box from the display into the plain clearing model and asks that for a leftover line.
 * Look does so once per snake, on the first poll that finds both leading segments on the entry
 * cell.
 */
#include "ball_lines.h"

#include "ball/layout.h"
#include "ball/probes.h"
#include "clearing_model.h"

namespace keltar::soak {

namespace {
// The box as the plain model of the clearing rules reads it: each ball by
// its centre colour.
testing::ballmodel::Board ReadBox(const Display& d) {
  testing::ballmodel::Board b;
  for (int r = 1; r <= ball::kRows; ++r) {
    for (int c = 1; c <= ball::kColumns; ++c) {
      // A colour k becomes the letter 'a' + k, so equal letters mean equal colours.
      const int k = ball::CellContent(d, c, r);
      b.Set(c, r,
            k == ball::kEmpty   ? testing::ballmodel::kFree
            : k == ball::kBlock ? testing::ballmodel::kWall
                                : char('a' + k));
    }
  }
  return b;
}
}  // namespace

std::string BallLineWatch::Look(const Machine& m, bool& checked) {
  const WorkingTables& t = m.tables;
  const bool waiting = t.segment_x[1] == ball::kEntryX && t.segment_y[1] == ball::kEntryY &&
                       t.segment_x[2] == ball::kEntryX && t.segment_y[2] == ball::kEntryY;
  const bool new_snake = waiting && !snake_waiting_;
  // This must be stored before any return, or the same waiting snake would count as new at the
  // next poll.
  snake_waiting_ = waiting;
  checked = false;
  if (!new_snake) return {};
  checked = true;
  const testing::ballmodel::Board box = ReadBox(m.display);
  const auto line = testing::ballmodel::LineLeft(box);
  if (!line) return {};
  return "a Ball line of three left standing from column " + std::to_string(line->column) +
         ", row " + std::to_string(line->row) + ":\n" + testing::ballmodel::Show(box);
}

}  // namespace keltar::soak
