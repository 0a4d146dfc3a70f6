#pragma once
// Helpers for the tests of the committed data files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/picture.h"

namespace keltar::testing {

inline std::filesystem::path DataDir() {
  const char* src = std::getenv("KELTAR_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / "data";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records of a committed fixed-length record file.
inline std::vector<std::string> Records(const std::string& name, std::size_t length) {
  const std::string all = ReadFile(DataDir() / name);
  std::vector<std::string> out;
  for (std::size_t at = 0; at + length <= all.size(); at += length)
    out.push_back(all.substr(at, length));
  return out;
}

// Display memory after decoding a committed picture with the game's loader.
inline std::unique_ptr<Display> Decoded(const std::string& name) {
  auto d = std::make_unique<Display>();
  EXPECT_TRUE(LoadPicture(*d, (DataDir() / name).string())) << name;
  return d;
}

// A rectangle copied from the decoded picture into the store, as the menus
// and games do (sizes in pixels).
struct StoreCopy {
  int from_x, from_y, to_x, to_y, width, height;
};

inline void Apply(Display& d, const std::vector<StoreCopy>& copies) {
  for (const StoreCopy& c : copies)
    d.CopyBlock(c.from_x, c.from_y, c.to_x, c.to_y, c.width / 8, c.height);
}

}  // namespace keltar::testing
