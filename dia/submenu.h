#pragma once
// The KELTAR-DIA entry of the main menu: the game's submenu box and what is
// reached from it.
#include "machine/submenu_result.h"

namespace keltar {
class Machine;
class Services;
}  // namespace keltar

namespace keltar::dia {

// Returns kBoxRestored when the player went back and only the submenu's own
// box was on the screen (already restored); kScreenUsed when the whole screen
// was used and the main menu must build itself anew.
SubmenuResult DiaSubmenu(Machine& m, Services& s);

}  // namespace keltar::dia
