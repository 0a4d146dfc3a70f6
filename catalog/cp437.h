// Code page 437: the character set the catalog is stored, shown and printed in.
//
// The table gives the Unicode character for each of the 256 codes, with the
// graphic symbols of the control range (so code 3 is a heart) as text screens
// show them. Code 0 and code 255 (a non-breaking blank) show as blanks.
//
// Texts in the program's sources are written in UTF-8 and turned into CP437
// by the compiler: "Österreich ┌─┐"_cp437 is a std::string_view of CP437 bytes,
// and a character without a CP437 code is a compile-time error.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace catalog {

inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    // 0x30
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    // 0x40
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    // 0x50
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    // 0x60
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    // 0x70
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 0x90
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // 0xA0
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // 0xC0
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // 0xD0
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // 0xF0
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U' ',
};

// The character a CP437 code is shown as.
constexpr char32_t UnicodeFromCp437(unsigned char code) {
  return kCp437ToUnicode[code];
}

// The nearest ASCII character of a code, for terminals that can show no
// more: letters without their accents, '-', '=', '|' and '+' for lines and
// corners, '#' and ':' for blocks and shades, something alike for the rest.
constexpr char AsciiFromCp437(unsigned char code) {
  constexpr std::string_view kLow = " oo*****#o#mfdd*><|!PS-|^v><L-^v";
  constexpr std::string_view kHigh =
      "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"   // 0x80
      "aiounNao?--%%!<>::#|++++++|+++++"   // 0xA0
      "++++-++++++++=+++++++++++++#####"   // 0xC0
      "asGpSsutFTOd8fen=+><()-~o..vn2# ";  // 0xE0
  static_assert(kLow.size() == 32 && kHigh.size() == 128);
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return '^';  // the house
  if (code < 0x80) return static_cast<char>(code);
  return kHigh[code - 0x80];
}

namespace cp437_detail {

// Decodes the UTF-8 code point that starts at text[i] and advances i past it;
// -1 for a malformed sequence (i then moves on by one byte).
constexpr long NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07;
    extra = 3;
  } else {
    return -1;
  }
  const std::size_t after_lead = i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
      i = after_lead;
      return -1;
    }
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return static_cast<long>(cp);
}

// The CP437 code of a character; -1 when code page 437 has none.
constexpr int Cp437FromCodePoint(long cp) {
  if (cp >= 0 && cp < 0x80) return static_cast<int>(cp);  // ASCII, control codes included
  for (int code = 0; code < 256; ++code) {
    if (code >= 0x20 && code < 0x7F) continue;  // ASCII was handled above
    if (code == 0 || code == 0xFF) continue;    // both show as blanks; a blank is 0x20
    if (static_cast<long>(kCp437ToUnicode[code]) == cp) return code;
  }
  return -1;
}

// A UTF-8 string literal usable as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  consteval std::string_view View() const { return {bytes, N - 1}; }  // without the zero
};

template <Utf8Literal S>
consteval std::size_t CodePointCount() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < S.View().size(); ++count) {
    if (NextCodePoint(S.View(), i) < 0) throw "invalid UTF-8 in a CP437 text";
  }
  return count;
}

template <Utf8Literal S>
consteval auto Encode() {
  std::array<char, CodePointCount<S>()> out{};
  std::size_t i = 0;
  for (char& c : out) {
    const int code = Cp437FromCodePoint(NextCodePoint(S.View(), i));
    if (code < 0) throw "character without a code in code page 437";
    c = static_cast<char>(code);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kEncoded = Encode<S>();

}  // namespace cp437_detail

// CP437 text as UTF-8.
inline std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const char32_t u = UnicodeFromCp437(static_cast<unsigned char>(c));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// UTF-8 text (a file name, a command's answer) as CP437; characters without
// a code, and malformed bytes, become '?'.
inline std::string Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = cp437_detail::Cp437FromCodePoint(cp437_detail::NextCodePoint(utf8, i));
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

inline namespace literals {

template <cp437_detail::Utf8Literal S>
constexpr std::string_view operator""_cp437() {
  return {cp437_detail::kEncoded<S>.data(), cp437_detail::kEncoded<S>.size()};
}

}  // namespace literals

}  // namespace catalog
