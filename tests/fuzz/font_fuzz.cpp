// The console font reader on any bytes: it gives a font or a message, never
// anything in between, and the same answer whether the bytes come plain or
// gzip-compressed (bytes that are gzip data already are read unpacked, so
// packing them once more makes them a different file). A font without a Unicode table has its
// glyphs in file order (PSF 1: 4-byte header; PSF 2: the header length at offset 8).
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "platform/console_font.h"

namespace {

using keltar::Font;

std::uint32_t Le32(const std::string& d, std::size_t o) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(d[o + std::size_t(i)]);
  return v;
}

// Where glyph 0 starts in a font that keeps its glyphs in file order, or
// nothing when the font has a Unicode table (or is no PSF at all).
std::optional<std::size_t> PlainGlyphStart(const std::string& d) {
  if (d.size() >= 4 && std::uint8_t(d[0]) == 0x36 && std::uint8_t(d[1]) == 0x04) {
    if (std::uint8_t(d[2]) & 0x06) return std::nullopt;  // mode: has a table
    return 4;
  }
  if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    if (Le32(d, 12) & 1) return std::nullopt;  // flags: has a table
    return Le32(d, 8);
  }
  return std::nullopt;
}

std::optional<Font> Load(const std::string& path) {
  std::string error;
  std::optional<Font> font = keltar::LoadFontFile(path, &error);
  FUZZ_CHECK(font.has_value() != !error.empty());
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto plain = keltar::fuzz::ScratchDir() / "font.psf";
  const auto packed = keltar::fuzz::ScratchDir() / "font.psf.gz";
  keltar::fuzz::WriteBytes(plain, bytes);
  gzFile gz = gzopen(packed.c_str(), "wb");
  FUZZ_CHECK(gz != nullptr);
  if (size > 0) FUZZ_CHECK(gzwrite(gz, data, unsigned(size)) == int(size));
  FUZZ_CHECK(gzclose(gz) == Z_OK);

  const std::optional<Font> font = Load(plain.string());
  const std::optional<Font> unpacked = Load(packed.string());
  const bool gzip_data = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  if (!gzip_data) {
    FUZZ_CHECK(font.has_value() == unpacked.has_value());
    if (font) FUZZ_CHECK(font->glyphs == unpacked->glyphs);
  }
  if (!font) return 0;

  if (const auto start = PlainGlyphStart(bytes)) {
    FUZZ_CHECK(*start + 16 * 256 <= size);
    for (std::size_t g = 0; g < 256; ++g)
      for (std::size_t row = 0; row < 16; ++row)
        FUZZ_CHECK(font->glyphs[g][row] == std::uint8_t(bytes[*start + 16 * g + row]));
  }
  return 0;
}
