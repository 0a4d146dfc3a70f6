#pragma once
// The speaker effects the games build from single tones: each call plays one
// tone whose pitch follows a step counter that lives as long as the program.
#include <cstdint>

#include "machine/machine.h"

namespace keltar {

namespace effect {
inline constexpr int kFallingBlip = 5;  // bursts: 390 Hz falling to 160 Hz, then staying there
inline constexpr int kRisingTone = 6;  // appearing columns: 70 Hz rising to 410 Hz, round and round
}  // namespace effect

class SoundEffects {
 public:
  // One step of the effect of this kind; nothing (and no counter moves)
  // while the sound is off or for kinds without an effect.
  void Play(Machine& m, int kind);
  // The rising tone starts from its lowest pitch again.
  void ResetRisingTone() { rising_step_ = 0; }

  std::int16_t falling_step() const { return falling_step_; }
  std::int16_t rising_step() const { return rising_step_; }

 private:
  std::int16_t falling_step_ = 0;  // 0..24, never set back
  std::int16_t rising_step_ = 0;   // 0..35
};

}  // namespace keltar
