#include "shell/game_entries.h"

// The games are not part of the program yet: their entries go straight back
// to the main menu, leaving the screen as it was.
namespace keltar {

int BallSubmenu(Machine&, Services&) {
  return 7;
}
int CobraSubmenu(Machine&, Services&) {
  return 7;
}
int DiaSubmenu(Machine&, Services&) {
  return 7;
}

}  // namespace keltar
