#pragma once
// The 99 boxes of the Cobra game.
#include <string>
#include <vector>

namespace keltar::datagen {

// One 225-byte record per round: 15 unused bytes ('0') and 14 lines of 15
// cells, '1' obstacle, 'M' monster, '0' empty. Row 0, where the snake
// starts, is free. From a few monsters in an open box to many among walls;
// only boxes that the solver finishes in one life are kept.
std::vector<std::string> MakeCobraRounds();

}  // namespace keltar::datagen
