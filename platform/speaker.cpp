/*
 * Sends tones to ALSA or SDL audio, chosen at the first tone and kept until Close().
 */
#include "platform/speaker.h"

#include <cstdlib>

namespace keltar {

void Speaker::Play(double hz, double seconds) {
  if (way_ == Way::kNone) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // An empty variable counts as unset; a non-empty one leaves ALSA unopened.
    way_ = (driver != nullptr && driver[0] != '\0') || !alsa_.Open() ? Way::kSdl : Way::kAlsa;
  }
  if (way_ == Way::kAlsa) {
    alsa_.Play(hz, seconds);
  } else {
    sdl_.Play(hz, seconds);
  }
}

}  // namespace keltar
