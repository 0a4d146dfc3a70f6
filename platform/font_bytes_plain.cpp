/*
 * Reads a whole file into memory in chunks of 8192 bytes; a file that cannot be opened or read to
 * its end gives nullopt, an empty one an empty vector.
 */
#include <cstdio>

#include "platform/font_bytes.h"

namespace keltar {

std::optional<std::vector<std::uint8_t>> ReadFontBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buf[8192];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace keltar
