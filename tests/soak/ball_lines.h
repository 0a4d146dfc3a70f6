#pragma once
// The soak's watch on the Ball box: once a snake has come to rest (or been
// bombed) and its balls have dropped and burst, no line of three of one
// colour may be left that the clearing would burst. The moment to look is
// the first poll of the snake that follows: the new snake is not drawn yet,
// so the box holds only balls at rest and blocks. A snake that has not
// stepped has its first two segments on the entry cell; no moving snake
// has.
#include <string>

#include "machine/machine.h"

namespace keltar::soak {

class BallLineWatch {
 public:
  // Called at every poll of the keyboard while the Ball submenu runs. Empty
  // when all is well, else what was left standing, with the box; `checked`
  // is set when it looked.
  std::string Look(const Machine& m, bool& checked);

 private:
  bool snake_waiting_ = false;  // at the last poll, a snake had not stepped yet
};

}  // namespace keltar::soak
