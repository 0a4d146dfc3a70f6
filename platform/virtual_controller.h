#pragma once
// SDL's virtual game controller with every button and axis, for tests and
// benchmarks that play with a controller where none is plugged in.
#include <SDL.h>

namespace keltar {

// Attaches one; its device index, or -1 (SDL_GetError says why).
inline int AttachVirtualController(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace keltar
