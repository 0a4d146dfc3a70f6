#pragma once
// Picture files: a 128-byte header (version 5, run-length coding, 4 planes of
// 1 bit, 80 bytes per plane row) and the run-length coded planes.
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "tools/datagen/canvas.h"

namespace keltar::datagen {

// Codes a 640 x 480 canvas. Every repeated byte and every byte of 0xC0 and
// above goes out as a run (a count byte 0xC1..0xFF and the value), and no run
// crosses the end of a plane row, so that the program's loader and the common
// readers of the format decode the same picture. The header carries the
// palette for those readers; the program takes its colours elsewhere.
std::vector<std::uint8_t> EncodePicture(const Canvas& picture, const Palette& palette);

}  // namespace keltar::datagen
