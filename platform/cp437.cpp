/*
 * Converts text between code page 437 and UTF-8, with single Unicode characters as the step
 * between. Two tables hold the bytes that differ from ASCII; they are indexed directly in one
 * direction and searched in the other, so both directions agree on the same entries. The string
 * functions split or build the UTF-8 themselves and leave the choice of character to the
 * single-character functions.
 */
#include "platform/cp437.h"

#include <array>

namespace keltar {

namespace {
// Bytes 0x80..0xFF.
constexpr char32_t kHigh[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// Bytes 0x01..0x1F and 0x7F show as symbols.
constexpr char32_t kLow[32] = {
    0,    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// The size of u decides the length, and each following byte carries six bits: U+2588 becomes E2 96
// 88.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xF0 | (u >> 18));
    out += char(0x80 | ((u >> 12) & 0x3F));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}
}  // namespace

char32_t Cp437ToUnicode(std::uint8_t c) {
  // Byte 0x81 is entry 1 of the table, ü.
  if (c >= 0x80) return kHigh[c - 0x80];
  if (c < 0x20) return kLow[c];
  if (c == 0x7F) return U'⌂';
  return c;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t u) {
  // 0x7F is left out because that byte stands for ⌂, so U+007F itself has no byte.
  if (u >= 0x20 && u < 0x7F) return std::uint8_t(u);
  for (int i = 0; i < 128; ++i) {
    if (kHigh[i] == u) return std::uint8_t(0x80 + i);
  }
  // The symbols of the low bytes (the section sign and the pilcrow of a
  // German keyboard among them); control characters themselves are no text.
  for (int i = 1; i < 32; ++i) {
    if (kLow[i] == u) return std::uint8_t(i);
  }
  if (u == U'⌂') return 0x7F;
  return std::nullopt;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (unsigned char c : cp437) AppendUtf8(out, Cp437ToUnicode(c));
  return out;
}

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t u;
    int len;
    if (c < 0x80) {
      u = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07, len = 4;
    } else {
      // A byte that cannot start a character is skipped alone, and reading resumes at the next
      // one.
      ++i;
      continue;
    }
    // A character cut off by the end of the text is dropped, which also keeps the loop below
    // inside s.
    if (i + std::size_t(len) > s.size()) break;
    for (int k = 1; k < len; ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += std::size_t(len);
    // For ü, C3 BC gives (3 << 6) | 0x3C = 0xFC and so byte 0x81. Line breaks and tabs have no
    // byte here and vanish from the result.
    if (auto b = UnicodeToCp437(u)) out += char(*b);
  }
  return out;
}

}  // namespace keltar
