#include "dia/probes.h"

#include "dia/layout.h"

namespace keltar::dia {

namespace {
// Where the probes lie relative to the column's top-left corner.
constexpr int kCentreDx = kCell / 2;         // its own centre pixel column
constexpr int kBelowDy = kColumnHeight + 2;  // the third line below it
constexpr int kLeftDx = kCentreDx - kCell;   // centre of the cells to the left
constexpr int kRightDx = kCentreDx + kCell;  // ... and to the right
constexpr int kSideLines = kColumnHeight;    // lines 1..72 below the column's top
}  // namespace

int CellColour(const Display& d, int c, int r) {
  return d.ReadPixel(CentreX(c), CentreY(r));
}

int ProbeBelow(const Display& d, const FallingColumn& col) {
  return d.ReadPixel(col.X + kCentreDx, col.Y + kBelowDy);
}

bool SideIsBlocked(const Display& d, const FallingColumn& col, int side) {
  const int x = col.X + (side < 0 ? kLeftDx : kRightDx);
  bool blocked = false;
  for (int i = 1; i <= kSideLines; ++i) blocked = blocked || d.ReadPixel(x, col.Y + i) != 0;
  return blocked;
}

}  // namespace keltar::dia
