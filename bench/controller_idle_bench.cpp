// The main menu with a game controller plugged in: keltar in its real
// window with SDL's virtual controller attached. The menu is left alone for
// IDLE seconds (bench/controller_idle.sh measures what that costs), then a
// second thread presses the controller's D-pad (Down, then Up, so the bar
// moves between the first two entries) at random moments and at last holds
// Down for a second and a half. Prints the time from each press to the
// keystroke reaching the program, and when the held arrow's repeats came:
//
//   controller_idle_bench [IDLE] [PRESSES] [none|node]
//
// IDLE defaults to 20, PRESSES to 50. With none (the default) the
// controller has no device node, as SDL's virtual controller or one whose
// node cannot be opened: the program has to look at it on a timer. With
// node a FIFO stands in for its device node (there is no /dev/input here):
// every change of a button is followed by a byte written to it, as a real
// controller's node becomes readable at each report. Run it in a directory
// with keltar's data files, under X (bench/controller_idle.sh does both
// under Xvfb).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_font.h"
#include "bench/latency_figures.h"
#include "platform/console_font.h"
#include "platform/program_exit.h"
#include "platform/sdl_platform.h"
#include "platform/virtual_controller.h"
#include "shell/startup.h"

namespace keltar::bench {
namespace {

class ControllerPlatform : public Platform {
 public:
  ControllerPlatform(double idle, int presses, bool node)
      : idle_(idle), sent_(std::size_t(presses)), latency_(std::size_t(presses)), node_(node) {}
  ~ControllerPlatform() override {
    if (fifo_ >= 0) close(fifo_);
    if (node_) unlink(kFifo);
  }

  bool OpenDisplay() override {
    if (node_) {
      unlink(kFifo);
      // Read and write: the FIFO always has a writer, so it never reads as hung up.
      if (mkfifo(kFifo, 0600) != 0 || (fifo_ = open(kFifo, O_RDWR | O_CLOEXEC)) < 0) {
        std::perror("controller_idle: FIFO");
        return false;
      }
      sdl_.SetControllerNodes([](SDL_GameController*) { return std::string(kFifo); });
    }
    if (!sdl_.OpenDisplay()) return false;
    const int index = AttachVirtualController("keltar bench pad");
    if (index < 0 || (joystick_ = SDL_JoystickOpen(index)) == nullptr) {
      std::fprintf(stderr, "controller_idle: no virtual controller: %s\n", SDL_GetError());
      return false;
    }
    opened_at_ = sdl_.Now();
    return true;
  }
  void CloseDisplay() override { sdl_.CloseDisplay(); }
  bool Present(const FrameView& frame) override { return sdl_.Present(frame); }
  double PresentWaitSeconds() const override { return sdl_.PresentWaitSeconds(); }
  double Now() const override { return sdl_.Now(); }
  double TimeOfDay() const override { return sdl_.TimeOfDay(); }
  void SleepUntil(double t) override { sdl_.SleepUntil(t); }
  void IdleUntil(double t) override { sdl_.IdleUntil(t); }
  std::optional<Keystroke> PollKeystroke() override {
    if (done_) throw ProgramExit{0};
    auto k = sdl_.PollKeystroke();
    if (k && holding_) {
      held_.push_back(sdl_.Now());
    } else if (k && taken_ < int(sent_.size()) && pressed_ > taken_) {
      latency_[std::size_t(taken_)] = sdl_.Now() - sent_[std::size_t(taken_)].load();
      ++taken_;
    }
    return k;
  }
  void StartTone(double hz, double seconds) override { sdl_.StartTone(hz, seconds); }
  bool QueuesTones() const override { return sdl_.QueuesTones(); }
  void ClearTextScreen() override { sdl_.ClearTextScreen(); }
  void WriteText(int row, int column, std::string_view cp437) override {
    sdl_.WriteText(row, column, cp437);
  }

  // Runs on its own thread: the rest, the presses, the held arrow.
  void Press(unsigned seed) {
    // One sleep through the rest, so that this thread costs no wake-ups.
    while (opened_at_ > sdl_.Now()) Pause(0.05);
    Pause(opened_at_ + idle_ - sdl_.Now());
    std::mt19937 rnd(seed);
    std::uniform_real_distribution<double> gap(0.12, 0.42);
    for (std::size_t i = 0; i < sent_.size(); ++i) {
      Pause(gap(rnd));  // at a random moment of the program's sleep
      const auto button =
          i % 2 == 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
      sent_[i] = sdl_.Now();
      pressed_ = int(i) + 1;
      Set(button, 1);
      Pause(0.05);
      Set(button, 0);
    }
    Pause(0.5);
    holding_ = true;
    hold_start_ = sdl_.Now();
    Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    Pause(1.5);
    Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    Pause(0.2);
    done_ = true;
  }

  std::vector<double> LatencyMs() const {
    std::vector<double> ms;
    for (int i = 0; i < taken_; ++i) ms.push_back(latency_[std::size_t(i)] * 1e3);
    return ms;
  }
  const std::vector<double>& held() const { return held_; }
  double hold_start() const { return hold_start_; }

 private:
  static constexpr const char* kFifo = "controller.fifo";
  static void Pause(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
  void Set(SDL_GameControllerButton button, Uint8 value) {
    SDL_JoystickSetVirtualButton(joystick_, button, value);
    if (fifo_ >= 0) {
      const char report = 1;
      if (write(fifo_, &report, 1) != 1) std::perror("controller_idle: FIFO write");
    }
  }

  SdlPlatform sdl_;
  double idle_;
  SDL_Joystick* joystick_ = nullptr;
  std::atomic<double> opened_at_{1e18};
  std::vector<std::atomic<double>> sent_;
  std::atomic<int> pressed_{0};
  std::vector<double> latency_;
  int taken_ = 0;
  std::atomic<bool> holding_{false}, done_{false};
  std::atomic<double> hold_start_{0};
  std::vector<double> held_;
  bool node_;
  int fifo_ = -1;
};

}  // namespace
}  // namespace keltar::bench

int main(int argc, char** argv) {
  using namespace keltar;
  const double idle = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20;
  const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  const std::string mode = argc > 3 ? argv[3] : "none";
  if (mode != "none" && mode != "node") {
    std::fprintf(stderr, "usage: %s [IDLE] [PRESSES] [none|node]\n", argv[0]);
    return 2;
  }
  // Controller events reach the program although the window on a bare X
  // server may not have the keyboard focus.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  auto font = bench::BenchFont("controller_idle");
  if (!font) return 1;
  bench::ControllerPlatform platform(idle, presses, mode == "node");
  std::thread presser([&] { platform.Press(21); });
  const int status = RunKeltar(platform, *font, ".");
  presser.join();
  std::vector<double> ms = platform.LatencyMs();
  if (ms.empty()) {
    std::fprintf(stderr, "controller_idle: no press reached the program\n");
    return 1;
  }
  for (std::size_t i = 0; i < ms.size(); ++i) std::printf("press %zu %.3f ms\n", i, ms[i]);
  const bench::LatencyFigures f = bench::Figures(ms);
  std::printf(
      "controller (%s): %zu presses, press to program median %.2f ms, 99th percentile %.2f ms, "
      "worst %.2f ms\n",
      mode.c_str(), ms.size(), f.median, f.p99, f.worst);
  // The held arrow: its first keystroke, then repeats after the delay and
  // at the interval.
  const std::vector<double>& held = platform.held();
  if (held.size() < 3) {
    std::printf("held arrow: only %zu keystrokes\n", held.size());
    return 1;
  }
  std::vector<double> gaps;
  for (std::size_t i = 2; i < held.size(); ++i) gaps.push_back((held[i] - held[i - 1]) * 1e3);
  std::sort(gaps.begin(), gaps.end());
  std::printf(
      "held arrow: first keystroke %.2f ms after the press, first repeat %.1f ms later (due "
      "%.0f), %zu repeats %.2f ms apart at the median, %.2f..%.2f ms (due %.0f)\n",
      (held[0] - platform.hold_start()) * 1e3, (held[1] - held[0]) * 1e3,
      ControllerKeys::kRepeatDelay * 1e3, held.size() - 1, gaps[gaps.size() / 2], gaps.front(),
      gaps.back(), ControllerKeys::kRepeatInterval * 1e3);
  return status;
}
