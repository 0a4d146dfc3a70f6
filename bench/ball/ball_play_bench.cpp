// ball_play_bench: keltar itself, in its real window, with an observer between
// the game and the SDL back end. It changes nothing the game does; it writes
// lines to standard error for bench/ball_play.sh:
//
//   refresh HZ                       the display refresh the window presents at
//   second T PRESENTS PLAYING        every second of the run: frames shown in
//                                    it, and 1 while a Ball game screen is up
//   run STEPS SECONDS                each run of the snake's head one cell a
//                                    pass (no pass without a step in between):
//                                    its steps and their time on the real clock
//
// The head is followed in the machine's segment tables at every keyboard poll
// (once per pass of the play loop), and its moves are timed there.
// Run it in a run directory holding the data files, like keltar.
#include <SDL.h>

#include <cstdio>

#include "ball/layout.h"
#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/sdl_platform.h"
#include "shell/startup.h"

namespace {

using keltar::FrameView;
using keltar::Keystroke;
using keltar::Machine;

// A step of the play loop is nominally Delay 20: 1/15 s at tempo 5. A gap of
// more than one and a half of that ends a run.
constexpr double kRunBreak = 1.5 / 15;

class ObservedPlatform : public keltar::Platform {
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
    sdl_.SleepUntil(t);
    Tick();
  }
  void IdleUntil(double t) override {
    sdl_.IdleUntil(t);
    Tick();
  }
  std::optional<Keystroke> PollKeystroke() override {
    Follow();
    Tick();
    return sdl_.PollKeystroke();
  }
  void StartTone(double hz, double seconds) override { sdl_.StartTone(hz, seconds); }
  void ClearTextScreen() override { sdl_.ClearTextScreen(); }
  void WriteText(int row, int column, std::string_view cp437) override {
    sdl_.WriteText(row, column, cp437);
  }

 private:
  // The Ball screen: the box's top-left frame corner as the store holds it,
  // and the panel's grey at its top right.
  bool Playing() const {
    if (!m_) return false;
    const keltar::Display& d = m_->display;
    const keltar::ball::Point corner = keltar::ball::kFrameTopLeft;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (d.ReadPixel(x, y) != d.ReadPixel(corner.x + x, corner.y + y)) return false;
    return d.ReadPixel(630, 450) == keltar::ball::kPanelColour;
  }
  void Tick() {
    const double now = sdl_.Now();
    if (second_start_ < 0 || now - second_start_ < 1.0) return;
    std::fprintf(stderr, "second %.3f %d %d\n", now, presents_, Playing() ? 1 : 0);
    presents_ = 0;
    second_start_ += 1.0;
    if (now - second_start_ > 1.0) second_start_ = now;
  }
  void Follow() {
    if (!Playing()) {
      EndRun();
      return;
    }
    const int x = m_->tables.segment_x[1], y = m_->tables.segment_y[1];
    if (x == last_x_ && y == last_y_) return;
    const double now = sdl_.Now();
    const int moved = std::abs(x - last_x_) + std::abs(y - last_y_);
    if (moved == keltar::ball::kCellSize && now - last_move_ < kRunBreak) {
      if (steps_ == 0) run_start_ = last_move_;
      ++steps_;
      run_end_ = now;
    } else {
      EndRun();
    }
    last_x_ = x;
    last_y_ = y;
    last_move_ = now;
  }
  void EndRun() {
    if (steps_ >= 3) std::fprintf(stderr, "run %d %.6f\n", steps_, run_end_ - run_start_);
    steps_ = 0;
  }

  keltar::SdlPlatform sdl_;
  Machine* m_ = nullptr;
  int presents_ = 0;
  double second_start_ = -1;
  int last_x_ = -1, last_y_ = -1;
  double last_move_ = -1e9, run_start_ = 0, run_end_ = 0;
  int steps_ = 0;
};

}  // namespace

int main() {
  auto font = keltar::LoadConsoleFont();
  if (!font) {
    std::fprintf(stderr, "ball_play_bench: no 8 x 16 console font found\n");
    return 1;
  }
  ObservedPlatform platform;
  return keltar::RunKeltar(platform, *font, ".", [&](Machine& m) { platform.Attach(&m); });
}
