#pragma once
// Picture files: 128-byte header and run-length coded bit planes, decoded
// straight into display memory from row 0 down.
#include <string>

#include "display/display.h"

namespace keltar {

// Decodes the picture into display memory and returns true, or returns false
// and leaves display memory unchanged: the file is missing or unreadable, its
// coding is not run-length, or its header asks for more than display memory
// holds (last row above 818, more than 80 bytes per plane row, planes outside
// 1..4). Only rows 0..y max are written; the rest of memory keeps its content.
// Only a regular file is read: a FIFO, a device or a directory of that name
// is refused at once, never waited on. When `why` is given, a refusal puts
// its reason there ("No such file or directory", "5 colour planes").
bool LoadPicture(Display& display, const std::string& path, std::string* why = nullptr);

}  // namespace keltar
