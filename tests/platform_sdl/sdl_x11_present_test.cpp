// What the X server shows of the window after frames in which parts
// changed: small parts are sent with the request and not waited for, large
// ones through shared memory; either way the window on the server must hold
// exactly the picture of display memory. Runs under an X server of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "display/display.h"
#include "platform/sdl_platform.h"
#include "tests/platform_sdl/own_x_server.h"

namespace keltar {
namespace {

using X11Present = OwnXServer;

TEST_F(X11Present, TheServersWindowHoldsThePictureAfterSmallAndLargeChanges) {
  platform_->SetPresentInterval(0);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(platform_->window(), &info));
  ::Display* x = info.info.x11.display;  // the back end's own connection: read after its puts
  int w = 0, h = 0;
  SDL_GetWindowSize(platform_->window(), &w, &h);
  const PictureLayout l = LayoutPicture(w, h);
  ASSERT_TRUE(l.direct);
  ASSERT_EQ(l.scale, 2);  // the 1280 x 1024 screen has room for 2x

  Display d;
  d.StandardPalette();
  std::mt19937 rnd(21);
  const auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
  const auto wrong_pixels = [&](int step) {
    XImage* image = XGetImage(x, window_, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (image == nullptr) {
      ADD_FAILURE() << "no image";
      return -1;
    }
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int px = 0; px < w; ++px) {
        const bool inside =
            px >= l.dest.x && px < l.dest.x + l.dest.w && y >= l.dest.y && y < l.dest.y + l.dest.h;
        const std::uint32_t want = inside ? PaletteArgb(d.palette()[std::size_t(d.ReadPixel(
                                                (px - l.dest.x) / 2, (y - l.dest.y) / 2))]) &
                                                0xFFFFFF
                                          : 0;
        if ((XGetPixel(image, px, y) & 0xFFFFFF) != want && ++wrong <= 3)
          ADD_FAILURE() << "step " << step << " at " << px << "," << y;
      }
    XDestroyImage(image);
    return wrong;
  };
  ASSERT_TRUE(platform_->Present(d.Frame()));
  d.TakeChanged();
  for (int step = 1; step <= 40; ++step) {
    switch (pick(4)) {
      case 0: {  // a cell: sent with the request
        const int cx = pick(616), cy = pick(456);
        d.FillBox(cx, cy, cx + 23, cy + 23, pick(16));
        break;
      }
      case 1:  // a palette entry: the rows that show it
        d.SetPaletteEntry(pick(16), pick(64), pick(64), pick(64));
        break;
      case 2: {  // a large block: through shared memory
        const int cx = pick(320), cy = pick(240);
        d.FillBox(cx, cy, cx + 300, cy + 220, pick(16));
        break;
      }
      default:  // cells in two places far apart
        d.SetPixel(pick(640), pick(40), pick(16));
        d.SetPixel(pick(640), 440 + pick(40), pick(16));
    }
    ASSERT_TRUE(platform_->Present(d.Frame()));
    d.TakeChanged();
    if (step % 4 == 0) {
      ASSERT_EQ(wrong_pixels(step), 0);
    }
  }
}

}  // namespace
}  // namespace keltar
