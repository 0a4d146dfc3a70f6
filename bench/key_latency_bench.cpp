// Key to screen: keltar in its real window, with a second connection to the
// X server that sends it key presses (Down, then Up, so the main menu's bar
// moves between its first two entries) at random moments, and an observer
// between the program and the SDL back end that notes when the frame
// showing each key's effect has been handed to the X server. Prints the
// latency of every key from the moment it was sent, then the figures:
//
//   key_latency_bench [KEYS] [SCREEN]
//
// KEYS defaults to 200; SCREEN is menu (the main menu, the default) or tempo
// (the tempo screen, whose demo ball keeps presenting frames; its bar moves
// between tempo 5 and 6). Run it in a directory with keltar's data files,
// under X (bench/key_latency.sh does both under Xvfb). The first keys wait
// for the menu: sending starts four seconds after the window opened.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_font.h"
#include "bench/latency_figures.h"
#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/program_exit.h"
#include "platform/sdl_platform.h"
#include "shell/startup.h"

// After keltar's own headers: X defines names such as None and Bool.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace keltar::bench {
namespace {

class LatencyPlatform : public Platform {
 public:
  explicit LatencyPlatform(int keys) : sent_(std::size_t(keys)), latency_(std::size_t(keys)) {}

  bool OpenDisplay() override {
    if (!sdl_.OpenDisplay()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl_.window(), &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      window_ = info.info.x11.window;
    }
    opened_at_ = sdl_.Now();
    return true;
  }
  void CloseDisplay() override { sdl_.CloseDisplay(); }
  bool Present(const FrameView& frame) override {
    const double start = sdl_.Now();
    const bool shown = sdl_.Present(frame);
    if (shown && waiting_ >= 0) {
      const std::size_t i = std::size_t(waiting_);
      const double sent = sent_[i].load(), end = sdl_.Now();
      latency_[i] = end - sent;
      // Where the time went: the frame before it (shown after the key was
      // sent when the key was still on its way), the key taken, and the
      // present itself.
      detail_.resize(latency_.size());
      int pixels = 0;
      if (frame.changed != nullptr) {
        for (const SDL_Rect& r : ChangedParts(frame.changed)) pixels += r.w * r.h;
      }
      detail_[i] = {last_shown_ - sent, taken_at_ - sent, start - sent, end - start, pixels};
      waiting_ = -1;
    }
    if (shown) last_shown_ = start;
    return shown;
  }
  double PresentWaitSeconds() const override { return sdl_.PresentWaitSeconds(); }
  double Now() const override { return sdl_.Now(); }
  double TimeOfDay() const override { return sdl_.TimeOfDay(); }
  void SleepUntil(double t) override { sdl_.SleepUntil(t); }
  void IdleUntil(double t) override { sdl_.IdleUntil(t); }
  std::optional<Keystroke> PollKeystroke() override {
    auto k = sdl_.PollKeystroke();
    if (k && counting_) {
      if (taken_ >= int(sent_.size())) throw ProgramExit{0};
      waiting_ = taken_++;  // the next frame shown is this key's
      taken_at_ = sdl_.Now();
    }
    if (taken_ >= int(sent_.size()) && waiting_ < 0) throw ProgramExit{0};
    return k;
  }
  void StartTone(double hz, double seconds) override { sdl_.StartTone(hz, seconds); }
  bool QueuesTones() const override { return sdl_.QueuesTones(); }
  void ClearTextScreen() override { sdl_.ClearTextScreen(); }
  void WriteText(int row, int column, std::string_view cp437) override {
    sdl_.WriteText(row, column, cp437);
  }

  // Sends the keys from its own connection to the X server; runs on its own
  // thread. The keys that open the screen (tempo) are sent first, uncounted.
  void SendKeys(const std::vector<KeySym>& opening, unsigned seed) {
    while (window_ == 0 || sdl_.Now() - opened_at_ < 4.0) Pause(0.05);
    ::Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
      std::fprintf(stderr, "key_latency: cannot open the X display\n");
      std::exit(1);
    }
    const auto send = [&](KeySym sym) {
      for (bool press : {true, false}) {
        XKeyEvent e{};
        e.type = press ? KeyPress : KeyRelease;
        e.display = x;
        e.window = window_;
        e.root = DefaultRootWindow(x);
        e.time = CurrentTime;
        e.same_screen = True;
        e.keycode = XKeysymToKeycode(x, sym);
        XSendEvent(x, window_, True, press ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&e));
      }
      XFlush(x);
    };
    for (KeySym sym : opening) {
      send(sym);
      Pause(0.3);
    }
    Pause(1.0);
    counting_ = true;
    std::mt19937 rnd(seed);
    std::uniform_real_distribution<double> gap(0.12, 0.42);
    for (std::size_t i = 0; i < sent_.size(); ++i) {
      Pause(gap(rnd));  // at a random moment of the program's sleep and refresh
      sent_[i] = sdl_.Now();
      send(i % 2 == 0 ? XK_Down : XK_Up);
    }
    XCloseDisplay(x);
  }

  struct Detail {
    double frame_before, taken, present_start, present_time;  // seconds after the key was sent
    int pixels;  // in the parts of the frame that changed
  };
  const std::vector<double>& latency() const { return latency_; }
  const Detail* detail(std::size_t i) const { return i < detail_.size() ? &detail_[i] : nullptr; }
  int taken() const { return taken_; }

 private:
  static void Pause(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

  SdlPlatform sdl_;
  std::atomic<::Window> window_{0};
  std::atomic<double> opened_at_{1e18};
  std::atomic<bool> counting_{false};
  std::vector<std::atomic<double>> sent_;
  std::vector<double> latency_;
  std::vector<Detail> detail_;
  double last_shown_ = 0, taken_at_ = 0;
  int taken_ = 0;
  int waiting_ = -1;
};

}  // namespace
}  // namespace keltar::bench

int main(int argc, char** argv) {
  using namespace keltar;
  const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::string screen = argc > 2 ? argv[2] : "menu";
  if (screen != "menu" && screen != "tempo") {
    std::fprintf(stderr, "usage: %s [KEYS] [menu|tempo]\n", argv[0]);
    return 2;
  }
  auto font = bench::BenchFont("key_latency");
  if (!font) return 1;
  bench::LatencyPlatform platform(keys);
  const std::vector<KeySym> opening =
      screen == "tempo" ? std::vector<KeySym>{XK_Down, XK_Down, XK_Down, XK_Return}
                        : std::vector<KeySym>{};
  std::thread sender([&] { platform.SendKeys(opening, 15); });
  const int status = RunKeltar(platform, *font, ".");
  sender.join();
  std::vector<double> ms;
  for (int i = 0; i < platform.taken(); ++i) ms.push_back(platform.latency()[std::size_t(i)] * 1e3);
  if (ms.empty()) {
    std::fprintf(stderr, "key_latency: no key reached the program\n");
    return 1;
  }
  for (std::size_t i = 0; i < ms.size(); ++i) {
    std::printf("key %zu %.3f ms", i, ms[i]);
    if (const auto* d = platform.detail(i)) {
      std::printf(
          " (frame before at %+.3f, key taken at %+.3f, present from %+.3f for %.3f ms, %d pixels)",
          d->frame_before * 1e3, d->taken * 1e3, d->present_start * 1e3, d->present_time * 1e3,
          d->pixels);
    }
    std::printf("\n");
  }
  const bench::LatencyFigures f = bench::Figures(ms);
  std::printf(
      "%s: %zu keys, key to screen median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
      screen.c_str(), ms.size(), f.median, f.p99, f.worst);
  return status;
}
