#pragma once
// The entry of the game: start-up, the main menu, and the ways the program
// ends. Returns the exit status.
#include <filesystem>
#include <functional>

#include "display/data_files.h"
#include "platform/console_font.h"
#include "platform/platform.h"
#include "shell/main_menu.h"

namespace keltar {

// `started`, when given, sees the machine before the program starts (the
// scripted runner takes its screenshots from it); tests may put stand-ins in
// place of the games. The settings are the machine's before `started` runs.
int RunKeltar(Platform& platform, const Font& font, const DataDirs& directory,
              const std::function<void(Machine&)>& started = {}, GameEntries games = TheGames(),
              const RunSettings& settings = {});

}  // namespace keltar
