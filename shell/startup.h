#pragma once
// The entry of the game: start-up, the main menu, and the ways the program
// ends. Returns the exit status.
#include <filesystem>
#include <functional>

#include "platform/console_font.h"
#include "platform/platform.h"

namespace keltar {

class Machine;

// `started`, when given, sees the machine before the program starts (the
// scripted runner takes its screenshots from it).
int RunKeltar(Platform& platform, const Font& font, const std::filesystem::path& directory,
              const std::function<void(Machine&)>& started = {});

}  // namespace keltar
