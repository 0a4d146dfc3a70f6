#pragma once
// Small stand-in pictures for whole-program tests: a sheet of pieces with
// recognisable frame tiles, letters and rolling-ball frames, and a patterned
// background.
#include <filesystem>

#include "display/display.h"

namespace keltar::testing {

// Writes rows 0..479 of the display as a 4-plane run-length picture file.
void WritePicture(const Display& d, const std::filesystem::path& path);

// Writes KEL1PIC1.PQ and KEL1PIC2.PQ into dir.
void WriteTestPictures(const std::filesystem::path& dir);

}  // namespace keltar::testing
