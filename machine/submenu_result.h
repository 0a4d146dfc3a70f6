#pragma once
// What a game's submenu tells the main menu when it returns.
namespace keltar {

enum class SubmenuResult {
  // The player went back: only the submenu's own box was on the screen and
  // it has been restored, so the main menu simply goes on polling.
  kBoxRestored,
  // A game, an editor, an instruction page or a highscore table used the
  // whole screen: the main menu builds itself anew from its set-up.
  kScreenUsed,
};

}  // namespace keltar
