// The committed icons are what the data generator makes of the title
// picture (regenerate them with keltar-datagen --icons packaging/icons).
#include "tools/datagen/icons.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace keltar::datagen {
namespace {

TEST(Icons, CommittedIconsAreTheGeneratorsAtEverySize) {
  const std::filesystem::path dir =
      std::filesystem::path(std::getenv("KELTAR_SOURCE_DIR")) / "packaging" / "icons";
  const std::vector<Icon> icons = BuildIcons();
  ASSERT_EQ(icons.size(), 3u);
  for (const Icon& icon : icons) {
    const std::string path = (dir / IconFileName(icon.size)).string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> committed(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, committed.data(), 0, nullptr)) << path;
    EXPECT_EQ(int(image.width), icon.size) << path;
    EXPECT_EQ(int(image.height), icon.size) << path;
    EXPECT_TRUE(committed == icon.rgb)
        << path << " differs: run keltar-datagen --icons " << dir.string();
  }
}

TEST(Icons, ShowTheLetteringOnTheNightSky) {
  // The small icon is an average of the large one's pixels, so both show
  // the same: dark sky at the top-left corner, bright chrome in the letter.
  for (const Icon& icon : BuildIcons()) {
    const auto brightness = [&](int x, int y) {
      const std::uint8_t* p = &icon.rgb[(std::size_t(y) * icon.size + x) * 3];
      return p[0] + p[1] + p[2];
    };
    int bright = 0;
    for (int y = 0; y < icon.size; ++y)
      for (int x = 0; x < icon.size; ++x) bright += brightness(x, y) > 3 * 170;
    EXPECT_LT(brightness(0, 0), 3 * 60) << icon.size;
    EXPECT_GT(bright, icon.size * icon.size / 20) << icon.size;
  }
}

}  // namespace
}  // namespace keltar::datagen
