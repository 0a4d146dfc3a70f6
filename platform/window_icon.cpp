/*
 * Decodes the built-in PNG into RGBA bytes and hands them to SDL as the window's icon. A failed
 * decode or a picture that is not square gives size 0, and the window is then left alone.
 */
#include "platform/window_icon.h"

#include <SDL.h>
#include <png.h>

#include <cstddef>

namespace keltar {

// packaging/icons/keltar-128.png, built in (window_icon_png.cpp, made by CMake).
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

WindowIcon DecodeWindowIcon() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return {};
  image.format = PNG_FORMAT_RGBA;
  WindowIcon icon;
  // PNG_IMAGE_SIZE depends on the format, hence RGBA first: 128 x 128 needs 65536 bytes.
  icon.rgba.resize(PNG_IMAGE_SIZE(image));
  if (image.width != image.height ||
      !png_image_finish_read(&image, nullptr, icon.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  icon.size = int(image.width);
  return icon;
}

void SetWindowIcon(SDL_Window* window) {
  WindowIcon icon = DecodeWindowIcon();
  if (icon.size == 0) return;
  // The surface borrows icon.rgba, so icon must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.rgba.data(), icon.size, icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace keltar
