#pragma once
// Writes indexed pictures as PNG files for review and screenshots.
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace keltar {

// Writes width x height colour indices (row after row) through the 6-bit
// palette as an RGB PNG. Returns false with *error set when the file cannot
// be written.
bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height,
                     const Palette& palette, std::string* error = nullptr);

}  // namespace keltar
