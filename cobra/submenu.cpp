#include "cobra/submenu.h"

namespace keltar::cobra {

// The game is not part of the program yet: its entry goes straight back to
// the main menu, leaving the screen as it was.
SubmenuResult CobraSubmenu(Machine&, Services&) {
  return SubmenuResult::kBoxRestored;
}

}  // namespace keltar::cobra
