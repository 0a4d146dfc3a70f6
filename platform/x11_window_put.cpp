#include "platform/x11_window_put.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace keltar {

namespace {

// The server keeps this depth in 32-bit pixels (ZPixmap), as XRGB.
bool ThirtyTwoBitPixels(::Display* d, int depth) {
  int n = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &n);
  bool found = false;
  for (int i = 0; i < n; ++i) {
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
  }
  if (formats != nullptr) XFree(formats);
  return found;
}

}  // namespace

bool X11WindowPut::Attach(SDL_Window* window) {
  Detach();
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return false;
  }
  ::Display* d = info.info.x11.display;
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, info.info.x11.window, &a) == 0 || a.visual == nullptr) return false;
  const Visual* v = a.visual;
  if ((a.depth != 24 && a.depth != 32) || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF || !ThirtyTwoBitPixels(d, a.depth)) {
    return false;
  }
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(d, info.info.x11.window, GCGraphicsExposures, &values);
  if (gc == nullptr) return false;
  display_ = d;
  window_ = info.info.x11.window;
  visual_ = a.visual;
  depth_ = a.depth;
  gc_ = gc;
  return true;
#else
  (void)window;
  return false;
#endif
}

void X11WindowPut::Detach() {
  if (gc_ != nullptr) XFreeGC(static_cast<::Display*>(display_), static_cast<GC>(gc_));
  gc_ = nullptr;
  display_ = nullptr;
  visual_ = nullptr;
  window_ = 0;
}

bool X11WindowPut::Put(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
  if (!Attached() || surface.format == nullptr || surface.format->BytesPerPixel != 4 ||
      surface.format->Rmask != 0xFF0000 || surface.format->Gmask != 0xFF00 ||
      surface.format->Bmask != 0xFF) {
    return false;
  }
  auto* d = static_cast<::Display*>(display_);
  // An image header over the surface's own pixels: XPutImage copies what it
  // sends into the connection, the pixels stay the surface's.
  XImage* image = XCreateImage(d, static_cast<Visual*>(visual_), unsigned(depth_), ZPixmap, 0,
                               static_cast<char*>(surface.pixels), unsigned(surface.w),
                               unsigned(surface.h), 32, surface.pitch);
  if (image == nullptr) return false;
  // The pixels are in this machine's byte order; Xlib swaps them for a
  // server of the other one.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  for (int i = 0; i < count; ++i) {
    SDL_Rect r = rects[i];
    const SDL_Rect whole = {0, 0, surface.w, surface.h};
    if (!SDL_IntersectRect(&r, &whole, &r)) continue;
    XPutImage(d, window_, static_cast<GC>(gc_), image, r.x, r.y, r.x, r.y, unsigned(r.w),
              unsigned(r.h));
  }
  image->data = nullptr;  // not the image's to free
  XDestroyImage(image);
  XFlush(d);
  return true;
}

}  // namespace keltar
