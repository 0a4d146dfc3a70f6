#include <zlib.h>

#include "platform/font_bytes.h"

namespace keltar {

// gzopen reads plain files as they are, so both forms come through here.
std::optional<std::vector<std::uint8_t>> ReadFontBytes(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  const bool ok = n == 0;
  gzclose(f);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace keltar
