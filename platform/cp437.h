#pragma once
// Code page 437, the character set of every text of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keltar {

// The Unicode character of a code page 437 byte (0 stays 0).
char32_t Cp437ToUnicode(std::uint8_t c);
// The code page 437 byte of a Unicode character, if it has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t u);

std::string Cp437ToUtf8(std::string_view cp437);
// Characters without a code page 437 byte are dropped.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace keltar
