#pragma once
// The entry of the game: start-up, the main menu, and the ways the program
// ends. Returns the exit status.
#include <filesystem>

#include "platform/console_font.h"
#include "platform/platform.h"

namespace keltar {

int RunKeltar(Platform& platform, const Font& font, const std::filesystem::path& directory);

}  // namespace keltar
