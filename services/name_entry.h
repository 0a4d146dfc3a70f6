#pragma once
// The name of a new highscore, typed in large letters in the CONGRATULATIONS
// box: up to ten letters and blanks, lower case turned into upper case.
#include <string>

#include "machine/machine.h"

namespace keltar {

// Opens the box, lets the player type and closes it again. RETURN or the
// tenth character accepts; ESC, or a name of blanks only, gives "UNKNOWN".
std::string EnterName(Machine& m);

}  // namespace keltar
