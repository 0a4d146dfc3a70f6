#pragma once
// The soak's watch on the Dia well: once a column has landed and its
// balls have burst and fallen, no line of three of one colour may be left.
// The moment to look is when the next column begins to appear: the first
// frame of its appearing stands in the spawn cell of the middle column and
// in the two cells under it (rows 0 and 1, which the new column covers
// anyway), and the rest of the well holds only balls at rest.
#include <string>

#include "machine/machine.h"

namespace keltar::soak {

class DiaLineWatch {
 public:
  // Called at every wait while the Dia submenu runs. Empty when all is
  // well, else the line left standing, with the well; `checked` is set when
  // it looked.
  std::string Look(const Machine& m, bool& checked);

 private:
  bool appearing_ = false;  // at the last wait, a column had begun to appear
};

}  // namespace keltar::soak
