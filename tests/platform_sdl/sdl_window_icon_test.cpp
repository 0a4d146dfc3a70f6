// The window carries the program's icon, as window managers read it.
#include <png.h>

#include <cstdlib>
#include <filesystem>

#include "platform/window_icon.h"
#include "tests/platform_sdl/own_x_server.h"

// After the fixture's X headers.
#include <X11/Xatom.h>

namespace keltar {
namespace {

// Compares the program's icon with the PNG in packaging/icons, first as DecodeWindowIcon returns
// it, then as the _NET_WM_ICON property read back from the X server over a connection of the
// test's own. Both tests take their expected RGBA bytes from here; the path starts at
// KELTAR_SOURCE_DIR, or at the current directory when that is unset, and a failed read gives an
// empty vector.
std::vector<std::uint8_t> CommittedIcon(int size) {
  const char* top = std::getenv("KELTAR_SOURCE_DIR");
  const std::string path = (std::filesystem::path(top ? top : ".") / "packaging/icons" /
                            ("keltar-" + std::to_string(size) + ".png"))
                               .string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set before the size is taken, since PNG_IMAGE_SIZE depends on the format: 128 x 128 x 4 =
  // 65536 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  return rgba;
}

TEST(WindowIcon, TheBuiltInIconIsTheCommitted128PixelOne) {
  const WindowIcon icon = DecodeWindowIcon();
  ASSERT_EQ(icon.size, 128);
  EXPECT_TRUE(icon.rgba == CommittedIcon(128));
}

using SdlWindowIcon = OwnXServer;

TEST_F(SdlWindowIcon, TheWindowManagerSeesTheIconPixelForPixel) {
  ::Display* x = XOpenDisplay(display_.c_str());
  ASSERT_NE(x, nullptr);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(x, window_, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data),
            Success);
  // Xlib hands 32-bit properties over as longs: width, height, then the
  // pixels as ARGB, rows top down.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  const std::vector<std::uint8_t> want = CommittedIcon(128);
  ASSERT_EQ(format, 32);
  // Two size values and 16384 pixels, 16386 in all; the loop below indexes up to values[16385].
  ASSERT_EQ(count, 2 + 128ul * 128);
  EXPECT_EQ(values[0], 128ul);
  EXPECT_EQ(values[1], 128ul);
  int differ = 0;
  for (std::size_t i = 0; i < 128 * 128; ++i) {
    // RGBA bytes 10 20 30 ff (hex) become 0xff102030.
    const unsigned long argb = (unsigned long)(want[i * 4 + 3]) << 24 |
                               (unsigned long)(want[i * 4]) << 16 |
                               (unsigned long)(want[i * 4 + 1]) << 8 | want[i * 4 + 2];
    // A long may be 64 bits wide, with the upper half filled from the sign bit when alpha is 0x80
    // or more, so only the low 32 bits count.
    differ += (values[2 + i] & 0xffffffffUL) != argb;
  }
  EXPECT_EQ(differ, 0);
  XFree(data);
  XCloseDisplay(x);
}

}  // namespace
}  // namespace keltar
