/*
 * Picks a directory and an unused file name for a picture, then hands pixels and palette to the
 * PNG writer. The directory comes from the environment first, then from the user-dirs.dirs file,
 * then from the home directory; an empty path means that none was found. Saving takes the
 * directory as given and reports an empty one, or one that cannot be created, as an error text in
 * its result.
 */
#include "platform/screenshot.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/png_writer.h"

namespace keltar {

namespace {

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a line
// XDG_PICTURES_DIR="$HOME/Bilder", the path absolute or under $HOME.
std::string UserDirsPictures(const std::filesystem::path& file, const std::string& home) {
  std::ifstream in(file);
  const std::string key = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(in, line);) {
    // The first line that starts with the key decides, even when it leads to an empty result;
    // comment lines and indented lines do not match.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // A leading $HOME (five characters) is expanded: with HOME=/home/u, "$HOME/Bilder" becomes
    // /home/u/Bilder. A value starting with another variable stays as written and fails the test
    // for a leading slash below.
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) return "";
      value = home + value.substr(5);
    }
    // The home directory itself means that the user has no such directory.
    if (value.empty() || value[0] != '/' ||
        std::filesystem::path(value).lexically_normal() ==
            std::filesystem::path(home + "/").lexically_normal()) {
      return "";
    }
    return value;
  }
  return "";
}

}  // namespace

std::filesystem::path PicturesDirectory(const std::function<std::string(const char*)>& env) {
  const std::string pictures = env("XDG_PICTURES_DIR");
  // A relative path is passed over like an unset variable; it would depend on the working
  // directory.
  if (!pictures.empty() && pictures[0] == '/') return pictures;
  const std::string home = env("HOME");
  const std::string config = env("XDG_CONFIG_HOME");
  const std::filesystem::path config_dir = !config.empty() && config[0] == '/'
                                               ? std::filesystem::path(config)
                                           : home.empty() ? std::filesystem::path()
                                                          : std::filesystem::path(home) / ".config";
  if (!config_dir.empty()) {
    const std::string named = UserDirsPictures(config_dir / "user-dirs.dirs", home);
    if (!named.empty()) return named;
  }
  if (home.empty()) return {};
  return std::filesystem::path(home) / "Pictures";
}

std::string ScreenshotName(const std::tm& local, int n) {
  char name[64];
  // tm counts years from 1900 and months from 0, so 126 and 11 give 2026-12.
  std::snprintf(name, sizeof name, "keltar-%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string s = name;
  if (n > 1) s += "-" + std::to_string(n);
  return s + ".png";
}

SavedScreenshot SaveScreenshot(const std::uint8_t* pixels, const Palette& palette,
                               const std::filesystem::path& dir, std::time_t when) {
  SavedScreenshot r;
  if (dir.empty()) {
    r.error = "no directory for pictures (neither XDG_PICTURES_DIR nor HOME is set)";
    return r;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    r.error = dir.string() + ": " + ec.message();
    return r;
  }
  std::tm local{};
  localtime_r(&when, &local);
  for (int n = 1;; ++n) {
    r.path = dir / ScreenshotName(local, n);
    if (!std::filesystem::exists(r.path, ec)) break;
  }
  // r.path keeps the last name tried even when the write fails, so callers must go by r.saved.
  r.saved =
      WriteIndexedPng(r.path.string(), pixels, kScreenWidth, kScreenHeight, palette, &r.error);
  return r;
}

}  // namespace keltar
