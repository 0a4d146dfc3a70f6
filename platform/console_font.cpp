/*
 * Turns a PSF console font into 256 glyphs in code page 437 order. The loader reads the whole
 * file, takes the layout from whichever of the two header forms matches, and checks the size
 * before it touches a glyph. If the font has a Unicode table, that is inverted into a map from
 * character to glyph, which the last loop consults for each code page byte. The path search simply
 * repeats this until one file loads.
 */
#include "platform/console_font.h"

#include <map>

#include "platform/cp437.h"
#include "platform/font_bytes.h"

namespace keltar {

const std::vector<std::string>& DefaultFontPaths() {
  // The order matters, as LoadConsoleFont stops at the first font that loads; the list is built
  // once and lives on, so the reference stays valid.
  static const std::vector<std::string> paths = {
      "/usr/share/consolefonts/default8x16.psf.gz",
      "/usr/share/kbd/consolefonts/default8x16.psf.gz",
      "/usr/share/kbd/consolefonts/default8x16.psfu.gz",
      "/usr/lib/kbd/consolefonts/default8x16.psf.gz",
      "/usr/lib/kbd/consolefonts/default8x16.psfu.gz",
      "/lib/kbd/consolefonts/default8x16.psf.gz",
      "/lib/kbd/consolefonts/default8x16.psfu.gz",
  };
  return paths;
}

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t o) {
  // The caller makes sure that four bytes exist at o. The top byte is widened before the shift,
  // since as an int it could reach the sign bit.
  return d[o] | (d[o + 1] << 8) | (d[o + 2] << 16) | (std::uint32_t(d[o + 3]) << 24);
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Decodes one UTF-8 character at d[i]; advances i.
char32_t NextUtf8(const std::vector<std::uint8_t>& d, std::size_t& i, std::size_t end) {
  std::uint8_t c = d[i++];
  // The lead byte tells how many bytes follow: C3 84 has one, giving (3 << 6) | 4 = 0xC4. A
  // character cut off at end yields the bits read so far.
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t u = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
  while (more-- > 0 && i < end) u = (u << 6) | (d[i++] & 0x3F);
  return u;
}

}  // namespace

std::optional<Font> LoadFontFile(const std::string& path, std::string* error) {
  auto data = ReadFontBytes(path);
  if (!data) {
    Fail(error, "cannot read " + path);
    return std::nullopt;
  }
  const auto& d = *data;
  std::size_t glyph_offset = 0, glyph_count = 0, glyph_size = 0, table = 0;
  bool psf2 = false, has_table = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const int mode = d[2];
    glyph_size = d[3];
    glyph_count = (mode & 0x01) ? 512 : 256;
    has_table = (mode & 0x06) != 0;
    glyph_offset = 4;
    // PSF 1 glyphs are always 8 pixels wide, so the byte count alone gives the height.
    if (glyph_size != 16) {
      Fail(error, path + " is not an 8 x 16 font");
      return std::nullopt;
    }
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864ab572u) {
    psf2 = true;
    glyph_offset = Le32(d, 8);
    has_table = (Le32(d, 12) & 1) != 0;
    glyph_count = Le32(d, 16);
    glyph_size = Le32(d, 20);
    if (Le32(d, 24) != 16 || Le32(d, 28) != 8 || glyph_size != 16) {
      Fail(error, path + " is not an 8 x 16 font");
      return std::nullopt;
    }
  } else {
    Fail(error, path + " is not a PSF font");
    return std::nullopt;
  }
  // The last loop needs glyphs 0 to 255 even without a table. A PSF 1 font of 256 glyphs takes at
  // least 4 + 256 * 16 = 4100 bytes.
  if (glyph_count < 256 || d.size() < glyph_offset + glyph_count * glyph_size) {
    Fail(error, path + " is too short");
    return std::nullopt;
  }
  table = glyph_offset + glyph_count * glyph_size;

  // Unicode -> glyph index, from the font's table when it has one.
  std::map<char32_t, std::size_t> by_unicode;
  if (has_table) {
    std::size_t i = table;
    for (std::size_t g = 0; g < glyph_count && i < d.size(); ++g) {
      bool in_sequence = false;
      if (psf2) {
        while (i < d.size() && d[i] != 0xFF) {
          if (d[i] == 0xFE) {
            in_sequence = true;
            ++i;
            continue;
          }
          char32_t u = NextUtf8(d, i, d.size());
          // A sequence describes combined characters, so its parts must not claim this glyph.
          // emplace keeps the first glyph listed for a character.
          if (!in_sequence) by_unicode.emplace(u, g);
        }
        ++i;
      } else {
        while (i + 1 < d.size()) {
          char32_t u = d[i] | (d[i + 1] << 8);
          i += 2;
          if (u == 0xFFFF) break;
          if (u == 0xFFFE) {
            in_sequence = true;
            continue;
          }
          if (!in_sequence) by_unicode.emplace(u, g);
        }
      }
    }
  }

  Font font;
  for (int c = 0; c < 256; ++c) {
    std::size_t g = std::size_t(c);
    // Byte 0 has no character to look up and keeps glyph 0; a character the table lacks keeps the
    // glyph at its own position.
    if (!by_unicode.empty() && c != 0) {
      auto it = by_unicode.find(Cp437ToUnicode(std::uint8_t(c)));
      if (it != by_unicode.end()) g = it->second;
    }
    for (int row = 0; row < 16; ++row) font.glyphs[c][row] = d[glyph_offset + g * glyph_size + row];
  }
  return font;
}

std::optional<Font> LoadConsoleFont(const std::vector<std::string>& paths) {
  for (const auto& p : paths) {
    // No error text is asked for: a path that fails just leads to the next.
    if (auto f = LoadFontFile(p)) return f;
  }
  return std::nullopt;
}

}  // namespace keltar
