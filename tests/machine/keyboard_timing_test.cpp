#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "machine/machine.h"
#include "platform/headless_platform.h"

namespace keltar {
namespace {

class MachineTest : public ::testing::Test {
 protected:
  HeadlessPlatform p_{1000.0};
  Font font_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>(p_, font_);
};

TEST_F(MachineTest, PollKeyReportsCodeAndCount) {
  EXPECT_EQ(m_->PollKey(), (Keystroke{0, 0}));
  p_.Key(Keystroke::Extended(72)).Char('P').Key(Keystroke::Ordinary(13));
  p_.SleepUntil(1.0);
  EXPECT_EQ(m_->PollKey(), (Keystroke{72, 2}));
  EXPECT_EQ(m_->PollKey(), (Keystroke{80, 1}));  // a capital P has the down arrow's code
  EXPECT_EQ(m_->PollKey(), (Keystroke{13, 1}));
  EXPECT_EQ(m_->PollKey(), (Keystroke{0, 0}));
}

TEST_F(MachineTest, FlushKeysDropsElevenAndKeepsTheRest) {
  for (int i = 0; i < 14; ++i) p_.PressAt(0, Keystroke::Ordinary('a' + i));
  p_.SleepUntil(0.5);
  m_->FlushKeys();
  EXPECT_EQ(m_->PollKey().code, 'a' + 11);
  m_->FlushKeys();  // fewer than 11 pending: all gone
  EXPECT_EQ(m_->PollKey().code, 0);
}

TEST_F(MachineTest, TheKeyBufferHoldsSixteen) {
  for (int i = 0; i < 20; ++i) p_.PressAt(0.1, Keystroke::Ordinary('A' + i));
  p_.SleepUntil(0.5);
  int got = 0;
  while (m_->PollKey().code != 0) ++got;
  EXPECT_EQ(got, 16);
}

TEST_F(MachineTest, DelayLastsItsNominalTimeAndKeepsThePace) {
  struct Case {
    double n;
    float tempo_factor;
    double seconds;
  };
  // Speed 1000: TempoFactor 200 is tempo 5, 1000 tempo 1, 111.1 tempo 9.
  const Case cases[] = {{1, 200, 1 / 300.0},      {20, 200, 1 / 15.0}, {100, 200, 1 / 3.0},
                        {0.2, 200, 1 / 1500.0},   {20, 1000, 1 / 3.0}, {0, 200, 0},
                        {0.01, 200, 0},  // the loop limit 0.67 makes no pass
                        {0.015, 200, 0.015 / 300}};
  for (const auto& c : cases) {
    m_->Speed = 1000;
    m_->TempoFactor = c.tempo_factor;
    const double t0 = p_.Now() + 1;  // well apart from any earlier wait
    p_.SleepUntil(t0);
    m_->Delay(c.n);
    EXPECT_NEAR(p_.Now() - t0, c.seconds, 1e-9) << "Delay " << c.n;
  }
  // Thousands of short waits add up exactly, even with work between them.
  const double t0 = p_.Now() + 1;
  p_.SleepUntil(t0);
  for (int i = 0; i < 1000; ++i) {
    m_->Delay(0.2);
    p_.SleepUntil(p_.Now() + 0.0001);  // drawing between the waits
  }
  EXPECT_NEAR(p_.Now() - t0, 1000 / 1500.0 + 0.0001, 1e-6);
}

TEST_F(MachineTest, CalibrationGivesSpeedFromTheClock) {
  m_->CalibrateSpeed();  // 2000 passes of 50 microseconds: a tenth of a second
  EXPECT_NEAR(m_->Speed, 1000, 1);
  EXPECT_NEAR(m_->TempoFactor, m_->Speed / 5, 1e-3);

  // Passing midnight makes the measured time negative: treated as 1/100 s.
  HeadlessPlatform late(86399.95);
  Machine m2(late, font_);
  m2.CalibrateSpeed();
  EXPECT_FLOAT_EQ(m2.Speed, 10000);
  EXPECT_FLOAT_EQ(m2.TempoFactor, 2000);
}

// Counts the sleeps of polling loops: each one is a wake-up of the process.
class IdleCountingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void IdleUntil(double t) override {
    ++idles;
    HeadlessPlatform::IdleUntil(t);
  }
  int idles = 0;
};

class PollingLoopTest : public ::testing::Test {
 protected:
  // Runs passes of a loop that polls and draws a new colour on every
  // `change_every`th pass (0: never); stops at a key and returns its pass.
  int Passes(int count, int change_every) {
    for (int i = 1; i <= count; ++i) {
      if (m_.PollKey().code != 0) return i;
      if (change_every > 0 && i % change_every == 0)
        m_.display.FillBox(0, 0, 7, 0, i / change_every % 15 + 1);
    }
    return 0;
  }
  IdleCountingPlatform p_;
  Font font_;
  Machine m_{p_, font_};
};

TEST_F(PollingLoopTest, PassesTakeAMillisecondAndChangesAreShownAtTheirPasses) {
  constexpr double pass = Machine::kPollPassSeconds;
  m_.PollKey();  // starts the pass clock
  const double t0 = p_.Now();
  struct Case {
    int change_every;  // 0: a loop that shows nothing new
    int most_wakeups;  // over ten seconds
  };
  int passes_run = 0;
  for (const Case& c : {Case{200, 51}, Case{40, 251}, Case{0, 41}}) {
    const std::size_t shown = p_.presents().size();
    p_.idles = 0;
    Passes(10000, c.change_every);
    passes_run += 10000;
    // The passes run ahead of the clock by less than the limit.
    const double passes_time = t0 + passes_run * pass;
    EXPECT_LE(p_.Now(), passes_time + 1e-9) << c.change_every;
    EXPECT_GT(p_.Now(), passes_time - Machine::kPollAheadSeconds) << c.change_every;
    EXPECT_LE(p_.idles, c.most_wakeups) << c.change_every;
    if (c.change_every == 0) continue;
    // Every change is on the screen at its own pass's time.
    for (std::size_t k = shown; k < p_.presents().size(); ++k) {
      const double passes = (p_.presents()[k] - t0) / pass;
      EXPECT_NEAR(passes, std::round(passes), 1e-6) << c.change_every;
      if (k > shown) {
        EXPECT_NEAR(p_.presents()[k] - p_.presents()[k - 1], c.change_every * pass, 1e-9);
      }
    }
    EXPECT_GE(p_.presents().size() - shown, std::size_t(10000 / c.change_every - 1));
  }
}

TEST_F(PollingLoopTest, AKeyEndsTheSleepAtOnceAndThePassClockGoesOn) {
  constexpr double pass = Machine::kPollPassSeconds;
  m_.PollKey();
  const double t0 = p_.Now();
  // Pass 150 draws; its change waits for its time, 0.15 s on, but the key
  // comes at 0.1005 s.
  p_.PressAt(t0 + 0.1005, Keystroke::Ordinary('x'));
  EXPECT_EQ(Passes(1000, 150), 151);
  EXPECT_DOUBLE_EQ(p_.Now(), t0 + 0.1005);
  // The change run ahead is shown at once with the key's effect, in one
  // frame (one frame sooner would hold the key's effect back a refresh).
  const std::size_t shown = p_.presents().size();
  m_.display.FillBox(8, 0, 15, 0, 9);
  m_.PollKey();
  ASSERT_EQ(p_.presents().size(), shown + 1);
  EXPECT_DOUBLE_EQ(p_.presents().back(), t0 + 0.1005);
  // The passes after the key go on from pass 150, not back from the key's
  // time: the next change, 150 passes on, is shown at 0.3 s.
  Passes(150, 150);
  m_.PollKey();
  EXPECT_NEAR(p_.presents().back() - t0, 0.300, pass + 1e-9);
}

TEST_F(PollingLoopTest, APendingKeyComesBackAtOnceAndWaitingLoopsAreNotSlowed) {
  Passes(1000, 0);
  p_.PressAt(p_.Now(), Keystroke::Ordinary('x'));
  const double t1 = p_.Now();
  EXPECT_EQ(m_.PollKey().code, 'x');
  EXPECT_DOUBLE_EQ(p_.Now(), t1);
  const double t2 = p_.Now() + 1;
  p_.SleepUntil(t2);
  const int idles = p_.idles;
  for (int i = 0; i < 100; ++i) {
    m_.PollKey();
    m_.display.SetPixel(0, 0, i % 2);
    m_.Delay(1);
  }
  EXPECT_NEAR(p_.Now() - t2, 100 / 300.0, 1e-6);
  EXPECT_EQ(p_.idles, idles);
}

// A change drawn while the last frame is too recent to be followed at once
// is shown at the next refresh, or at its pass's time if that is later.
TEST_F(PollingLoopTest, AHeldBackFrameIsShownAtTheNextRefresh) {
  constexpr double refresh = 1 / 60.0, pass = Machine::kPollPassSeconds;
  p_.SetRefreshInterval(refresh);
  m_.PollKey();
  for (int every : {5, 12, 30}) {
    const std::size_t shown = p_.presents().size();
    const double start = p_.Now();
    Passes(20 * every, every);
    // The passes keep their pace; the frames come at most once a refresh.
    EXPECT_NEAR(p_.Now() - start, 20 * every * pass, Machine::kPollAheadSeconds);
    ASSERT_GT(p_.presents().size(), shown + 2);
    for (std::size_t k = shown + 1; k < p_.presents().size(); ++k) {
      EXPECT_NEAR(p_.presents()[k] - p_.presents()[k - 1], std::max(refresh, every * pass), pass)
          << "a change every " << every << " passes";
    }
  }
}

TEST_F(MachineTest, TonesFollowOneAnother) {
  m_->Tone(400, 0.03);
  m_->Tone(600, 0.3);
  m_->Tone(800, 1);
  ASSERT_EQ(p_.tones().size(), 3u);
  EXPECT_DOUBLE_EQ(p_.tones()[0].hz, 400);
  EXPECT_NEAR(p_.tones()[1].at - p_.tones()[0].at, 0.03 / 18.2, 1e-12);
  EXPECT_NEAR(p_.tones()[2].at - p_.tones()[1].at, 0.3 / 18.2, 1e-12);
  EXPECT_NEAR(p_.tones()[2].seconds, 1 / 18.2, 1e-12);
}

// A tone plays during the wait after it; a paced tone (a step click) adds
// its length to that wait, so a loop of clicks and waits takes both, even
// with work between them.
TEST_F(MachineTest, APacedToneAddsItsLengthToTheNextWait) {
  for (const bool paced : {false, true}) {
    p_.SleepUntil(p_.Now() + 1);
    m_->Delay(20);  // the pace starts here
    const double t0 = p_.Now();
    for (int i = 0; i < 100; ++i) {
      if (paced)
        m_->PacedTone(1000, 0.04);
      else
        m_->Tone(1000, 0.04);
      p_.SleepUntil(p_.Now() + 0.0001);  // drawing
      m_->Delay(20);
    }
    EXPECT_NEAR(p_.Now() - t0, 100 * (20 / 300.0 + (paced ? 0.04 / 18.2 : 0)), 1e-9)
        << (paced ? "paced" : "plain");
  }
}

}  // namespace
}  // namespace keltar
