#include "ball/modes.h"

namespace keltar::ball {

namespace {
constexpr int kColours = 6;
}

void ColourSnake(Random& rnd, Mode mode, WorkingTables& t, int length) {
  auto& colour = t.ball_colour;
  if (mode == Mode::kSuper) {
    for (int i = length; i >= 1; --i) {
      const std::size_t at = std::size_t(i);
      do {
        colour[at] = std::int16_t(rnd.Whole(kColours));
      } while (i < length && colour[at] == colour[at + 1]);
    }
    return;
  }
  for (int i = length; i >= 1; i -= 2) {
    const std::size_t at = std::size_t(i);
    colour[at] = std::int16_t(rnd.Whole(kColours));
    colour[at - 1] = colour[at];  // with an odd length this reaches entry 0, which no one reads
  }
}

}  // namespace keltar::ball
