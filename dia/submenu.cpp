#include "dia/submenu.h"

namespace keltar::dia {

// The game is not part of the program yet: its entry goes straight back to
// the main menu, leaving the screen as it was.
SubmenuResult DiaSubmenu(Machine&, Services&) {
  return SubmenuResult::kBoxRestored;
}

}  // namespace keltar::dia
