#include "machine/machine.h"

#include <algorithm>

namespace keltar {

namespace {
// Waits keep a running deadline so that thousands of short waits keep their
// nominal pace; after falling further behind than this, the pace restarts.
constexpr double kMaxBehind = 0.005;
constexpr double kTicksPerSecond = 18.2;
}  // namespace

Machine::Machine(Platform& platform, const Font& font, std::filesystem::path directory)
    : display(&font), files(std::move(directory)), platform_(platform) {}

void Machine::ShowScreen() {
  if (!display.Changed() || platform_.PresentWaitSeconds() > 0) return;
  display.TakeChanged();
  platform_.Present(display.Frame());
}

void Machine::WaitUntil(double t) {
  ShowScreen();
  if (display.Changed()) {
    // Shown too recently: show it again within this wait if it lasts long enough.
    const double when = platform_.Now() + platform_.PresentWaitSeconds();
    if (when < t) {
      platform_.SleepUntil(when);
      ShowScreen();
    }
  }
  platform_.SleepUntil(t);
  waited_since_poll_ = true;
}

Keystroke Machine::PollKey() {
  ShowScreen();
  auto key = platform_.PollKeystroke();
  const double now = platform_.Now();
  if (key || waited_since_poll_) {
    // A key comes back at once, and a loop that waits anyway is not slowed.
    poll_clock_ = now;
  } else {
    // An idle pass takes a millisecond. The passes are run in short bursts
    // with one sleep for the whole burst, so that waking up a thousand times
    // a second does not cost the processor more than the menu itself.
    poll_clock_ = std::max(poll_clock_ + kPollPassSeconds, now - kPollBurstSeconds);
    if (poll_clock_ - now >= kPollBurstSeconds) {
      // A frame held back for the next refresh is not kept waiting for the
      // whole burst: the sleep ends at its slot, and the next poll shows it.
      double until = poll_clock_;
      if (display.Changed()) until = std::min(until, now + platform_.PresentWaitSeconds());
      platform_.IdleUntil(until);
    }
  }
  waited_since_poll_ = false;
  return key.value_or(Keystroke{});
}

void Machine::FlushKeys() {
  for (int i = 0; i < 11; ++i) {
    if (!platform_.PollKeystroke()) break;
  }
}

void Machine::CalibrateSpeed() {
  const float t0 = float(platform_.TimeOfDay());
  WaitUntil(platform_.Now() + 2000 * kPassSeconds);  // 2000 passes of the wait loop
  const float t1 = float(platform_.TimeOfDay());
  float d = (t1 - t0) * 100.0f;  // hundredths of a second
  if (d < 1.0f) d = 1.0f;        // a clock that did not move, or passed midnight
  Speed = 10000.0f / d;
  TempoFactor = Speed / 5.0f;
}

void Machine::Delay(double n) {
  const double limit = double(TempoFactor) / 3.0 * n;
  if (!(limit >= 1.0)) return;  // the loop makes no pass
  const double seconds = n * double(TempoFactor) / (60.0 * double(Speed));
  const double now = platform_.Now();
  if (now - deadline_ > kMaxBehind) deadline_ = now;
  deadline_ += seconds;
  WaitUntil(deadline_);
}

void Machine::Tone(double hz, double ticks) {
  const double seconds = ticks / kTicksPerSecond;
  if (tone_end_ > platform_.Now()) WaitUntil(tone_end_);
  platform_.StartTone(hz, seconds);
  tone_end_ = platform_.Now() + seconds;
  waited_since_poll_ = true;
}

}  // namespace keltar
