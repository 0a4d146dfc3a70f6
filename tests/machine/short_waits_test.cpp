// Loops of waits shorter than a refresh: they wake once per frame the
// window shows, and show what the clock says at each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine/machine.h"
#include "platform/headless_platform.h"

namespace keltar {
namespace {

constexpr double kRefresh = 1 / 60.0;

// Counts the sleeps: each one is a wake-up of the process.
class SleepCountingPlatform : public HeadlessPlatform {
 public:
  void SleepUntil(double t) override {
    if (t > Now()) ++sleeps;
    HeadlessPlatform::SleepUntil(t);
  }
  void IdleUntil(double t) override {
    if (t > Now()) ++sleeps;
    HeadlessPlatform::IdleUntil(t);
  }
  int sleeps = 0;
};

class ShortWaitsTest : public ::testing::Test {
 protected:
  ShortWaitsTest() {
    p_.SetRefreshInterval(kRefresh);
    m_.Speed = 1000;
    m_.TempoFactor = 200;  // Delay 1 is 1/300 s
    m_.display.StandardPalette();
    p_.WatchPresents([this](const FrameView& f) { seen_.push_back(f.pixels[0]); });
    p_.SleepUntil(1);
    m_.Delay(20);  // the pace starts here
    t0_ = p_.Now();
  }
  SleepCountingPlatform p_;
  Font font_;
  Machine m_{p_, font_};
  std::vector<int> seen_;  // the colour of pixel (0, 0) in each frame shown
  double t0_ = 0;
};

// State k (colour k % 15 + 1) is drawn when wait k - 1 has ended, at
// t0 + (k - 1) x n / 300: each frame must show the last state whose time
// has come.
TEST_F(ShortWaitsTest, ALoopOfShortDelaysShowsTheStateOfEachRefreshAndKeepsThePace) {
  for (const double n : {0.5, 1.0, 2.5, 5.0, 10.0}) {
    SCOPED_TRACE(n);
    const double step = n / 300, start = p_.Now();
    const std::size_t shown = seen_.size();
    const int before = p_.sleeps;
    const int states = int(std::lround(1.0 / step));  // a second of them
    for (int k = 1; k <= states; ++k) {
      m_.display.SetPixel(0, 0, k % 15 + 1);
      m_.Delay(n);
    }
    m_.Tone(440, 1);  // starts at the program's time: the pace kept
    EXPECT_NEAR(p_.tones().back().at - start, states * step, 1e-9);
    const std::vector<double>& at = p_.presents();
    const std::size_t frames = at.size() - shown;
    // Every refresh shows a frame (every state, when the waits are longer).
    EXPECT_NEAR(double(frames), 1 / std::max(step, kRefresh), 1);
    for (std::size_t i = shown; i < at.size(); ++i) {
      if (i > shown) {
        EXPECT_GE(at[i] - at[i - 1], kRefresh - 1e-9);
      }
      // The last state drawn before the frame's time; at a wait's very end
      // the state drawn at that moment may be there too.
      const double waits = (at[i] - start) / step;
      const int last = int(std::ceil(waits - 1e-6)), at_end = int(std::floor(waits + 1e-6)) + 1;
      EXPECT_TRUE(seen_[i] == last % 15 + 1 || seen_[i] == at_end % 15 + 1)
          << "frame at " << at[i] - start << " shows " << seen_[i];
    }
    // One wake-up per frame shown (and one for the tone).
    EXPECT_LE(p_.sleeps - before, int(frames) + 1);
  }
}

TEST_F(ShortWaitsTest, TonesStartAtTheProgramsTimeBetweenShortDelays) {
  for (int k = 1; k <= 40; ++k) {
    m_.display.SetPixel(0, 0, k % 15 + 1);
    m_.Delay(1);
    if (k % 7 == 0) m_.Tone(1000, 0.01);
  }
  ASSERT_EQ(p_.tones().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(p_.tones()[i].at - t0_, 7.0 * double(i + 1) / 300, 1e-9) << "tone " << i;
}

// Clicks with states drawn between them: balls falling a cell per click,
// back to back, or the steps of a burst, three short Delays between clicks
// (a little longer than Delay 1, whose steps would meet the refreshes
// exactly, where rounding alone decides the frame). On a
// speaker that queues tones they are handed over ahead of the clock, and
// still sound at the same times, with the same frames as when each waits
// for its time.
TEST_F(ShortWaitsTest, ClicksOnAQueuingSpeakerWakeOncePerRefresh) {
  constexpr double kClickTicks = 0.03, kClick = kClickTicks / 18.2;
  struct Run {
    std::vector<double> tones, frames;  // times from the start
    std::vector<int> seen;
    int sleeps = 0;
  };
  const auto play = [&](bool queues, int delays, int clicks) {
    p_.SetQueuesTones(queues);
    m_.Delay(20);
    const double start = p_.Now();
    const std::size_t tones = p_.tones().size(), shown = seen_.size();
    const int before = p_.sleeps;
    for (int k = 1; k <= clicks; ++k) {
      m_.display.SetPixel(0, 0, k % 15 + 1);
      for (int i = 0; i < delays; ++i) m_.Delay(1.07);
      m_.Tone(2000, kClickTicks);
    }
    m_.Delay(1);  // counts from the last click's start
    m_.Tone(440, 1);
    Run r;
    for (std::size_t i = tones; i < p_.tones().size(); ++i) {
      if (p_.tones()[i].hz > 0) r.tones.push_back(p_.tones()[i].at - start);
    }
    for (std::size_t i = shown; i < seen_.size(); ++i) {
      r.frames.push_back(p_.presents()[i] - start);
      r.seen.push_back(seen_[i]);
    }
    r.sleeps = p_.sleeps - before;
    return r;
  };
  struct Case {
    int delays, clicks;  // about a second of each
  };
  for (const Case& c : {Case{0, 600}, Case{3, 90}}) {
    SCOPED_TRACE(c.delays);
    const Run one_by_one = play(false, c.delays, c.clicks), queued = play(true, c.delays, c.clicks);
    const double step = c.delays > 0 ? c.delays * 1.07 / 300 : kClick;
    ASSERT_EQ(queued.tones.size(), std::size_t(c.clicks + 1));
    for (int k = 0; k < c.clicks; ++k) {
      EXPECT_NEAR(queued.tones[std::size_t(k)], (k + (c.delays > 0)) * step, 1e-9) << k;
      EXPECT_NEAR(queued.tones[std::size_t(k)], one_by_one.tones[std::size_t(k)], 1e-9) << k;
    }
    EXPECT_NEAR(queued.tones.back(), one_by_one.tones.back(), 1e-9);
    ASSERT_EQ(queued.frames.size(), one_by_one.frames.size());
    EXPECT_GT(queued.frames.size(), 50u);
    for (std::size_t i = 0; i < queued.frames.size(); ++i) {
      EXPECT_NEAR(queued.frames[i], one_by_one.frames[i], 1e-9) << "frame " << i;
      EXPECT_EQ(queued.seen[i], one_by_one.seen[i]) << "frame " << i;
    }
    EXPECT_GE(one_by_one.sleeps, c.clicks);
    EXPECT_LE(queued.sleeps, int(queued.frames.size()) + 2);
  }
}

}  // namespace
}  // namespace keltar
