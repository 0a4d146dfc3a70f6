#pragma once
// The 8 x 16 character font of small text: 256 glyphs in code page 437
// order, 16 rows each, bit 7 the leftmost pixel. It is read at start-up from
// the system's console font.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keltar {

struct Font {
  std::array<std::array<std::uint8_t, 16>, 256> glyphs{};
};

// Where the console font is looked for, in order.
const std::vector<std::string>& DefaultFontPaths();

// Reads a PSF 1 or PSF 2 font of 8 x 16 glyphs, gzip-compressed or plain.
// When the font carries a Unicode table, each code page 437 character gets
// the glyph the table gives for it; otherwise the glyphs are taken in order.
// Returns nothing (and sets *error) when the file is missing or not such a font.
std::optional<Font> LoadFontFile(const std::string& path, std::string* error = nullptr);

// The first of the paths that holds a usable font.
std::optional<Font> LoadConsoleFont(const std::vector<std::string>& paths = DefaultFontPaths());

}  // namespace keltar
