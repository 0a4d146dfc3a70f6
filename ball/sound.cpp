/*
 * Picks each click's pitch by advancing a counter kept per kind in the session, so mixed kinds do
 * not disturb each other's sequence.
 */
#include "ball/sound.h"

#include <array>

namespace keltar::ball {

namespace {
constexpr std::array<double, 6> kFallTones = {400, 600, 800, 2200, 2400, 2600};
constexpr double kFallTicks = 0.03, kBurstTicks = 0.03, kStepTicks = 0.04;
constexpr int kStepTones = 5, kBurstTones = 25;

// Keeps the counter in 0..size-1: with size 5, 4 is followed by 0.
std::int16_t Advance(std::int16_t& counter, int size) {
  counter = std::int16_t(counter + 1 == size ? 0 : counter + 1);
  return counter;
}
}  // namespace

void BallSound(Machine& m, BallGame& g, int kind) {
  if (g.BallSoundOn == 0) return;
  BallSession& s = g.session;
  if (kind == click::kStep) {
    m.Tone(400 + 50 * Advance(s.step_clicks, kStepTones), kStepTicks);
  } else if (kind == click::kBurst) {
    // The pitch falls from 390 to 160, then returns to 400.
    m.Tone(400 - 10 * Advance(s.burst_clicks, kBurstTones), kBurstTicks);
  } else {
    m.Tone(kFallTones[std::size_t(Advance(s.fall_clicks, int(kFallTones.size())))], kFallTicks);
  }
}

}  // namespace keltar::ball
