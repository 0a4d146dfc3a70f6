#pragma once
// Builds the main menu's screen: both pictures decoded, the store filled with
// the pieces of the menus, frames and the tempo screen, and the background
// with the credit line left on the screen. Runs behind a black palette.
#include <string>

#include "machine/machine.h"

namespace keltar {

// The credit line at the foot of the main menu, in the language.
std::string CreditLine(Language language = Language::kGerman);

// Throws PictureMissing when a picture cannot be loaded.
void MainMenuSetup(Machine& m, const std::string& credit);

}  // namespace keltar
