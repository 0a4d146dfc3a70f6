// States that an animation draws back to back, each held for one refresh.
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "platform/headless_platform.h"

namespace keltar {
namespace {

constexpr double kRefresh = 1 / 60.0;

class HeldFramesTest : public ::testing::Test {
 protected:
  HeldFramesTest() {
    p_.SetRefreshInterval(kRefresh);
    m_.display.StandardPalette();
    p_.WatchPresents([this](const FrameView& f) { seen_.push_back(f.pixels[0]); });
    m_.ShowScreen();
    p_.SleepUntil(1);
  }
  HeadlessPlatform p_;
  Font font_;
  Machine m_{p_, font_};
  std::vector<int> seen_;  // the colour of pixel (0, 0) in each frame shown
};

TEST_F(HeldFramesTest, EachStateDrawnBackToBackReachesTheWindowForOneRefresh) {
  const std::size_t before = seen_.size();
  const double t0 = p_.Now();
  for (int colour = 1; colour <= 10; ++colour) {
    m_.display.SetPixel(0, 0, colour);
    m_.ShowAndHold();
  }
  ASSERT_EQ(seen_.size(), before + 10);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(seen_[before + std::size_t(k)], k + 1);
  // The first is shown at once (the last frame is long past), each further
  // one a refresh after the one before.
  const std::vector<double>& at = p_.presents();
  EXPECT_DOUBLE_EQ(at[before], t0);
  for (std::size_t k = before + 1; k < at.size(); ++k)
    EXPECT_NEAR(at[k] - at[k - 1], kRefresh, 1e-9);
  // And a state drawn after the last one waits its own refresh too.
  m_.display.SetPixel(0, 0, 11);
  m_.ShowAndHold();
  EXPECT_NEAR(p_.presents().back() - at[at.size() - 2], kRefresh, 1e-9);
}

TEST_F(HeldFramesTest, AStateThatLooksTheSameAsTheWindowCostsNothing) {
  struct Case {
    const char* what;
    bool black;  // the window shows a black palette already
    void (*draw)(Display&);
  };
  const Case cases[] = {
      {"nothing drawn", false, [](Display&) {}},
      {"the same pixels drawn again", false, [](Display& d) { d.FillBox(0, 0, 639, 479, 0); }},
      {"a palette entry no pixel shows", false, [](Display& d) { d.SetPaletteEntry(9, 1, 2, 3); }},
      {"drawn behind a black palette", true, [](Display& d) { d.FillBox(0, 0, 100, 100, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_.display.SetPixel(0, 0, 0);
    m_.display.StandardPalette();
    if (c.black) m_.display.BlackPalette();
    m_.ShowAndHold();
    const std::size_t shown = seen_.size();
    const double t0 = p_.Now();
    c.draw(m_.display);
    m_.ShowAndHold();
    m_.ShowAndHold();
    EXPECT_EQ(seen_.size(), shown);
    EXPECT_EQ(p_.Now(), t0);
    // What was drawn behind the black palette still goes out with the next
    // frame, to be there when the colours come.
    EXPECT_EQ(m_.display.Changed(), c.black);
  }
}

TEST_F(HeldFramesTest, TheTimeHeldIsNotTakenFromTheNextDelay) {
  m_.Speed = 1000;
  m_.TempoFactor = 200;  // Delay 1 is 1/300 s
  m_.display.SetPixel(0, 0, 2);
  m_.Delay(4);  // shown as it begins; the next refresh is 3.3 ms after its end
  m_.display.SetPixel(0, 0, 3);
  m_.ShowAndHold();
  const double held = p_.Now();
  m_.Delay(1);  // ends before the next refresh: the program runs ahead
  EXPECT_EQ(p_.Now(), held);
  m_.Tone(440, 1);  // and a tone starts at the program's time
  EXPECT_NEAR(p_.tones().back().at - held, 1 / 300.0, 1e-9);
}

}  // namespace
}  // namespace keltar
