/*
 * Turns a step counter kept between calls into the pitch of one tone per call.
 */
#include "services/sound_effects.h"

namespace keltar {

void SoundEffects::Play(Machine& m, int kind) {
  if (m.vars.SoundOn == 0) return;
  if (kind == effect::kFallingBlip) {
    if (falling_step_ < 24) ++falling_step_;
    m.Tone(400 - 10 * falling_step_, 0.03);
  } else if (kind == effect::kRisingTone) {
    --rising_step_;
    // After a reset, 0 becomes -1 and wraps to 35, so the tone is 420 - 350 = 70 Hz.
    if (rising_step_ < 1) rising_step_ = 35;
    m.Tone(420 - 10 * rising_step_, 0.3);
  }
}

}  // namespace keltar
