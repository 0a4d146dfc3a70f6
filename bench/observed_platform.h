#pragma once
// keltar itself in its real window, with an observer between the program and
// the SDL back end, for the games' play benchmarks (bench/*_play.sh). The
// observer changes nothing the program does; it writes lines to standard
// error:
//
//   refresh HZ                 the display refresh the window presents at
//   second T PRESENTS PLAYING CPU WAKEUPS MAIN_WAKEUPS
//                              every second of the run: the frames shown in
//                              it, 1 while the game's screen is up, the
//                              processor time the process has used so far
//                              (nanoseconds, all threads) and its wake-ups
//                              so far (all threads, and the main thread)
//
// and lets a game's benchmark look at the machine at every keyboard poll and
// every wait (Follow), so that what it times is seen within one pass of the
// play loop.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "bench/bench_font.h"
#include "bench/wakeups.h"
#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/sdl_platform.h"
#include "shell/startup.h"

namespace keltar::bench {

class ObservedPlatform : public Platform {
 public:
  void Attach(Machine* m) { m_ = m; }

  bool OpenDisplay() override {
    if (!sdl_.OpenDisplay()) return false;
    SDL_DisplayMode mode{};
    int hz = 0;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl_.window()), &mode) == 0)
      hz = mode.refresh_rate;
    std::fprintf(stderr, "refresh %d\n", hz);
    second_start_ = sdl_.Now();
    return true;
  }
  void CloseDisplay() override { sdl_.CloseDisplay(); }
  bool Present(const FrameView& frame) override {
    const bool shown = sdl_.Present(frame);
    if (shown) ++presents_;
    Tick();
    return shown;
  }
  double PresentWaitSeconds() const override { return sdl_.PresentWaitSeconds(); }
  double Now() const override { return sdl_.Now(); }
  double TimeOfDay() const override { return sdl_.TimeOfDay(); }
  void SleepUntil(double t) override {
    Look();
    sdl_.SleepUntil(t);
    Tick();
  }
  void IdleUntil(double t) override {
    sdl_.IdleUntil(t);
    Tick();
  }
  std::optional<Keystroke> PollKeystroke() override {
    Look();
    Tick();
    return sdl_.PollKeystroke();
  }
  void StartTone(double hz, double seconds) override { sdl_.StartTone(hz, seconds); }
  bool QueuesTones() const override { return sdl_.QueuesTones(); }
  void ClearTextScreen() override { sdl_.ClearTextScreen(); }
  void WriteText(int row, int column, std::string_view cp437) override {
    sdl_.WriteText(row, column, cp437);
  }

 protected:
  // True while the game's screen is up.
  virtual bool Playing(const Machine& m) const = 0;
  // Looks at the machine while the game's screen is up; Left when it is not.
  virtual void Follow(const Machine& m, double now) = 0;
  virtual void Left() = 0;

 private:
  void Look() {
    if (m_ != nullptr && Playing(*m_)) {
      Follow(*m_, sdl_.Now());
    } else {
      Left();
    }
  }
  void Tick() {
    const double now = sdl_.Now();
    if (second_start_ < 0 || now - second_start_ < 1.0) return;
    const Wakeups w = CountWakeups();
    std::fprintf(stderr, "second %.3f %d %d %.0f %ld %ld\n", now, presents_,
                 m_ != nullptr && Playing(*m_) ? 1 : 0, CpuNanoseconds(), w.process, w.thread);
    presents_ = 0;
    second_start_ += 1.0;
    if (now - second_start_ > 1.0) second_start_ = now;
  }

  // Time on the processor of every thread of this process.
  static double CpuNanoseconds() {
    double sum = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream in(task.path() / "schedstat");
      double ns = 0;
      if (in >> ns) sum += ns;
    }
    return sum;
  }

  SdlPlatform sdl_;
  Machine* m_ = nullptr;
  int presents_ = 0;
  double second_start_ = -1;
};

// Runs keltar in the current directory on the observed platform.
inline int RunObserved(ObservedPlatform& platform, const char* name) {
  auto font = BenchFont(name);
  if (!font) return 1;
  return RunKeltar(platform, *font, ".", [&](Machine& m) { platform.Attach(&m); });
}

}  // namespace keltar::bench
