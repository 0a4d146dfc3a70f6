/*
 * Plays the two counting sound effects and compares the pitches that reach the headless platform.
 * Each effect keeps its own position between calls, so the result depends on how often it was
 * played before, and on resets and the sound switch.
 */
#include "services/sound_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "services_fixture.h"

namespace keltar {
namespace {

using testing::ServicesTest;

class SoundEffectsTest : public ServicesTest {
 protected:
  SoundEffectsTest() { m().vars.SoundOn = 1; }
  // The pitches of the tones played since the last call.
  std::vector<double> Pitches() {
    // Only tones from seen_ on are returned, so calling this and ignoring the result discards what
    // was played so far.
    std::vector<double> v;
    for (std::size_t i = seen_; i < platform_.tones().size(); ++i)
      v.push_back(platform_.tones()[i].hz);
    seen_ = platform_.tones().size();
    return v;
  }
  void Play(int kind, int times) {
    for (int i = 0; i < times; ++i) s().PlayEffect(kind);
  }
  // Both ends are included, and the sign of the step gives the direction.
  std::vector<double> Range(double from, double to, double step) {
    std::vector<double> v;
    for (double f = from; step > 0 ? f <= to : f >= to; f += step) v.push_back(f);
    return v;
  }
  std::size_t seen_ = 0;
};

TEST_F(SoundEffectsTest, FallingBlipFallsOnceAndStaysLow) {
  Play(effect::kFallingBlip, 30);
  // 390 down to 160 in steps of 10 makes 24 tones; the other 6 of the 30 stay at 160.
  std::vector<double> expected = Range(390, 160, -10);
  expected.insert(expected.end(), 6, 160);
  EXPECT_EQ(Pitches(), expected);
  EXPECT_NEAR(platform_.tones().front().seconds, 0.03 / 18.2, 1e-12);
  // Resetting the rising tone leaves the blip where it is.
  s().ResetAppearEffect();
  Play(effect::kFallingBlip, 1);
  EXPECT_EQ(Pitches(), std::vector<double>{160});
}

TEST_F(SoundEffectsTest, RisingToneGoesRoundAndStartsAgainAfterAReset) {
  Play(effect::kRisingTone, 36);
  // 70 to 410 makes 35 tones, so the 36th is 70 again.
  std::vector<double> expected = Range(70, 410, 10);
  expected.push_back(70);
  EXPECT_EQ(Pitches(), expected);
  EXPECT_NEAR(platform_.tones().front().seconds, 0.3 / 18.2, 1e-12);

  Play(effect::kRisingTone, 12);  // 80 .. 190 Hz
  Pitches();
  s().ResetAppearEffect();
  Play(effect::kRisingTone, 2);
  EXPECT_EQ(Pitches(), (std::vector<double>{70, 80}));
}

TEST_F(SoundEffectsTest, SoundOffPlaysNothingAndFreezesTheCounters) {
  m().vars.SoundOn = 0;
  Play(effect::kFallingBlip, 5);
  Play(effect::kRisingTone, 5);
  EXPECT_TRUE(Pitches().empty());
  m().vars.SoundOn = -1;  // any value but 0 is on
  Play(effect::kFallingBlip, 1);
  Play(effect::kRisingTone, 1);
  // Both effects begin at their first pitch, which shows that the silent calls moved neither
  // counter.
  EXPECT_EQ(Pitches(), (std::vector<double>{390, 70}));
  for (int kind : {0, 1, 4, 7}) s().PlayEffect(kind);
  EXPECT_TRUE(Pitches().empty());
}

}  // namespace
}  // namespace keltar
