// Presenting one 640 x 480 frame through the palette: the index to ARGB
// conversion plus the texture update must take under 1 ms. In a real window
// when DISPLAY is set, otherwise under SDL's offscreen video driver.
//
//   keltar_bench --benchmark_filter=Frame
//
// BM_ConvertFrame is the palette lookup alone, BM_UploadFrame adds the
// streaming texture update, BM_PresentFrame is the whole Present (drawing
// and showing the window too) of a frame that does not say what changed,
// BM_PresentChangedPart a Present of display memory where one part changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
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
    state.SkipWithError((std::string("no window: ") + SDL_GetError()).c_str());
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

// Processor time of the X server the window is on (found by its display
// number among the processes), in seconds; negative when it cannot be read.
double XServerSeconds() {
  static const std::string pid = [] {
    const char* d = std::getenv("DISPLAY");
    if (d == nullptr) return std::string();
    const std::string want = std::string("Xvfb\0", 5) + (d[0] == ':' ? d : "");
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
      std::ifstream in(e.path() / "cmdline");
      std::string cmd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (cmd.rfind(want, 0) == 0 && (cmd.size() == want.size() || cmd[want.size()] == '\0'))
        return e.path().filename().string();
    }
    return std::string();
  }();
  if (pid.empty()) return -1;
  std::ifstream in("/proc/" + pid + "/schedstat");
  double ns = -1;
  in >> ns;
  return ns * 1e-9;
}

// A frame from display memory in which only one part changed since the frame
// before, as the program presents them: one 24 x 24 cell (a ball moving, a
// game's piece), one row of the screen, a row of text, a quarter of the
// screen, or all of it; at the window's size
// as it opens (2x on a 1280 x 1024 screen). The counter x_server_us is what
// the X server spent per frame beside it (under Xvfb).
void BM_PresentChangedPart(benchmark::State& state) {
  auto platform = OpenWindow(state);
  if (!platform) return;
  Display d;
  d.StandardPalette();
  platform->Present(d.Frame());
  d.TakeChanged();
  const double x0 = XServerSeconds();
  int colour = 1;
  for (auto _ : state) {
    colour = colour % 15 + 1;
    switch (state.range(0)) {
      case 0:
        d.FillBox(300, 200, 323, 223, colour);
        break;
      case 1:
        d.FillBox(0, 240, 639, 240, colour);
        break;
      case 2:
        d.FillBox(0, 240, 639, 255, colour);
        break;
      case 3:
        d.FillBox(160, 120, 479, 359, colour);
        break;
      default:
        d.FillBox(0, 0, 639, 479, colour);
    }
    if (!platform->Present(d.Frame())) state.SkipWithError("frame not shown");
    d.TakeChanged();
  }
  const double x1 = XServerSeconds();
  if (x0 >= 0 && x1 >= 0) {
    state.counters["x_server_us"] =
        benchmark::Counter((x1 - x0) * 1e6 / double(state.iterations()));
  }
}
BENCHMARK(BM_PresentChangedPart)
    // 0 one 24 x 24 cell, 1 one row, 2 a row of text (16 rows), 3 a quarter
    // of the screen, 4 the whole screen
    ->ArgName("part")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keltar
