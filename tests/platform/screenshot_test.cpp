/*
 * Checks where a screenshot goes, what it is called and what ends up in the PNG. A fresh tree
 * under the temporary directory stands in for the player's home, and the environment is a map
 * handed in as a lookup function, so the real variables play no part. Saving takes palette
 * indices, a palette, a directory and a time; the picture is then read back with libpng and
 * compared at three pixels.
 */
#include "platform/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <vector>

namespace keltar {
namespace {

namespace fs = std::filesystem;

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("keltar_shot_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/.config");
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path Pictures(std::map<std::string, std::string> env) {
    // A name missing from the map gives an empty string, so unset and empty variables look the
    // same.
    return PicturesDirectory([&](const char* name) { return env[name]; });
  }
  fs::path root_;
};

TEST_F(Screenshot, GoesWhereThePlayersPicturesGo) {
  const std::string home = (root_ / "home").string();
  EXPECT_EQ(Pictures({{"HOME", home}}), root_ / "home/Pictures");
  EXPECT_EQ(Pictures({{"HOME", home}, {"XDG_PICTURES_DIR", "/srv/shots"}}), "/srv/shots");
  EXPECT_EQ(Pictures({}), "");
  // The user directories file names it, in the home or absolute.
  std::ofstream(root_ / "home/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(Pictures({{"HOME", home}}), home + "/Bilder");
  fs::create_directories(root_ / "conf");
  std::ofstream(root_ / "conf/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/data/pics\"\n";
  // The file in the home still says Bilder: the one under XDG_CONFIG_HOME is read in its place.
  EXPECT_EQ(Pictures({{"HOME", home}, {"XDG_CONFIG_HOME", (root_ / "conf").string()}}),
            "/data/pics");
  // The home directory itself means there is none: the default.
  std::ofstream(root_ / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
  EXPECT_EQ(Pictures({{"HOME", home}}), root_ / "home/Pictures");
}

TEST_F(Screenshot, IsNamedWithTheDateAndTime) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 11 is December.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 1;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(ScreenshotName(t), "keltar-2026-12-01-090507.png");
  EXPECT_EQ(ScreenshotName(t, 3), "keltar-2026-12-01-090507-3.png");
}

TEST_F(Screenshot, SavesThePictureThroughThePaletteWithoutReplacingAnother) {
  std::vector<std::uint8_t> pixels(std::size_t(kScreenWidth) * kScreenHeight, 0);
  pixels[0] = 1;
  pixels[std::size_t(479 * kScreenWidth + 639)] = 15;
  Palette palette{};
  // Palette levels run from 0 to 63 and are stretched to 255: 42 becomes 42 x 255 / 63 = 170.
  palette[1] = {63, 0, 42};
  palette[15] = {63, 63, 63};
  const fs::path dir = root_ / "home/Pictures/deeper";  // made when missing
  const std::time_t when = 1'800'000'000;
  const SavedScreenshot first = SaveScreenshot(pixels.data(), palette, dir, when);
  const SavedScreenshot second = SaveScreenshot(pixels.data(), palette, dir, when);
  ASSERT_TRUE(first.saved) << first.error;
  ASSERT_TRUE(second.saved) << second.error;
  EXPECT_EQ(first.path.parent_path(), dir);
  EXPECT_NE(first.path, second.path);
  // The name up to the seconds has 24 characters in any time zone; the shared second gives the
  // later picture its -2.
  EXPECT_EQ(second.path.filename().string().substr(24), "-2.png") << second.path;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, first.path.c_str()));
  // Set after the header is read, which fills in a format of its own, and before the size is
  // taken, so that a pixel counts 3 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  const auto at = [&](int x, int y) {
    const std::size_t i = (std::size_t(y) * 640 + std::size_t(x)) * 3;
    return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 170}));
  EXPECT_EQ(at(1, 0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(at(639, 479), (std::vector<int>{255, 255, 255}));
}

TEST_F(Screenshot, ADirectoryThatCannotBeMadeIsNamed) {
  // A plain file as a parent makes creating the directory fail even for root, whom permissions
  // would not stop.
  std::ofstream(root_ / "a-file") << "x";
  std::vector<std::uint8_t> pixels(std::size_t(kScreenWidth) * kScreenHeight, 0);
  const SavedScreenshot shot = SaveScreenshot(pixels.data(), Palette{}, root_ / "a-file/sub", 0);
  EXPECT_FALSE(shot.saved);
  EXPECT_EQ(shot.error.rfind((root_ / "a-file/sub").string() + ": ", 0), 0u) << shot.error;
  // The empty path is what PicturesDirectory gives when the environment is empty.
  EXPECT_FALSE(SaveScreenshot(pixels.data(), Palette{}, "", 0).saved);
}

}  // namespace
}  // namespace keltar
