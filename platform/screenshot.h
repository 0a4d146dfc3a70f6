#pragma once
// The screenshot key (PrintScreen or F12): the 640 x 480 picture as the
// player sees it, through the current palette, saved as a PNG file named
// with the date and time in the player's pictures directory.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace keltar {

// The player's pictures directory: $XDG_PICTURES_DIR; else the one that
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs) names for
// XDG_PICTURES_DIR; else ~/Pictures. Empty without any of them and HOME.
// `env` reads an environment variable ("" when unset).
std::filesystem::path PicturesDirectory(const std::function<std::string(const char*)>& env);

// "keltar-2026-12-21-194312.png" for the local time, "...-194312-2.png" for
// the second one of the same second (n = 2), and so on.
std::string ScreenshotName(const std::tm& local, int n = 1);

struct SavedScreenshot {
  bool saved = false;
  std::filesystem::path path;  // the file written
  std::string error;           // why not
};

// Writes the visible rows (640 x 480 colour indices) through the palette
// into `dir`, which is created when missing, under a name of the local time
// `when` that no file there has yet.
SavedScreenshot SaveScreenshot(const std::uint8_t* pixels, const Palette& palette,
                               const std::filesystem::path& dir, std::time_t when);

}  // namespace keltar
