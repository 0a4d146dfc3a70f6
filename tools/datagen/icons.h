#pragma once
// The program's icon for desktop menus: the first letter of the chrome title
// on its night sky, cut square from the title picture.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keltar::datagen {

struct Icon {
  int size = 0;                   // size x size pixels
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row after row
};

// The sizes of the hicolor theme that the package installs.
inline constexpr int kIconSizes[] = {48, 128, 256};

// The icon at every size, each pixel the average of the title picture's
// pixels it covers (a whole multiple simply repeats them).
std::vector<Icon> BuildIcons();

// The file name of an icon: keltar-SIZE.png.
std::string IconFileName(int size);

// Writes every icon into dir (which must exist) as an RGB PNG.
bool WriteIcons(const std::filesystem::path& dir, std::string* error);

}  // namespace keltar::datagen
