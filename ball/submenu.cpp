#include "ball/submenu.h"

namespace keltar::ball {

// The game is not part of the program yet: its entry goes straight back to
// the main menu, leaving the screen as it was.
SubmenuResult BallSubmenu(Machine&, Services&) {
  return SubmenuResult::kBoxRestored;
}

}  // namespace keltar::ball
