#pragma once
// The dialog box of every short question: a framed 320 x 80 panel that
// slides down from the top edge, drops a little, bounces and settles at
// y 65..144, and slides back out when it is closed. It only draws; the
// caller reads the keys it wants while the box is open.
//
// While a box is open it owns two store areas: the composed box at
// x 320..639, y 700..779 and the saved screen x 88..407, y 0..199 at
// x 320..639, y 500..699.
#include <string_view>

#include "machine/machine.h"
#include "services/texts.h"

namespace keltar {

// The kinds of box and their texts.
namespace dialog {
inline constexpr int kBreak = 1;         // BREAK / CONTINUE GAME / Y  OR  N
inline constexpr int kTrainer = 2;       // TRAINER / CONTINUE GAME / Y  OR  N
inline constexpr int kEditor = 3;        // EDITOR / SAVE  CHANGES / Y  OR  N
inline constexpr int kFindRound = 5;     // FIND ROUND NR. / INPUT (English NO.)
inline constexpr int kCongratulate = 7;  // CONGRATULATIONS / NAME
inline constexpr int kDiskError = 9;     // DISK / ERROR / the last data file's name

inline constexpr int kOpen = 1, kClose = 2;
}  // namespace dialog

// Draws the box of a kind into the store (x 320..639, y 700..779) with the
// lines of the texts given. A kind without texts gives the bare framed panel.
// Kind 9 centres file_name, with its surrounding blanks removed, around x 488.
void ComposeDialog(Display& display, const Texts& texts, int kind, std::string_view file_name);

// Saves the screen under the box, composes it and runs the opening
// animation (163 steps of Delay 0.2); returns when the box has settled.
void OpenDialog(Machine& m, int kind);

// Runs the closing animation (161 steps of Delay 0.2); the screen under the
// box comes back exactly as it was before the box opened.
void CloseDialog(Machine& m);

// action 1 opens a box of the kind, action 2 closes the open box (kind is
// not looked at); any other action does nothing.
void ShowDialog(Machine& m, int kind, int action);

}  // namespace keltar
