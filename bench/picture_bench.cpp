// Decoding a full 640 x 480 picture with LoadPicture must take under 2 ms.
// The set-up writes a picture of the kind the game uses to a temporary
// file: shaded balls, patterned tiles, dithered colour ramps, frames, lines
// of small glyph-like marks and flat areas; a second picture of pure noise is
// the worst case for the run-length code.
//
//   keltar_bench --benchmark_filter=Picture
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/picture.h"

namespace keltar {
namespace {

using Image = std::vector<std::uint8_t>;  // 640 x 480 colour indices

Image Realistic() {
  Image img(640 * 480, 1);
  auto at = [&](int x, int y) -> std::uint8_t& { return img[y * 640 + x]; };
  std::mt19937 rnd(7);
  // Shaded balls in rows, each with a highlight: 30 x 4 of 20 x 20.
  for (int by = 0; by < 4; ++by) {
    for (int bx = 0; bx < 30; ++bx) {
      const int colour = 9 + (bx + by) % 6;
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
          const int dx = x - 10, dy = y - 10, r2 = dx * dx + dy * dy;
          const int hx = x - 7, hy = y - 7;
          std::uint8_t c = 0;
          if (r2 < 90) c = std::uint8_t(colour);
          if (r2 < 90 && r2 > 60) c = std::uint8_t(colour - 8);
          if (hx * hx + hy * hy < 6) c = 15;
          at(8 + bx * 21 + x, 4 + by * 22 + y) = c;
        }
      }
    }
  }
  // Tiles with brick and checker patterns.
  for (int y = 96; y < 192; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int tile = x / 32;
      std::uint8_t c;
      if (tile % 3 == 0) {
        c = ((y % 8 == 0) || ((x + (y / 8 % 2) * 8) % 16 == 0)) ? 8 : 6;
      } else if (tile % 3 == 1) {
        c = ((x / 4 + y / 4) % 2) ? 7 : 8;
      } else {
        c = (x % 32 == 0 || y % 32 == 0) ? 15 : std::uint8_t(2 + (x / 32 + y / 32) % 3);
      }
      at(x, y) = c;
    }
  }
  // Dithered colour ramps.
  for (int y = 192; y < 288; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int level = x * 4 / 640, frac = x % 160;
      const int bayer[4] = {0, 2, 3, 1};
      const bool up = frac * 4 / 160 > bayer[(x % 2) * 2 + y % 2];
      at(x, y) = std::uint8_t(1 + (y - 192) / 24 * 3 + level % 3 + (up ? 1 : 0));
    }
  }
  // Lines of small glyph-like marks on a flat panel, inside a frame.
  for (int y = 288; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool frame = x < 4 || x >= 636 || y < 292 || y >= 396;
      at(x, y) = frame ? 14 : 0;
    }
  }
  for (int line = 0; line < 5; ++line) {
    for (int ch = 0; ch < 70; ++ch) {
      const unsigned bits = rnd();
      for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 7; ++x) {
          if ((bits >> ((y * 7 + x) % 31)) & 1 && y % 3 != 2) {
            at(24 + ch * 8 + x, 298 + line * 19 + y) = 15;
          }
        }
      }
    }
  }
  // A textured strip and a flat bottom.
  for (int y = 400; y < 440; ++y) {
    for (int x = 0; x < 640; ++x) at(x, y) = std::uint8_t(rnd() % 16);
  }
  return img;
}

Image Noise() {
  Image img(640 * 480);
  std::mt19937 rnd(11);
  for (auto& p : img) p = std::uint8_t(rnd() % 16);
  return img;
}

// The picture file: 128-byte header, then per row the four planes of 80
// bytes, run-length coded across row ends.
std::vector<std::uint8_t> Encode(const Image& img) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < 480; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int c = 0; c < 80; ++c) {
        std::uint8_t b = 0;
        for (int i = 0; i < 8; ++i)
          b |= std::uint8_t(((img[y * 640 + c * 8 + i] >> plane) & 1) << (7 - i));
        raw.push_back(b);
      }
    }
  }
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 1;
  out[8] = 639 & 255, out[9] = 639 >> 8, out[10] = 479 & 255, out[11] = 479 >> 8;
  out[65] = 4, out[66] = 80;
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t n = 1;
    while (i + n < raw.size() && raw[i + n] == raw[i] && n < 63) ++n;
    if (n > 1 || raw[i] > 192) {
      out.push_back(std::uint8_t(192 + n));
    }
    out.push_back(raw[i]);
    i += n;
  }
  return out;
}

class PictureFile {
 public:
  explicit PictureFile(const Image& img) {
    path_ = (std::filesystem::temp_directory_path() /
             ("keltar-bench-" + std::to_string(getpid()) + "-" + std::to_string(serial_++) + ".PQ"))
                .string();
    const auto bytes = Encode(img);
    size_ = bytes.size();
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  ~PictureFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }
  std::size_t size() const { return size_; }

 private:
  static inline int serial_ = 0;
  std::string path_;
  std::size_t size_ = 0;
};

void Decode(benchmark::State& state, const Image& img) {
  const PictureFile file(img);
  auto display = std::make_unique<Display>();
  if (!LoadPicture(*display, file.path())) {
    state.SkipWithError("picture not loaded");
    return;
  }
  for (int i = 0; i < 640 * 480; ++i) {
    if (display->ReadPixel(i % 640, i / 640) != img[i]) {
      state.SkipWithError("picture decoded wrongly");
      return;
    }
  }
  for (auto _ : state) {
    LoadPicture(*display, file.path());
    benchmark::ClobberMemory();
  }
  state.counters["file_bytes"] = double(file.size());
}

void BM_DecodePicture(benchmark::State& state) {
  Decode(state, Realistic());
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMicrosecond);

void BM_DecodeNoisePicture(benchmark::State& state) {
  Decode(state, Noise());
}
BENCHMARK(BM_DecodeNoisePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keltar
