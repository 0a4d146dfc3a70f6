#pragma once
// The main menu: five entries over the background picture, the three games,
// the tempo screen and the end of the program.
#include <string>

#include "shell/machine.h"
#include "shell/menu_widgets.h"
#include "shell/tempo_screen.h"

namespace keltar {

class Services;

class MainMenu {
 public:
  MainMenu(Machine& m, Services& s, std::string credit);
  // Runs until "END KELTAR I" is chosen; then throws ProgramExit{0}.
  [[noreturn]] void Run();

 private:
  void DrawBox();
  void MoveBar();
  // Polls until a game reports a result other than 7 (the whole screen was used).
  void Poll();
  // Runs the chosen game or the tempo screen; the game's result, 7 otherwise.
  int RunEntry();
  [[noreturn]] void End();

  Machine& m_;
  Services& s_;
  std::string credit_;
  TempoScreen tempo_;
  MenuBar bar_;
  int MenuEntry_ = 0;
};

}  // namespace keltar
