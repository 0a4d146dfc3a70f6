#pragma once
// The main menu: five entries over the background picture, the three games,
// the tempo screen and the end of the program.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "machine/menu_widgets.h"
#include "machine/submenu_result.h"
#include "shell/tempo_screen.h"

namespace keltar {

class Services;

// The submenus of the three games, in the order of the menu's entries.
using GameEntry = std::function<SubmenuResult(Machine&, Services&)>;
using GameEntries = std::array<GameEntry, 3>;
// KELTAR-BALL, KELTAR-COBRA and KELTAR-DIA.
GameEntries TheGames();

class MainMenu {
 public:
  MainMenu(Machine& m, Services& s, std::string credit, GameEntries games = TheGames());
  // Runs until "END KELTAR I" is chosen; then throws ProgramExit{0}.
  [[noreturn]] void Run();

 private:
  void DrawBox();
  void MoveBar();
  // Polls until a game reports that it used the whole screen.
  void Poll();
  // Runs the chosen game or the tempo screen and says what is on the screen.
  SubmenuResult RunEntry();
  [[noreturn]] void End();

  Machine& m_;
  Services& s_;
  std::string credit_;
  GameEntries games_;
  TempoScreen tempo_;
  MenuBar bar_;
  int MenuEntry_ = 0;
  // A failure report waiting for the rebuilt menu screen: error, location.
  std::optional<std::pair<int, int>> failure_;
};

}  // namespace keltar
