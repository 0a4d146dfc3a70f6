/*
 * Reads cells by the colour on the screen, with a bounds check first, so callers may probe
 * neighbours past the edge without testing for it.
 */
#include "ball/probes.h"

#include "ball/layout.h"

namespace keltar::ball {

int CellContent(const Display& d, int c, int r) {
  if (c < 1 || c > kColumns || r < 1 || r > kRows) return kOutside;
  return ContentAt(d, CellX(c), CellY(r));
}

int CountFreeCells(const Display& d) {
  int count = 0;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      if (CellContent(d, c, r) == kEmpty) ++count;
    }
  }
  return count;
}

}  // namespace keltar::ball
