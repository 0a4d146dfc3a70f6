#pragma once
// Finds a way for the Cobra snake to eat every monster of a round in one
// life, planning one monster at a time and backtracking when a plan leaves
// the snake nowhere to go.
#include <optional>
#include <vector>

#include "tools/datagen/cobra_rules.h"

namespace keltar::datagen {

struct SolverLimits {
  int nodes = 6000;    // planning steps before the search gives up
  int candidates = 5;  // nearest monsters tried at each step
};

// The steps of the way found (direction codes 2, 4, 6, 8, one per pass of
// the game loop), or nothing when the search gave up. The same round always
// gives the same answer.
std::optional<std::vector<int>> SolveCobraRound(const CobraRound& round,
                                                const SolverLimits& limits = {});

}  // namespace keltar::datagen
