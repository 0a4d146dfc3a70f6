// dia_play_bench: keltar itself, in its real window, with an observer between
// the game and the SDL back end. It changes nothing the game does; it writes
// lines to standard error for bench/dia_play.sh:
//
//   refresh HZ                       the display refresh the window presents at
//   second T PRESENTS PLAYING        every second of the run: frames shown in
//                                    it, and 1 while a Dia game screen is up
//   spawn T                          a new column starts to fall
//   fall STEPS SECONDS FROM TO       each uninterrupted fall of a column in the
//                                    middle column of the well: its 2-pixel
//                                    steps, their time on the real clock, and
//                                    the top edge it fell from and to
//
// The falling column is followed by the first coloured line in the centre
// pixel column of the middle well column (x 164), read from display memory
// at every keyboard poll, so each step is seen within one pass of the loop.
// Run it in a run directory holding the data files, like keltar.
#include <SDL.h>

#include <cstdio>

#include "machine/machine.h"
#include "platform/console_font.h"
#include "platform/sdl_platform.h"
#include "shell/startup.h"

namespace {

using keltar::FrameView;
using keltar::Keystroke;
using keltar::Machine;

constexpr int kProbeX = 164;  // centre of well column 5
constexpr int kSpawnY = 24, kFloorY = 455;
constexpr int kStep = 2;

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
    Follow();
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
  // The Dia screen: the well's left frame edge and the grey panel beside it.
  bool Playing() const {
    return m_ && m_->display.ReadPixel(28, 200) != 0 && m_->display.ReadPixel(302, 200) == 8 &&
           m_->display.ReadPixel(302, 470) == 0;
  }
  void Tick() {
    const double now = sdl_.Now();
    if (second_start_ < 0 || now - second_start_ < 1.0) return;
    std::fprintf(stderr, "second %.3f %d %d\n", now, presents_, Playing() ? 1 : 0);
    presents_ = 0;
    second_start_ += 1.0;
    if (now - second_start_ > 1.0) second_start_ = now;
  }
  // The top edge of what stands highest in the middle column below the spawn row's top.
  int TopEdge() const {
    for (int y = kSpawnY; y <= kFloorY; ++y)
      if (m_->display.ReadPixel(kProbeX, y) != 0) return y;
    return -1;
  }
  void Follow() {
    if (!Playing()) {
      fall_steps_ = 0;
      return;
    }
    const double now = sdl_.Now();
    const int top = TopEdge();
    if (top == last_top_) return;
    if (top == last_top_ + kStep) {
      if (fall_steps_ == 0) {
        fall_start_ = last_change_;
        fall_from_ = last_top_;
        if (fall_from_ <= kSpawnY + 3) std::fprintf(stderr, "spawn %.3f\n", now);
      }
      ++fall_steps_;
      fall_end_ = now;
    } else {
      EndFall();
    }
    last_top_ = top;
    last_change_ = now;
  }
  void EndFall() {
    if (fall_steps_ >= 10)
      std::fprintf(stderr, "fall %d %.6f %d %d\n", fall_steps_, fall_end_ - fall_start_, fall_from_,
                   last_top_);
    fall_steps_ = 0;
  }

  keltar::SdlPlatform sdl_;
  Machine* m_ = nullptr;
  int presents_ = 0;
  double second_start_ = -1;
  int last_top_ = -100;
  double last_change_ = 0;
  int fall_steps_ = 0, fall_from_ = 0;
  double fall_start_ = 0, fall_end_ = 0;
};

}  // namespace

int main() {
  auto font = keltar::LoadConsoleFont();
  if (!font) {
    std::fprintf(stderr, "dia_play_bench: no 8 x 16 console font found\n");
    return 1;
  }
  ObservedPlatform platform;
  return keltar::RunKeltar(platform, *font, ".", [&](Machine& m) { platform.Attach(&m); });
}
