// Two ways of getting a changed part of a 2x picture into a window on an X
// server, measured for the program and the server together:
//
//   put 2x     the part scaled on this side and sent as it is shown
//              (XPutImage of the 2x pixels: what the back end does)
//   render 1x  the part sent at 1x into a picture-sized pixmap on the server
//              (XPutImage of a quarter of the bytes), which the server
//              scales into the window (XRender, nearest pixels)
//   shm 2x     the 2x part from shared memory, waiting for the server to
//              have taken it (XShmPutImage and XSync: what SDL does)
//
// for one 24 x 24 cell, a row of text (640 x 16), a strip of the Ball box
// (456 x 48: a snake's head and tail in one row), a column of half the
// screen's height (120 x 240) and a quarter of the screen (320 x 240)
// changed per frame, one flush per frame as the back end
// does. Prints the processor time per frame of this program and of the X
// server (from /proc/PID/schedstat of the server's pid, the first argument).
// bench/x11_send.sh starts it under an Xvfb of its own.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480, kScale = 2;
constexpr int kFrames = 2000;

double ProcessSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double ServerSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns * 1e-9;
}

struct Part {
  const char* name;
  int w, h;  // at 1x
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x11_send_bench X_SERVER_PID\n");
    return 2;
  }
  const int server = std::atoi(argv[1]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11_send_bench: no X display\n");
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XRenderQueryExtension(d, &event_base, &error_base)) {
    std::fprintf(stderr, "x11_send_bench: the server has no XRender\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  const int depth = DefaultDepth(d, screen);
  Window win =
      XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kW * kScale, kH * kScale, 0, 0, 0);
  XMapWindow(d, win);
  XSync(d, False);
  GC gc = XCreateGC(d, win, 0, nullptr);

  // The picture at 1x and at 2x, random colours of a 16-colour palette.
  std::mt19937 rng(1);
  std::vector<std::uint32_t> one(std::size_t(kW) * kH), two(std::size_t(kW) * kH * 4);
  for (auto& p : one) p = 0xFF000000u | (rng() & 0xC0C0C0u);
  for (int y = 0; y < kH * kScale; ++y)
    for (int x = 0; x < kW * kScale; ++x)
      two[std::size_t(y) * kW * kScale + x] = one[std::size_t(y / kScale) * kW + x / kScale];
  auto image = [&](std::vector<std::uint32_t>& px, int w, int h) {
    XImage* im =
        XCreateImage(d, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(px.data()),
                     unsigned(w), unsigned(h), 32, w * 4);
    im->byte_order = LSBFirst;
    return im;
  };
  XImage* im1 = image(one, kW, kH);
  XImage* im2 = image(two, kW * kScale, kH * kScale);

  // The server's copy of the 1x picture, and the scaling into the window.
  Pixmap pm = XCreatePixmap(d, win, kW, kH, unsigned(depth));
  XRenderPictFormat* format = XRenderFindVisualFormat(d, visual);
  Picture src = XRenderCreatePicture(d, pm, format, 0, nullptr);
  Picture dst = XRenderCreatePicture(d, win, format, 0, nullptr);
  XTransform t{};
  t.matrix[0][0] = XDoubleToFixed(1.0 / kScale);
  t.matrix[1][1] = XDoubleToFixed(1.0 / kScale);
  t.matrix[2][2] = XDoubleToFixed(1.0);
  XRenderSetPictureTransform(d, src, &t);
  XRenderSetPictureFilter(d, src, FilterNearest, nullptr, 0);
  XPutImage(d, pm, gc, im1, 0, 0, 0, 0, kW, kH);
  // The 2x picture in shared memory.
  XShmSegmentInfo shm{};
  XImage* ims = XShmCreateImage(d, visual, unsigned(depth), ZPixmap, nullptr, &shm,
                                unsigned(kW * kScale), unsigned(kH * kScale));
  shm.shmid = shmget(IPC_PRIVATE, std::size_t(ims->bytes_per_line) * ims->height, IPC_CREAT | 0600);
  shm.shmaddr = ims->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(d, &shm);
  XSync(d, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);
  std::memcpy(ims->data, two.data(), two.size() * 4);

  const Part parts[] = {{"cell 24 x 24", 24, 24},
                        {"text row 640 x 16", 640, 16},
                        {"strip 456 x 48", 456, 48},
                        {"column 120 x 240", 120, 240},
                        {"quarter 320 x 240", 320, 240}};
  const char* ways[] = {"put 2x", "render 1x", "shm 2x"};
  std::printf("%-20s %-10s %12s %12s %12s\n", "part (1x)", "way", "program us", "server us",
              "together us");
  for (const Part& part : parts) {
    for (int way = 0; way < 3; ++way) {
      XSync(d, False);
      const double p0 = ProcessSeconds(), s0 = ServerSeconds(server);
      for (int f = 0; f < kFrames; ++f) {
        const int x = (f * 24) % (kW - part.w + 1) / 8 * 8;
        const int y = (f * 24 / kW * 24) % (kH - part.h + 1);
        if (way == 0) {
          XPutImage(d, win, gc, im2, x * kScale, y * kScale, x * kScale, y * kScale,
                    unsigned(part.w * kScale), unsigned(part.h * kScale));
        } else if (way == 2) {
          XShmPutImage(d, win, gc, ims, x * kScale, y * kScale, x * kScale, y * kScale,
                       unsigned(part.w * kScale), unsigned(part.h * kScale), False);
          XSync(d, False);
        } else {
          XPutImage(d, pm, gc, im1, x, y, x, y, unsigned(part.w), unsigned(part.h));
          XRenderComposite(d, PictOpSrc, src, None, dst, x * kScale, y * kScale, 0, 0, x * kScale,
                           y * kScale, unsigned(part.w * kScale), unsigned(part.h * kScale));
        }
        XFlush(d);
      }
      XSync(d, False);
      const double p = (ProcessSeconds() - p0) / kFrames * 1e6;
      const double s = (ServerSeconds(server) - s0) / kFrames * 1e6;
      std::printf("%-20s %-10s %12.1f %12.1f %12.1f\n", part.name, ways[way], p, s, p + s);
    }
  }
  XShmDetach(d, &shm);
  XDestroyImage(ims);
  shmdt(shm.shmaddr);
  im1->data = nullptr;
  im2->data = nullptr;
  XDestroyImage(im1);
  XDestroyImage(im2);
  XRenderFreePicture(d, src);
  XRenderFreePicture(d, dst);
  XFreePixmap(d, pm);
  XFreeGC(d, gc);
  XCloseDisplay(d);
  return 0;
}
