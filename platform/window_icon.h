#pragma once
// The program's icon on its window, which window managers show in their task
// bars and switchers: the 128 x 128 icon of packaging/icons, built into the
// program so that every start has it, installed or not.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace keltar {

struct WindowIcon {
  int size = 0;                    // width and height; 0 when it could not be decoded
  std::vector<std::uint8_t> rgba;  // size x size pixels, 4 bytes each, rows top down
};

WindowIcon DecodeWindowIcon();

// A window that cannot be given the icon plays without it.
void SetWindowIcon(SDL_Window* window);

}  // namespace keltar
