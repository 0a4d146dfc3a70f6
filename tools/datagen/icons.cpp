#include "tools/datagen/icons.h"

#include <png.h>

#include <cstdio>

#include "display/display.h"
#include "tools/datagen/pictures.h"

namespace keltar::datagen {

namespace {

// The square of the title picture the icon shows: the K of the lettering.
constexpr int kLeft = 60, kTop = 0, kSide = 112;

Icon Resample(const Canvas& title, int size) {
  const Palette& palette = Display::Standard();
  Icon icon{size, std::vector<std::uint8_t>(std::size_t(size) * size * 3)};
  // Each icon pixel covers kSide / size picture pixels each way; a picture
  // pixel cut by its edge counts with the part it covers. In units of
  // 1 / size picture pixels everything is whole.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      long sum[3] = {0, 0, 0}, weight = 0;
      const int x0 = x * kSide, x1 = x0 + kSide, y0 = y * kSide, y1 = y0 + kSide;
      for (int py = y0 / size; py * size < y1; ++py) {
        const int wy = std::min(y1, (py + 1) * size) - std::max(y0, py * size);
        for (int px = x0 / size; px * size < x1; ++px) {
          const int wx = std::min(x1, (px + 1) * size) - std::max(x0, px * size);
          const Rgb6 c = palette[title.Get(kLeft + px, kTop + py) & 15];
          const long w = long(wx) * wy;
          sum[0] += w * Widen6To8(c.r);
          sum[1] += w * Widen6To8(c.g);
          sum[2] += w * Widen6To8(c.b);
          weight += w;
        }
      }
      for (int k = 0; k < 3; ++k) {
        icon.rgb[(std::size_t(y) * size + x) * 3 + k] =
            std::uint8_t((sum[k] + weight / 2) / weight);
      }
    }
  }
  return icon;
}

}  // namespace

std::vector<Icon> BuildIcons() {
  const Canvas title = BuildTitlePicture();
  std::vector<Icon> icons;
  for (int size : kIconSizes) icons.push_back(Resample(title, size));
  return icons;
}

std::string IconFileName(int size) {
  return "keltar-" + std::to_string(size) + ".png";
}

bool WriteIcons(const std::filesystem::path& dir, std::string* error) {
  for (const Icon& icon : BuildIcons()) {
    const std::filesystem::path path = dir / IconFileName(icon.size);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(icon.size);
    image.height = png_uint_32(icon.size);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, icon.rgb.data(), 0, nullptr)) {
      *error = "cannot write " + path.string() + ": " + image.message;
      png_image_free(&image);
      return false;
    }
  }
  return true;
}

}  // namespace keltar::datagen
