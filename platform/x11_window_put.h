#pragma once
// Parts of a window's surface sent to the X server without waiting for it.
//
// SDL shows a window surface through the X server's shared-memory images
// and then waits for the server to finish (one round trip, 30 to 50
// microseconds even for a single cell). A small part is cheaper sent
// with the request itself: the pixels are copied into the connection at
// once, so the surface may change again straight away, and the server
// draws them while the program goes on. Large parts (a whole 2x picture
// is five megabytes) still go the shared-memory way.
#include <SDL.h>

namespace keltar {

class X11WindowPut {
 public:
  X11WindowPut() = default;
  ~X11WindowPut() { Detach(); }
  X11WindowPut(const X11WindowPut&) = delete;
  X11WindowPut& operator=(const X11WindowPut&) = delete;

  // Takes the window's X server connection. False (and nothing attached)
  // when the window is not on X11 or its visual is not 24-bit true colour
  // kept in 32-bit pixels with red, green and blue in the bytes of XRGB.
  bool Attach(SDL_Window* window);
  void Detach();
  bool Attached() const { return gc_ != nullptr; }

  // Sends the rectangles of the surface to the same places in the window
  // and hands them to the server. False when nothing was sent: not
  // attached, or the surface is not in the window's pixel layout.
  bool Put(const SDL_Surface& surface, const SDL_Rect* rects, int count);

 private:
  void* display_ = nullptr;   // SDL's own connection: the requests stay in order with SDL's
  unsigned long window_ = 0;  // the window's XID
  void* visual_ = nullptr;
  int depth_ = 0;
  void* gc_ = nullptr;
};

}  // namespace keltar
