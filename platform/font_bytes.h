#pragma once
// The bytes of a font file. The desktop build reads gzip-compressed and plain
// files alike (font_bytes_gzip.cpp); the web build carries its font plain and
// needs no zlib (font_bytes_plain.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keltar {

std::optional<std::vector<std::uint8_t>> ReadFontBytes(const std::string& path);

}  // namespace keltar
