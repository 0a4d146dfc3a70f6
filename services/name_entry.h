#pragma once
// The name of a new highscore, typed in large letters in the CONGRATULATIONS
// box: up to ten letters and blanks, lower case turned into upper case;
// keys without a character (arrows, F-keys) type nothing.
#include <string>

#include "machine/machine.h"
#include "platform/program_exit.h"

namespace keltar {

// The program was asked to end during the name entry (the window closed,
// SIGTERM, SIGINT, SIGHUP): the name typed so far, "UNKNOWN" when none, is
// the entry's; the caller saves the score under it and then ends with `exit`.
struct NameEntryEnded {
  std::string name;
  ProgramExit exit;
};

// Opens the box, lets the player type and closes it again. RETURN or the
// tenth character accepts; ESC, or a name of blanks only, gives "UNKNOWN".
// Throws NameEntryEnded when the program is asked to end meanwhile.
std::string EnterName(Machine& m);

}  // namespace keltar
