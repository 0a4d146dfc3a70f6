#pragma once
// The game's own handler of run-time failures: a step that fails is reported
// by its error number and its step number in the top-left corner of the
// screen, nothing else is drawn, and the game goes on with the next step.
// A failing data file (DiskError) or a missing picture (PictureMissing) is
// no run-time failure of the game: they pass on to the top of the program,
// which ends through the DISK ERROR box or the picture message.
#include <exception>

#include "machine/machine.h"
#include "services/error_handling.h"

namespace keltar::dia {

// The step numbers a report names.
enum class Step : int {
  kStart = 1,          // the start of a game
  kFall = 10,          // one fall step of the column, its landing included
  kLanding = 20,       // after a landing: the next task, the next column
  kKey = 30,           // the action of a key
  kRecordEntry = 40,   // one ball entered into the match list
  kBurst = 50,         // the burst animation of a wave
  kLetBallsFall = 60,  // the balls above the gaps falling
  kWavePoints = 70,    // the points of a wave
  kTaskPoints = 80,    // the task's points of a wave
};

template <class F>
void RunStep(Machine& m, Step step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportRuntimeError(m, RuntimeErrorNumber(e), int(step));
  }
}

}  // namespace keltar::dia
