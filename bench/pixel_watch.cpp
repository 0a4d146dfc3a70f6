// pixel_watch: what reaches the X server, independent of the program that
// draws it. Samples a rectangle of keltar's window (in the program's own
// 640 x 480 coordinates) as fast as the server answers, and writes a line
// each time its content changes:
//
//   change SECONDS HASH R,G,B    the time since the start, a hash of the
//                                rectangle, the colour of its top-left pixel
//   samples N                    at the end: how many samples were taken
//
//   pixel_watch X Y W H SECONDS  (DISPLAY set; the window titled "KELTAR I")
//
// The window's picture is found as the back end places it: the largest whole
// scale that fits, centred.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::optional<Window> FindWindow(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name != nullptr) {
    const bool found = std::strcmp(name, title) == 0;
    XFree(name);
    if (found) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return std::nullopt;
  std::optional<Window> result;
  for (unsigned i = 0; i < n && !result; ++i) result = FindWindow(d, children[i], title);
  if (children != nullptr) XFree(children);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: pixel_watch X Y W H SECONDS\n");
    return 2;
  }
  const int lx = std::atoi(argv[1]), ly = std::atoi(argv[2]), lw = std::atoi(argv[3]),
            lh = std::atoi(argv[4]);
  const double seconds = std::atof(argv[5]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "pixel_watch: no X display\n");
    return 1;
  }
  std::optional<Window> w;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  while (!(w = FindWindow(d, DefaultRootWindow(d), "KELTAR I")) && elapsed() < seconds) {
  }
  if (!w) {
    std::fprintf(stderr, "pixel_watch: no window \"KELTAR I\"\n");
    return 1;
  }
  XWindowAttributes a{};
  XGetWindowAttributes(d, *w, &a);
  int scale = std::min(a.width / 640, a.height / 480);
  if (scale < 1) scale = 1;
  const int ox = (a.width - 640 * scale) / 2, oy = (a.height - 480 * scale) / 2;
  std::fprintf(stderr, "window %dx%d scale %d\n", a.width, a.height, scale);
  std::uint64_t last = 0;
  long samples = 0;
  while (elapsed() < seconds) {
    XImage* img = XGetImage(d, *w, ox + lx * scale, oy + ly * scale, unsigned(lw * scale),
                            unsigned(lh * scale), AllPlanes, ZPixmap);
    if (img == nullptr) continue;
    ++samples;
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img->height; y += scale)
      for (int x = 0; x < img->width; x += scale) h = (h ^ XGetPixel(img, x, y)) * 1099511628211ull;
    if (h != last) {
      const unsigned long p = XGetPixel(img, 0, 0);
      std::printf("change %.4f %016llx %lu,%lu,%lu\n", elapsed(), (unsigned long long)h,
                  (p >> 16) & 255, (p >> 8) & 255, p & 255);
      std::fflush(stdout);
      last = h;
    }
    XDestroyImage(img);
  }
  std::printf("samples %ld\n", samples);
  XCloseDisplay(d);
  return 0;
}
