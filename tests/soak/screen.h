#pragma once
// What the player sees, told from display memory the way a player tells it:
// the main menu by its bar, a submenu by its bar, the PLAY ROUND box by its
// fixed bar, a game or an editor by the captions of its side panel, a
// dialog box by its title, and the report of an unexpected failure by the
// numbers at the top left.
#include <string_view>

#include "machine/machine.h"
#include "platform/console_font.h"

namespace keltar::soak {

enum class Screen {
  kMainMenu,
  kSubmenu,
  kRoundChooser,
  kGame,
  kEditor,
  kDialog,
  kOther,  // an instruction page, a highscore table, the tempo screen, a change
};

struct Seen {
  Screen screen = Screen::kOther;
  int game = 0;         // 1 Ball, 2 Cobra, 3 Dia for a game or an editor
  int entry = 0;        // the entry under the bar of a menu (1..)
  int dialog = 0;       // the kind of an open dialog box (services/dialog_box.h)
  bool paused = false;  // a Dia game waits for P
};

// `submenu_game` is the game whose submenu runs (0 in the main menu).
Seen LookAt(const Machine& m, int submenu_game);

// True when the large letters of `text` are drawn with their top-left
// corner at (x, y) (x taken down to its byte column, as they are drawn);
// characters the letter sheet lacks are not looked at.
bool ShowsLabel(const Machine& m, int x, int y, std::string_view text);

// True when the top left shows a failure report as the games write it: a
// blank and a digit of small text in colour 15 on colour 0.
bool ShowsFailureReport(const std::uint8_t* pixels, const Font& font);

}  // namespace keltar::soak
