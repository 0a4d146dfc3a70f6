// Presenting one 640 x 480 frame through the palette: the index to ARGB
// conversion plus the texture update must take under 1 ms. In a real window
// when DISPLAY is set, otherwise under SDL's offscreen video driver.
//
//   keltar_bench --benchmark_filter=Frame
//
// BM_ConvertFrame is the palette lookup alone, BM_UploadFrame adds the
// streaming texture update, BM_PresentFrame is the whole Present (drawing
// and showing the window too).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_platform.h"

namespace keltar {
namespace {

struct Frame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480);
  Palette palette{};
  Frame() {
    for (int i = 0; i < 640 * 480; ++i) pixels[i] = std::uint8_t((i * 7 + i / 640) % 16);
    for (int i = 0; i < 16; ++i) {
      palette[i] = {std::uint8_t(i * 4), std::uint8_t(63 - i * 4), std::uint8_t(i * 2)};
    }
  }
  FrameView View() const { return {pixels.data(), &palette}; }
};

// A platform with its window open, or nothing when no display can be had.
std::unique_ptr<SdlPlatform> OpenWindow(benchmark::State& state, std::string* label = nullptr) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto platform = std::make_unique<SdlPlatform>();
  if (!platform->OpenDisplay()) {
    state.SkipWithError("no window");
    return nullptr;
  }
  platform->SetPresentInterval(0);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(platform->window()), &info);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(platform->window()), &w, &h);
  const std::string what = std::string(SDL_GetCurrentVideoDriver()) + " " + info.name + " " +
                           std::to_string(w) + "x" + std::to_string(h);
  state.SetLabel(what);
  if (label) *label = what;
  return platform;
}

void BM_ConvertFrame(benchmark::State& state) {
  Frame frame;
  std::vector<std::uint32_t> argb(640 * 480);
  for (auto _ : state) {
    frame.palette[3].r = std::uint8_t(state.iterations() & 63);
    ConvertFrame(frame.View(), argb.data(), 640 * 4);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

void BM_UploadFrame(benchmark::State& state) {
  auto platform = OpenWindow(state);
  if (!platform) return;
  SDL_Renderer* renderer = SDL_GetRenderer(platform->window());
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  Frame frame;
  for (auto _ : state) {
    frame.palette[3].r = std::uint8_t(state.iterations() & 63);
    void* argb = nullptr;
    int pitch = 0;
    SDL_LockTexture(texture, nullptr, &argb, &pitch);
    ConvertFrame(frame.View(), argb, pitch);
    SDL_UnlockTexture(texture);
  }
  SDL_DestroyTexture(texture);
}
BENCHMARK(BM_UploadFrame)->Unit(benchmark::kMicrosecond);

// Arguments: the window size (0 x 0: as it opens).
void BM_PresentFrame(benchmark::State& state) {
  std::string label;
  auto platform = OpenWindow(state, &label);
  if (!platform) return;
  if (state.range(0) > 0) {
    SDL_SetWindowSize(platform->window(), int(state.range(0)), int(state.range(1)));
    platform->PollKeystroke();  // takes in the new size
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(platform->window()), &w, &h);
    const PictureLayout l = LayoutPicture(w, h);
    state.SetLabel(label + " -> " + std::to_string(w) + "x" + std::to_string(h) +
                   (l.direct ? " direct " : " via ") + std::to_string(l.scale) + "x");
  }
  Frame frame;
  for (auto _ : state) {
    frame.palette[3].r = std::uint8_t(state.iterations() & 63);
    if (!platform->Present(frame.View())) state.SkipWithError("frame not shown");
  }
}
BENCHMARK(BM_PresentFrame)
    ->ArgNames({"w", "h"})
    ->Args({0, 0})
    ->Args({1280, 960})
    ->Args({1440, 1080})
    ->Args({1920, 1440})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keltar
