#pragma once
// The game's own handler of run-time failures: a failing step shows its
// error number and location at the top left of the screen, and the game
// goes on with the next step. Failures of the data files (DiskError) and a
// missing picture (PictureMissing) are not run-time failures: they pass on
// to the top of the program, which ends through its messages.
#include <exception>

#include "machine/machine.h"
#include "services/error_handling.h"

namespace keltar::cobra {

// Locations of the steps, by the routine they belong to (hundreds) and the
// step within it.
namespace where {
inline constexpr int kStart = 100, kNewGame = 200, kNewLife = 300, kPlayLoop = 400;
inline constexpr int kRoundComplete = 500, kLifeLost = 600, kGameOver = 700;
inline constexpr int kEditor = 800, kSubmenu = 900;
}  // namespace where

template <class Step>
void Guarded(Machine& m, int location, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    ReportRuntimeError(m, RuntimeErrorNumber(e), location);
  }
}

}  // namespace keltar::cobra
