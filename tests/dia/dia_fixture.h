#pragma once
// KELTAR-DIA as a player reaches it: the real program, headless, on the
// committed data files, with the bar moved to the game's entry of the main
// menu.
#include "program_fixture.h"

namespace keltar::testing {

class DiaFixture : public ProgramFixture {
 protected:
  // The main-menu entry of the game.
  static constexpr int kMenuEntry = 3;

  // Waits for the main menu, then moves the bar to the game and presses Enter.
  void EnterSubmenu() {
    p_.Wait(0.5);
    for (int i = 1; i < kMenuEntry; ++i) Keys({kDown});
    Keys({kEnter});
  }
};

}  // namespace keltar::testing
