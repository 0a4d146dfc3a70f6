// The picture loader on any bytes: it must accept exactly the files a plain
// decoder of the format accepts, and leave display memory exactly as that
// decoder does (untouched when the file is refused, with a reason).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/picture.h"
#include "fuzz_support.h"

namespace {

using keltar::Display;

constexpr int kWidth = Display::kWidth, kRows = Display::kHeight;

// Memory as an array of colour indices, row after row.
using Memory = std::vector<std::uint8_t>;

// The picture format decoded the plain way, apart from the loader: a
// 128-byte header (encoding at 2, last row at 10, planes at 65, bytes per
// plane row at 66, little-endian), then run-length codes (193..255 repeat the
// next byte code - 192 times, anything else is itself) whose bytes fill plane
// row after plane row, planes 0..P-1 of picture row 0 first. Byte j of a
// plane row is pixels 8j..8j+7, bit 7 leftmost, and sets bit `plane` of each.
// Headers beyond display memory are refused. Returns false when the file is
// refused.
bool ReferenceDecode(std::string_view file, Memory& memory) {
  if (file.size() < 128) return false;
  auto byte = [&](std::size_t i) { return std::uint8_t(file[i]); };
  auto word = [&](std::size_t i) { return byte(i) | (byte(i + 1) << 8); };
  if (byte(2) != 1) return false;
  const int last_row = word(10), planes = byte(65), row_bytes = word(66);
  if (last_row >= kRows || planes < 1 || planes > 4 || row_bytes < 1 || row_bytes > 80)
    return false;

  // First the whole decoded stream, as far as the file and the picture go.
  const std::size_t wanted = std::size_t(last_row + 1) * std::size_t(planes * row_bytes);
  std::vector<std::uint8_t> stream;
  for (std::size_t i = 128; i < file.size() && stream.size() < wanted;) {
    const std::uint8_t code = byte(i++);
    if (code < 193) {
      stream.push_back(code);
      continue;
    }
    if (i == file.size()) break;  // a run without its value byte
    const std::uint8_t value = byte(i++);
    for (int n = code - 192; n > 0 && stream.size() < wanted; --n) stream.push_back(value);
  }
  // Then each byte into its place.
  const std::size_t per_row = std::size_t(planes * row_bytes);
  for (std::size_t k = 0; k < stream.size(); ++k) {
    const std::size_t row = k / per_row, plane = k % per_row / std::size_t(row_bytes);
    const std::size_t column = k % std::size_t(row_bytes);
    for (std::size_t bit = 0; bit < 8; ++bit) {
      std::uint8_t& pixel = memory[row * kWidth + column * 8 + bit];
      const std::uint8_t mask = std::uint8_t(1u << plane);
      pixel = (stream[k] >> (7 - bit)) & 1 ? pixel | mask : pixel & ~mask;
    }
  }
  return true;
}

// Display memory filled with a pattern, so that every pixel the loader
// touches or spares shows.
const Display& Patterned() {
  static const std::unique_ptr<Display> d = [] {
    auto p = std::make_unique<Display>();
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kWidth; ++x) p->SetPixel(x, y, (x * 5 + y * 3 + x / 8) & 15);
    return p;
  }();
  return *d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const auto path = keltar::fuzz::ScratchDir() / "PICTURE.PQ";
  keltar::fuzz::WriteBytes(path, file);

  static auto display = std::make_unique<Display>();
  *display = Patterned();
  std::string why;
  const bool loaded = keltar::LoadPicture(*display, path.string(), &why);

  Memory expected(Patterned().pixels(), Patterned().pixels() + kWidth * kRows);
  const bool accepted = ReferenceDecode(file, expected);
  FUZZ_CHECK(loaded == accepted);
  FUZZ_CHECK(loaded || !why.empty());  // a refusal says why
  FUZZ_CHECK(std::memcmp(display->pixels(), expected.data(), expected.size()) == 0);
  return 0;
}
