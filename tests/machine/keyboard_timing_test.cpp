#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/headless_platform.h"
#include "machine/machine.h"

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

TEST_F(MachineTest, APollingLoopRunsAThousandPassesASecond) {
  // Idle passes take a millisecond each, slept in short bursts; the first
  // burst after a key or a wait may run ahead by one burst.
  const double t0 = p_.Now();
  double longest_sleep = 0, last = t0;
  for (int i = 0; i < 1000; ++i) {
    m_->PollKey();
    longest_sleep = std::max(longest_sleep, p_.Now() - last);
    last = p_.Now();
  }
  const double burst = Machine::kPollBurstSeconds, pass = Machine::kPollPassSeconds;
  EXPECT_NEAR(p_.Now() - t0, 1.0, 2 * burst + 1e-9);
  EXPECT_LE(longest_sleep, burst + pass + 1e-9);
  for (int i = 0; i < 10000; ++i) m_->PollKey();
  EXPECT_NEAR(p_.Now() - t0, 11.0, 2 * burst + 1e-9);
  // A pending key comes back at once; a loop that delays is not slowed.
  p_.PressAt(p_.Now(), Keystroke::Ordinary('x'));
  const double t1 = p_.Now();
  EXPECT_EQ(m_->PollKey().code, 'x');
  EXPECT_DOUBLE_EQ(p_.Now(), t1);
  const double t2 = p_.Now() + 1;
  p_.SleepUntil(t2);
  for (int i = 0; i < 100; ++i) {
    m_->PollKey();
    m_->Delay(1);
  }
  EXPECT_NEAR(p_.Now() - t2, 100 / 300.0, 1e-6);
}

// A change drawn while the last frame is too recent to be followed at once
// is shown at the next refresh, even when the loop only polls and would
// otherwise sleep a whole burst first.
TEST_F(MachineTest, AHeldBackFrameIsShownAtTheNextRefresh) {
  const double refresh = 1 / 60.0;
  p_.SetRefreshInterval(refresh);
  for (double lag : {0.0, 0.005, 0.012}) {
    m_->display.FillBox(0, 0, 9, 9, 1 + int(lag * 100));
    m_->PollKey();  // shown now
    const double shown = p_.presents().back();
    p_.SleepUntil(shown + lag);
    m_->display.FillBox(0, 0, 9, 9, 14);  // the effect of a key, say
    while (p_.presents().back() == shown) m_->PollKey();
    EXPECT_NEAR(p_.presents().back(), shown + refresh, Machine::kPollPassSeconds + 1e-9)
        << "drawn " << lag << " s after the last frame";
    p_.SleepUntil(p_.Now() + 0.1);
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

}  // namespace
}  // namespace keltar
