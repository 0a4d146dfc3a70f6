#include "machine/machine.h"

#include <algorithm>

namespace keltar {

namespace {
// Waits keep a running deadline so that thousands of short waits keep their
// nominal pace; after falling further behind than this, the pace restarts.
constexpr double kMaxBehind = 0.005;
constexpr double kTicksPerSecond = 18.2;
// A pause between queued tones shorter than this is none.
constexpr double kShortestPause = 1e-6;
// A frame whose refresh comes within this time of a wait's end is shown at
// the end.
constexpr double kShowAtEnd = 0.0175;
}  // namespace

Machine::Machine(Platform& platform, const Font& font, DataDirs directory)
    : display(&font), files(std::move(directory)), platform_(platform) {}

void Machine::ShowScreen() {
  if (!display.Changed() || platform_.PresentWaitSeconds() > 0) return;
  platform_.Present(display.Frame());
  for (int y = 0; y < kScreenHeight; ++y) {
    const RowSpan span = display.ChangedColumns(y);
    if (span.empty()) continue;
    const std::size_t at = std::size_t(y) * kScreenWidth + std::size_t(span.left);
    std::copy_n(display.pixels() + at, span.right - span.left + 1,
                shown_.begin() + std::ptrdiff_t(at));
  }
  shown_palette_ = display.palette();
  display.TakeChanged();
  show_soon_ = false;
}

Machine::Difference Machine::CompareShown() const {
  const Palette& palette = display.palette();
  // Behind one colour for every index (a black palette while a screen is
  // built), nothing drawn can be seen: no pixel needs a look.
  const auto uniform = [](const Palette& p) {
    return std::all_of(p.begin(), p.end(), [&](const Rgb6& c) { return c == p[0]; });
  };
  if (uniform(palette) && uniform(shown_palette_) && palette[0] == shown_palette_[0])
    return Difference::kIndices;
  bool indices = palette != shown_palette_;
  for (int y = 0; y < kScreenHeight; ++y) {
    const RowSpan span = display.ChangedColumns(y);
    const std::size_t row = std::size_t(y) * kScreenWidth;
    for (int x = span.left; x <= span.right; ++x) {
      const int now = display.pixels()[row + std::size_t(x)] & 15;
      const int shown = shown_[row + std::size_t(x)] & 15;
      if (palette[now] != shown_palette_[shown]) return Difference::kVisible;
      indices = indices || now != shown;
    }
  }
  return indices ? Difference::kIndices : Difference::kNone;
}

void Machine::ShowAndHold() {
  if (!display.Changed()) return;
  switch (CompareShown()) {
    case Difference::kNone:
      // Drawn again as it was: nothing to show now or later, and the next
      // state need not look at this one's pixels again.
      display.TakeChanged();
      return;
    case Difference::kIndices:
      return;  // looks the same for now; goes out with the next frame
    case Difference::kVisible:
      break;
  }
  while (display.Changed()) {
    const double wait = platform_.PresentWaitSeconds();
    if (wait > 0) platform_.SleepUntil(platform_.Now() + wait);
    ShowScreen();
  }
  deadline_ = std::max(deadline_, platform_.Now());
  waited_since_poll_ = true;
}

void Machine::WaitUntil(double t, Clock clock) {
  ShowScreen();
  const double slot = platform_.Now() + platform_.PresentWaitSeconds();
  if (clock == Clock::kRunAhead && t < slot) {
    // The window takes its next frame at slot: whatever is drawn until then
    // is seen there at the earliest, so a wait that ends before it need not
    // sleep. The program runs on, ahead of the clock; the wait that reaches
    // the slot sleeps and shows what came before it.
    ahead_ = t;
    waited_since_poll_ = true;
    return;
  }
  if (display.Changed() && slot < t - kShowAtEnd) {
    // Shown too recently: show it within this wait, which lasts long enough.
    // Near the wait's end it is shown at the end, before the caller draws
    // on: one wake-up instead of two, and a game that waits one refresh per
    // step then shows each step as its wait ends.
    platform_.SleepUntil(slot);
    ShowScreen();
  }
  platform_.SleepUntil(t);
  ShowScreen();
  waited_since_poll_ = true;
}

double Machine::ProgramTime() const {
  return std::max(platform_.Now(), ahead_);
}

// Pacing of a loop that only polls (a menu waiting for a key): each pass
// stands for a millisecond of the loop's own time, the pass clock. Passes
// whose outcome nobody can see are run ahead of the real clock without
// sleeping, until a pass changes the screen or the palette or the pass clock
// is kPollAheadSeconds ahead; then the program sleeps until that pass's time
// and shows its change at that moment. So an idle menu wakes up a few times
// a second and at each change it shows, instead of a thousand times.
//
// Keys are never read from the future: a pass sees only the keys that came
// before it actually ran, and running ahead happens only while no key is
// pending. A key that arrives while the passes are ahead ends the sleep at
// once and is returned by the next PollKey; the passes run ahead before it
// are not undone, so to the program the key came at the next pass's time
// (at most kPollAheadSeconds later than on the wall clock). A change drawn by
// a pass run ahead is then shown with the key's reaction, a little early,
// and the pass clock is never set back: what the screen shows never goes
// back in time, and later changes come at their own passes' times.
Keystroke Machine::PollKey() {
  const bool idle = !waited_since_poll_ && !keyed_;  // the previous pass only polled
  if (display.Changed()) {
    const double now = platform_.Now();
    const double refresh = now + platform_.PresentWaitSeconds();
    if (!idle) {
      // Drawn after a key or a wait: shown at once, or at the next refresh.
      show_soon_ = true;
      ShowScreen();
    } else if (show_soon_) {
      // What a key changed, held back by the last refresh: shown at the next.
      platform_.IdleUntil(refresh);
      ShowScreen();
    } else if (poll_clock_ >= refresh) {
      // The previous pass drew: its change is shown at its time. A key that
      // ends the sleep sooner is taken first, and the change is shown with
      // what the key changes (by the next pass, at once).
      if (poll_clock_ > now) platform_.IdleUntil(poll_clock_);
      if (platform_.Now() >= poll_clock_) ShowScreen();
    }
    // Else the display's next refresh is later than this pass: the passes go
    // on until one reaches it, and that one shows what they drew meanwhile.
  }
  auto key = platform_.PollKeystroke();
  const double now = platform_.Now();
  if (key || !idle) {
    // A key comes back at once, and a loop that waits anyway is not slowed.
    // The passes go on from the program's time, which Delays may have put
    // ahead of the clock.
    poll_clock_ = std::max({poll_clock_, now, ahead_});
  } else {
    poll_clock_ = std::max(poll_clock_ + kPollPassSeconds, now - kPollBehindSeconds);
    if (poll_clock_ - now >= kPollAheadSeconds) platform_.IdleUntil(poll_clock_);
  }
  keyed_ = key.has_value();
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
  WaitUntil(platform_.Now() + 2000 * kPassSeconds, Clock::kReal);  // 2000 passes of the wait loop
  const float t1 = float(platform_.TimeOfDay());
  float d = (t1 - t0) * 100.0f;  // hundredths of a second
  if (d < 1.0f) d = 1.0f;        // a clock that did not move, or passed midnight
  Speed = 10000.0f / d;
  TempoFactor = Speed / float(settings.start_tempo);
}

void Machine::AdvanceDeadline(double seconds) {
  const double now = ProgramTime();
  if (now - deadline_ > kMaxBehind) deadline_ = now;
  deadline_ += seconds;
}

void Machine::Delay(double n) {
  const double limit = double(TempoFactor) / 3.0 * n;
  if (!(limit >= 1.0)) return;  // the loop makes no pass
  AdvanceDeadline(n * double(TempoFactor) / (60.0 * double(Speed)));
  WaitUntil(deadline_, Clock::kRunAhead);
}

void Machine::Tone(double hz, double ticks) {
  const double seconds = ticks / kTicksPerSecond;
  // A tone starts at the program's own time, and after the one before has
  // ended.
  const double at = std::max(ProgramTime(), tone_end_);
  const double now = platform_.Now();
  if (at > now) {
    // A speaker that queues tones takes this one at once, behind a pause
    // until its time (after the tone before, or from now): before the
    // display's next refresh nothing the program draws on could be seen
    // anyway, so the program runs on ahead to the tone's start (a run of
    // short clicks wakes once per refresh).
    if (platform_.QueuesTones() && at < now + platform_.PresentWaitSeconds()) {
      const double pause = at - std::max(now, tone_end_);
      if (pause > kShortestPause) platform_.StartTone(0, pause);
      ahead_ = at;
    } else {
      WaitUntil(at, Clock::kReal);
    }
  }
  platform_.StartTone(hz, seconds);
  tone_end_ = std::max(at, platform_.Now()) + seconds;
  waited_since_poll_ = true;
}

void Machine::PacedTone(double hz, double ticks) {
  Tone(hz, ticks);
  AdvanceDeadline(ticks / kTicksPerSecond);
}

}  // namespace keltar
